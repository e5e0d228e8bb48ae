#pragma once
// Where the bonus spawner puts an item of one kind: the first of `positions` is used.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts::BonusItems {

class SpawnPositions : public Engine::Component {
public:
    /// Spots for the kind, in order of preference.
    std::vector<Engine::Ref<Engine::Transform>> positions;
};

}  // namespace ArcadeIdle::Scripts::BonusItems
