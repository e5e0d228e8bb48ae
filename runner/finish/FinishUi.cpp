/*
 * Builds the offer, success and fail screens in code and puts the last two in the place of the
 * shell's own panels. Each root is made inactive, given its component and children, and activated
 * once its fields are set, so the components wake with their references in place. BuildFinishUi
 * drives this order: it takes the canvas from the shell's success panel, builds the three screens,
 * wakes them and then asks the panel manager for the swap. The reward multiplier is built inside
 * the success panel and shares its gold text.
 */
#include "runner/finish/FinishUi.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "runner/finish/FinishPanels.h"
#include "runner/finish/RewardMultiplier.h"
#include "ui/UIManager.h"
#include "ui/UiFactory.h"
#include "ui/components/ConfettiBurst.h"

namespace Runner {
namespace {

using UI::Factory::Placement;
namespace Style = UI::Style;

// The offer's controls, in reference units from the bottom of the safe area (centres).
constexpr float kAnswersFromBottom = 140.0f;
constexpr glm::vec2 kAnswerSize{420.0f, 160.0f};
// Answers 160 high and centred at 140 end at 220; the offer box, 260 high and centred at 400,
// starts at 270. That leaves 50 units between them, so a change to either size or position has to
// keep the gap.
constexpr float kOfferFromBottom = 400.0f;

// Finds the label by searching the button's children, so call it before other texts are put under
// the same button.
Engine::UI::Text* ButtonLabel(Engine::UI::Button* button) {
    return button->gameObject->GetComponentInChildren<Engine::UI::Text>(true);
}

UI::Panels::FinishPanel* MakeOfferPanel(Engine::World& world, Engine::Transform* canvas) {
    Engine::GameObject* root = UI::Factory::MakeRect(world, "FinishPanel", canvas, Placement::Stretch());
    // Inactive while it is being built: the panel's Awake must not run before the fields below are
    // set. BuildFinishUi activates it afterwards.
    root->SetActive(false);
    auto* panel = root->AddComponent<UI::Panels::FinishPanel>();
    // Along the bottom of the safe area (above a banner): the offer, and under it the answers side by
    // side; the desk scene shows above them.
    Engine::UI::Image* box =
        UI::Factory::MakeImage(world, "OfferPanel", root->transform,
                               Placement::Bottom(kOfferFromBottom, {760.0f, 260.0f}), Style::DeepTeal, 40.0f);
    UI::Factory::MakeText(world, "OfferLabel", box->transform, Placement::Top(50.0f, {700.0f, 70.0f}),
                          "OFFER", {.fontSize = Style::BodySize, .color = Style::LightTeal, .bold = true});
    panel->offerPanel = box->gameObject;
    panel->offerText = UI::Factory::MakeText(
        world, "OfferText", box->transform, Placement::Centered({0.0f, -30.0f}, {700.0f, 140.0f}), "$0",
        {.fontSize = Style::TitleSize, .bold = true, .outlineWidth = 4.0f});
    // SELL on the left; NEXT, or doubling for the last customer, on the right in the same place.
    auto answer = [&](const char* name, float x, const char* label, glm::vec4 color) {
        return UI::Factory::MakeButton(world, name, root->transform,
                                       Placement::Bottom(kAnswersFromBottom, kAnswerSize).ShiftedX(x), label,
                                       color);
    };
    // Half a button plus 20: 210 + 20 = 230. The left button spans -440 to -20 and the right one
    // 20 to 440, a gap of 40 in the middle.
    const float side = 0.5f * kAnswerSize.x + 20.0f;
    panel->acceptButton = answer("AcceptButton", -side, "SELL", Style::Gold);
    panel->declineButton = answer("DeclineButton", side, "NEXT", Style::Teal);
    // Covers declineButton exactly, so only one of the two may be visible at a time.
    panel->multiplyButton = answer("MultiplyButton", side, "x2 (AD)", Style::Teal);
    return panel;
}

UI::RewardMultiplier* MakeMultiplier(Engine::World& world, Engine::Transform* parent,
                                     Engine::UI::Text* gold) {
    Engine::GameObject* root = UI::Factory::MakeRect(world, "RewardMultiplier", parent,
                                                     Placement::Centered({0.0f, -150.0f}, {900.0f, 760.0f}));
    // Switched off before the component is added, so RewardMultiplier::Awake, which reads the
    // items and buttons, waits for them to exist. MakeSuccess switches it on again under its own
    // inactive root.
    root->SetActive(false);
    auto* multiplier = root->AddComponent<UI::RewardMultiplier>();
    Engine::Transform* r = root->transform;
    UI::Factory::MakeImage(world, "Dial", r, Placement::Top(180.0f, {860.0f, 300.0f}), Style::DeepTeal,
                           40.0f);
    Engine::GameObject* items =
        UI::Factory::MakeRect(world, "Items", r, Placement::Top(100.0f, {860.0f, 100.0f}));
    // The labels stand at x = -340, -170, 0, 170 and 340. Their order carries meaning: Awake gives
    // item i the value rewardMultipliers[i], and PickMultiplier chooses by the same index, with
    // the middle label for angles around 0. Reordering the items would make the arrow point at a
    // value other than the one paid.
    for (int i = 0; i < 5; ++i) {
        Engine::UI::Text* label = UI::Factory::MakeText(
            world, "Item" + std::to_string(i), items->transform,
            Placement::Centered({-340.0f + 170.0f * static_cast<float>(i), 0.0f}, {160.0f, 90.0f}), "",
            {.fontSize = Style::BodySize, .color = Style::Gold, .bold = true});
        auto* item = label->gameObject->AddComponent<UI::RewardMultiplierItem>();
        item->multiplierText = label;
        multiplier->items.emplace_back(item);
    }
    // The arrow turns about its bottom end, which sits at the dial's lower centre.
    Engine::GameObject* pivot =
        UI::Factory::MakeRect(world, "Arrow", r, Placement::Top(320.0f, {10.0f, 10.0f}));
    // The pointer's hub (painted 0.85 of its half-height below its centre) sits on the turning point;
    // upright, its tip stays under the row of zone labels.
    UI::Factory::MakeIcon(world, "Needle", pivot->transform,
                          Placement::Centered({0.0f, 76.5f}, {180.0f, 180.0f}), UI::Icons::Icon::Pointer);
    // The small pivot is handed over, not the needle: ApplyAngle turns the pivot and the needle
    // swings round with it. The needle's offset is 0.85 of its half-height, 0.85 × 90 = 76.5, so
    // resizing it means working out the offset again.
    multiplier->arrow = pivot->transform;
    multiplier->multiplierText =
        UI::Factory::MakeText(world, "MultiplierText", r, Placement::Top(380.0f, {600.0f, 100.0f}), "1X",
                              {.fontSize = Style::HeadingSize, .bold = true});
    Engine::UI::Button* claim =
        UI::Factory::MakeButton(world, "ClaimButton", r, Placement::Top(590.0f, {560.0f, 170.0f}), "0");
    multiplier->claimButton = claim;
    // Looked up before the FREE and AD texts become children of the same button, so the search
    // cannot return one of them.
    multiplier->claimButtonText = ButtonLabel(claim);
    // FREE and AD occupy the same spot above the button. AnimateOpen shows one and hides the
    // other, depending on whether a multiplier has been claimed before.
    multiplier->freeText =
        UI::Factory::MakeText(world, "FreeText", claim->transform, Placement::Top(-30.0f, {300.0f, 60.0f}),
                              "FREE", {.fontSize = Style::BodySize, .color = Style::Gold, .bold = true})
            ->gameObject;
    multiplier->rewardedIcon =
        UI::Factory::MakeText(world, "RewardedIcon", claim->transform,
                              Placement::Top(-30.0f, {300.0f, 60.0f}), "AD",
                              {.fontSize = Style::BodySize, .color = Style::Gold, .bold = true})
            ->gameObject;
    Engine::UI::Button* skip =
        UI::Factory::MakeButton(world, "SkipButton", r, Placement::Top(745.0f, {360.0f, 110.0f}), "NO THANKS",
                                Style::Clear, Style::White);
    multiplier->skipButton = skip;
    multiplier->skipButtonText = ButtonLabel(skip);
    // Borrowed from the success panel: ShowGold counts this text up after the multiplier itself
    // has been hidden.
    multiplier->goldEarned = gold;
    return multiplier;
}

// Builds the success panel and hands the multiplier inside it back through the reference
// parameter, so the caller can list it among the built objects without searching for it.
UI::Panels::FinishSuccessPanel* MakeSuccess(Engine::World& world, Engine::Transform* canvas,
                                            UI::RewardMultiplier*& multiplier) {
    Engine::GameObject* root =
        UI::Factory::MakeRect(world, "FinishSuccessPanel", canvas, Placement::Stretch());
    root->SetActive(false);
    // Added while the root is still inactive, so the group is already there when the panel wakes.
    root->AddComponent<Engine::UI::CanvasGroup>();
    auto* panel = root->AddComponent<UI::Panels::FinishSuccessPanel>();
    Engine::Transform* r = root->transform;
    UI::Factory::MakeImage(world, "Background", r, Placement::Stretch(), Style::Dim, 0.0f, true);
    UI::Factory::MakeText(world, "Title", r, Placement::Top(260.0f, {960.0f, 160.0f}), "MASK SOLD!",
                          {.fontSize = Style::TitleSize, .bold = true, .outlineWidth = 4.0f});
    panel->emoji = UI::Factory::MakeIcon(world, "Emoji", r, Placement::Top(450.0f, {180.0f, 180.0f}),
                                         UI::Icons::Icon::Happy)
                       ->gameObject;
    // Both bursts start from this one placement, moved to x = -420 and 420, and their biases of
    // 380 and -380 have opposite signs, so the two sides mirror each other.
    const Placement confetti = Placement::Top(300.0f, {90.0f, 90.0f});
    panel->confettiLeft =
        UI::Factory::MakeImage(world, "ConfettiLeft", r, confetti.ShiftedX(-420.0f), Style::Clear)
            ->gameObject;
    panel->confettiLeft->AddComponent<UI::ConfettiBurst>()->bias = 380.0f;
    panel->confettiRight =
        UI::Factory::MakeImage(world, "ConfettiRight", r, confetti.ShiftedX(420.0f), Style::Clear)
            ->gameObject;
    panel->confettiRight->AddComponent<UI::ConfettiBurst>()->bias = -380.0f;
    panel->goldEarned = UI::Factory::MakeText(
        world, "GoldEarned", r, Placement::Top(640.0f, {800.0f, 150.0f}), "0",
        {.fontSize = Style::TitleSize, .color = Style::Gold, .bold = true, .outlineWidth = 4.0f});
    // The gold text has to be built before this call, because the multiplier keeps a reference to
    // it.
    multiplier = MakeMultiplier(world, r, panel->goldEarned.Get());
    panel->rewardMultiplier = multiplier;
    multiplier->gameObject->SetActive(true);  // inside the inactive panel: awakes with it
    panel->passButton =
        UI::Factory::MakeButton(world, "PassButton", r, Placement::Bottom(120.0f, {300.0f, 90.0f}), "MENU",
                                Style::Clear, Style::LightTeal);
    return panel;
}

// Builds the fail panel in the same order as the success panel: inactive root, group, component,
// then the children that fill its fields.
UI::Panels::FinishFailPanel* MakeFail(Engine::World& world, Engine::Transform* canvas) {
    Engine::GameObject* root = UI::Factory::MakeRect(world, "FinishFailPanel", canvas, Placement::Stretch());
    root->SetActive(false);
    root->AddComponent<Engine::UI::CanvasGroup>();
    auto* panel = root->AddComponent<UI::Panels::FinishFailPanel>();
    Engine::Transform* r = root->transform;
    UI::Factory::MakeImage(world, "Background", r, Placement::Stretch(), Style::Dim, 0.0f, true);
    UI::Factory::MakeText(world, "Title", r, Placement::Top(260.0f, {960.0f, 160.0f}), "LEVEL FAILED",
                          {.fontSize = Style::TitleSize, .bold = true, .outlineWidth = 4.0f});
    // The two lines stand on a plate of their own: the road's gate labels show through the dimmed
    // background and would run through bare text.
    Engine::UI::Image* plate = UI::Factory::MakeImage(
        world, "SubtitlePlate", r, Placement::Top(570.0f, {960.0f, 230.0f}), Style::DeepTeal, 40.0f);
    // Both lines are fixed sentences here, although the field names suggest amounts needed and
    // held.
    panel->youNeed =
        UI::Factory::MakeText(world, "YouNeed", plate->transform, Placement::Top(65.0f, {900.0f, 80.0f}),
                              "Your mask lost all its value", {.color = Style::LightTeal});
    panel->youHave =
        UI::Factory::MakeText(world, "YouHave", plate->transform, Placement::Top(165.0f, {900.0f, 80.0f}),
                              "Pass the level with an ad, or try again", {.color = Style::LightTeal});
    // Centred at 520 and 170 high, it ends at 435 from the bottom; the retry button, 150 high at
    // 300, reaches up to 375, so 60 units separate them.
    panel->passButton = UI::Factory::MakeButton(world, "PassButton", r,
                                                Placement::Bottom(520.0f, {560.0f, 170.0f}), "PASS (AD)");
    panel->retryButton = UI::Factory::MakeButton(
        world, "RetryButton", r, Placement::Bottom(300.0f, {560.0f, 150.0f}), "RETRY", Style::Teal);
    return panel;
}

// Wakes a built panel (its fields are set) and leaves it hidden until its state shows it.
void Wake(Engine::GameObject* root) {
    // Both calls run back to back, so the panel has woken and is hidden again before a frame can
    // show it.
    root->SetActive(true);
    root->SetActive(false);
}

}  // namespace

FinishUiObjects BuildFinishUi(Engine::World& world, UI::UiObjects& ui) {
    FinishUiObjects out;
    // The shell's objects are checked before anything is made, so a failure leaves the world and
    // `ui` unchanged and returns a result whose pointers are all null.
    if (!ui.finishSuccessPanel || !ui.finishFailPanel || !ui.uiManager) {
        Engine::Log::Error(
            "BuildFinishUi: the UI shell has no finish panels or panel manager; nothing built");
        return out;
    }
    // The new screens become siblings of the panel they replace, on the same canvas.
    Engine::Transform* canvas = ui.finishSuccessPanel->transform->Parent();
    out.successPanel = MakeSuccess(world, canvas, out.rewardMultiplier);
    out.failPanel = MakeFail(world, canvas);
    out.finishPanel = MakeOfferPanel(world, canvas);
    out.finishPanel->gameObject->SetActive(true);  // always listening; it hides its own objects
    // This also wakes the multiplier inside the panel. Its Awake fills the zone labels, subscribes
    // the buttons and switches its own object off, so showing the success panel later does not
    // show the multiplier until AnimateOpen is called.
    Wake(out.successPanel->gameObject);
    Wake(out.failPanel->gameObject);
    // `ui` moves to the new panel only when ReplacePanel returns true. Otherwise it keeps the
    // shell's panel, while `out` still names the one built here.
    if (ui.uiManager->ReplacePanel(ui.finishSuccessPanel, out.successPanel))
        ui.finishSuccessPanel = out.successPanel;
    if (ui.uiManager->ReplacePanel(ui.finishFailPanel, out.failPanel)) ui.finishFailPanel = out.failPanel;
    return out;
}

}  // namespace Runner
