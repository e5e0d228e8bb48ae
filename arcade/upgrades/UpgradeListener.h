#pragma once
// Hears an upgrade's level (the base does nothing).

#include "engine/core/Component.h"

namespace ArcadeIdle::Upgrade::Scripts {

class UpgradeListener : public Engine::Component {
public:
    /// Hears the upgrade's new level.
    virtual void UpgradeFeature(int level) {}
};

}  // namespace ArcadeIdle::Upgrade::Scripts
