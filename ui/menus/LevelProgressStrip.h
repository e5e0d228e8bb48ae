#pragma once
// What the main menu asks of the level progress strip. The strip itself reads the runner's level
// catalogue, which sits above the UI layer, so it derives from this base and the menu holds the base.

#include "engine/core/Component.h"

namespace UI {

class LevelProgressStripBase : public Engine::Component {
public:
    /// Redraws the markers around the current level counter.
    virtual void UpdateState() = 0;
};

}  // namespace UI
