#pragma once
// Runs the factory's tutorial chain: shows the current step, pays each finished step's reward and stores
// the progress under IndexKey. Other parts of the factory key their behaviour to `unlockIndex`.

#include <string_view>

#include "engine/core/Component.h"

namespace ArcadeIdle::Scripts::Managers {

class TutorialManager : public Engine::Component {
public:
    enum class TutorialState : int32_t { None = 0, Active = 1, WaitingCondition = 2, Finished = 3 };

    /// The stored number of completed steps.
    static constexpr std::string_view IndexKey = "ArcadeTutorialIndex";

    /// Position of the current step, the number of steps completed (lowered in memory on resume by the
    /// step's backIndex); 0 before the chain is loaded.
    static int unlockIndex;
};

}  // namespace ArcadeIdle::Scripts::Managers
