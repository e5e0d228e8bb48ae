#pragma once
// Marks a spot on the points finish model where masks of the listed ids sit. The model gathers its
// `masks` entries from these markers when none are authored, since a spot is an object of the model.

#include <vector>

#include "engine/core/Component.h"

namespace Game {

class EndGirlMaskSpot : public Engine::Component {
public:
    /// The PlayerMask::maskID values that sit here.
    std::vector<int> maskIDs;
};

}  // namespace Game
