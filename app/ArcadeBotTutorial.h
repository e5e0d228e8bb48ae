#pragma once
// What the factory tutorial's current step asks of the autoplay bot: the pad to stand on and why. The
// bot follows it while a step runs (walking where the guide line points) and plays its usual jobs when
// the step asks nothing it can do yet (it needs items first, or waits for money).

namespace Engine {
class GameObject;
}
namespace ArcadeIdle::Scripts::ProductionLine {
class ProductionLineBase;
}
namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace App {

struct TutorialAsk {
    enum class Kind { None, Take, Collect, Drop, RunMachine, Pay };
    Kind kind = Kind::None;
    /// The pad to stand on.
    Engine::GameObject* pad = nullptr;
    /// The machine to run (RunMachine).
    ArcadeIdle::Scripts::ProductionLine::ProductionLineBase* machine = nullptr;
};

/// The job the tutorial's current step asks for, given what the player carries; Kind::None when no
/// step runs or the step asks nothing the player can do now.
TutorialAsk AskOfTutorial(const Engine::GameObject& factory,
                          const ArcadeIdle::Scripts::Stack::PlayerStack& carried);

/// The tutorial's progress (completed steps) for the visit line.
int TutorialProgress();

}  // namespace App
