#pragma once
// Builds the frame of the arcade mode: the builder of the additive scene "ArcadeIdle Gameplay" and the
// arcade HUD in the main scene's UI.
//
// Scene "ArcadeIdle Gameplay" (one root, kept loaded after the first visit; the game manager
// deactivates it between visits):
//   "ArcadeSceneController"   ArcadeIdle::Scripts::ArcadeSceneController, placed at FactoryOrigin, far
//                             from the runner's road so that neither view shows the other
//     "Factory"               the factory, from the data file "Arcade/Factory": the hall, its machines,
//                             sources, piles, pads, porters and obstacles, and the marker "PlayerStart"
//                             (a file that cannot be built leaves a plain "FallbackHall" instead)
//     "Collectables"          the item catalogue (CollectableManager) and one "<Kind>Pool" per item kind,
//                             from "Arcade/Collectables"
//     "Player"                the arcade player, from the prefab "Arcade/Player", wearing the selected skin
//     "ArcadeCamera"          the arcade's view (drawn while the runner camera is off), framed behind the
//                             player by ArcadePlayerCamera
// HUD (main scene, under the state panels' canvas):
//   "ArcadeGameplayPanel"     ArcadeIdle::Scripts::ArcadeGameplayPanel with "Joystick" (the stick),
//                             "LeaveButton", "ZoomButton", "SkinsButton", "UpgradeButton", the arcade
//                             money, "TutorialPanel" (the tutorial's card), the upgrade panels
//                             "ArcadeInfoPanel" and "ArcadeUpgradePanel" (see UpgradePanelsObjects.h),
//                             the bonus items' "BonusRemainingTime" indicator and one offer pop-up
//                             "BonusItemPanel<Kind>" per bonus kind (arcade/bonus/BonusObjects.h)
// The console command `joystick X Y` holds the HUD's stick; `arcade` shows the factory's state and
// `bonus` its bonus items.

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/World.h"

namespace UI {
class UIManager;
class UIPanel;
}  // namespace UI

namespace ArcadeIdle {

namespace Upgrade::Scripts {
class ArcadeInfoPanelController;
}

namespace Scripts {
class ArcadeGameplayPanel;
namespace Upgrade {
class ArcadeUpgradePanel;
}
namespace Stack {
class CollectableManager;
}
}  // namespace Scripts

/// Where the factory stands in the world.
inline constexpr glm::vec3 FactoryOrigin{-2000.0f, 0.0f, 0.0f};
/// The factory's data file (a prefab document) and the name of its player start marker.
inline constexpr const char* FactorySource = "Arcade/Factory";
inline constexpr const char* FactoryPlayerStart = "PlayerStart";
/// The name of the factory object under the arcade scene controller.
inline constexpr const char* FactoryName = "Factory";

/// Builds the item catalogue described by `source` under `parent`: a "Collectables" object with the
/// CollectableManager and one pool per listed kind. Bad entries are logged and left out.
Scripts::Stack::CollectableManager* BuildCollectableCatalogue(
    Engine::World& world, Engine::Transform* parent, std::string_view source = "Arcade/Collectables");

/// Fills `scene` with the arcade factory and its controller (the builder of "ArcadeIdle Gameplay").
bool BuildArcadeScene(Engine::World& world, Engine::Scene& scene);

/// The objects BuildArcadeFrame made.
struct ArcadeFrameObjects {
    Scripts::ArcadeGameplayPanel* arcadeGameplayPanel = nullptr;
    /// The upgrade info panel (opened by the HUD's upgrade button).
    Upgrade::Scripts::ArcadeInfoPanelController* arcadeInfoPanel = nullptr;
    /// The typed upgrade panel (opened by the factory's upgrade desk).
    Scripts::Upgrade::ArcadeUpgradePanel* arcadeUpgradePanel = nullptr;
};

/// Registers BuildArcadeScene for "ArcadeIdle Gameplay" (replacing any earlier builder) and, with
/// `manager` and `placeholder` (the UI shell's arcade panel), builds the arcade HUD beside the
/// placeholder and puts it in its place. Call it after Game::BuildFlowObjects and UI::BuildUiObjects,
/// before the first frame.
ArcadeFrameObjects BuildArcadeFrame(Engine::World& world, UI::UIManager* manager = nullptr,
                                    UI::UIPanel* placeholder = nullptr);

}  // namespace ArcadeIdle
