#pragma once
// Builds the finish's screens into the UI shell: the offer panel on the screen canvas and the success and
// fail panels, which take the place of the shell's FinishSuccessPanel and FinishFailPanel. Call it after
// UI::BuildUiObjects; it updates `ui` to the new panels.
//
// Objects (under "UICanvas"):
//   "FinishPanel"         FinishPanel: "OfferPanel/OfferText", "AcceptButton", "DeclineButton",
//                         "MultiplyButton"
//   "FinishSuccessPanel"  FinishSuccessPanel: "GoldEarned", "PassButton", "RewardMultiplier" (with
//                         "Arrow", "MultiplierText", "FreeText", "RewardedIcon", "ClaimButton", "SkipButton",
//                         "Items/Item0".."Item4")
//   "FinishFailPanel"     FinishFailPanel: "RetryButton", "PassButton"

#include "engine/core/World.h"
#include "ui/MainSceneUi.h"

namespace UI {
class RewardMultiplier;
namespace Panels {
class FinishPanel;
class FinishSuccessPanel;
class FinishFailPanel;
}  // namespace Panels
}  // namespace UI

namespace Runner {

/// The objects BuildFinishUi made.
struct FinishUiObjects {
    UI::Panels::FinishPanel* finishPanel = nullptr;
    UI::Panels::FinishSuccessPanel* successPanel = nullptr;
    UI::Panels::FinishFailPanel* failPanel = nullptr;
    UI::RewardMultiplier* rewardMultiplier = nullptr;
};

/// Builds the finish screens and swaps them in for the shell's placeholders (see the file comment).
FinishUiObjects BuildFinishUi(Engine::World& world, UI::UiObjects& ui);

}  // namespace Runner
