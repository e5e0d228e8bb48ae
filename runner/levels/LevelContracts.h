#pragma once
// What the level controller asks of the runner character that the runner play provides: the character's
// components derive from these bases, so that runner/levels builds before them.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/spline/SplineComputer.h"

namespace Game {

/// The runner character's movement along the road; PlayerController derives from it.
class PlayerControllerBase : public Engine::Component {
public:
    /// The road in driving order, the finish's path last. Given by the level controller right after it
    /// creates the character, before the character's first frame.
    std::vector<Engine::Ref<Engine::SplineComputer>> splineList;
};

/// The character's mask value, as a bonus level sets it up; PlayerPointController derives from it.
class PlayerPointControllerBase : public Engine::Component {
public:
    /// Replaces the mask by the bonus mask whose model has `bonusMaskID`; nothing happens for an unknown id.
    virtual void CreateBonusMaskWithID(int bonusMaskID) = 0;
};

}  // namespace Game
