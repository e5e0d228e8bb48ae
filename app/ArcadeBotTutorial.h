#pragma once
// What the factory tutorial's current step asks of the autoplay bot: the pad to stand on and why. The
// bot follows it while a step runs (walking where the guide line points) and plays its usual jobs when
// the step asks nothing it can do yet (it needs items first, or waits for money). The upgrade steps are
// played through the real UI: the highlighted HUD button is pressed, the free row bought in a round at
// the upgrade panel.

#include <string>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace ArcadeIdle::Scripts::ProductionLine {
class ProductionLineBase;
}
namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace App {

struct TutorialAsk {
    enum class Kind { None, Take, Collect, Drop, RunMachine, Pay, PressButton, TakeFreeUpgrade };
    Kind kind = Kind::None;
    /// The pad to stand on.
    Engine::GameObject* pad = nullptr;
    /// The machine to run (RunMachine).
    ArcadeIdle::Scripts::ProductionLine::ProductionLineBase* machine = nullptr;
    /// The object path of the button to press (PressButton: the HUD's highlighted upgrade button).
    std::string button;
};

/// The job the tutorial's current step asks for, given what the player carries; Kind::None when no
/// step runs or the step asks nothing the player can do now. TakeFreeUpgrade asks for a round at the
/// upgrade panel, where the step's row is free.
TutorialAsk AskOfTutorial(const Engine::World& world, const Engine::GameObject& factory,
                          const ArcadeIdle::Scripts::Stack::PlayerStack& carried);

/// The tutorial's progress (completed steps) for the visit line.
int TutorialProgress();

}  // namespace App
