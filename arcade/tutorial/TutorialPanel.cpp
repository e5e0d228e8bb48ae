/*
 * Turns the tutorial's static events into a card that pops in, follows progress and pops out. A
 * start event resets the card's parts and begins the pop-in, progress events move or set the bar,
 * and a finish event shows the tick and schedules the close. The handlers share two tween handles,
 * for the bar and for the delayed close, and kill the old tween before replacing it, so that a new
 * step may begin while the last one is still animating out. The builder creates the widgets and
 * fills in the references the handlers read, and has to do so before it activates the object.
 */
#include "arcade/tutorial/TutorialPanel.h"

#include <algorithm>

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/BigNumberConverter.h"
#include "ui/UiFactory.h"

MM_REFLECT(ArcadeIdle::Scripts::UI::TutorialPanel, "TutorialPanel") {
    using T = ArcadeIdle::Scripts::UI::TutorialPanel;
    type.Base<::UI::UIPanel>()
        .Field("infoRect", &T::infoRect)
        .Field("infoText", &T::infoText)
        .Field("percentText", &T::percentText)
        .Field("percentImage", &T::percentImage)
        .Field("tickImage", &T::tickImage)
        .Field("rewardTextParent", &T::rewardTextParent)
        .Field("rewardText", &T::rewardText);
}

namespace ArcadeIdle::Scripts::UI {

namespace {

using Managers::TutorialEventManager;

void SetScale(const Engine::Ref<Engine::Transform>& ref, float scale) {
    if (Engine::Transform* t = ref.Get()) t->SetLocalScale(glm::vec3(scale));
}

}  // namespace

void TutorialPanel::Awake() {
    // This applies to the whole application, not only while the panel shows.
    Engine::Time::SetTargetFrameRate(60);
    TutorialEventManager::TutorialStarted.Subscribe(this, &TutorialPanel::OnStarted);
    TutorialEventManager::TutorialFinished.Subscribe(this, &TutorialPanel::OnFinished);
    TutorialEventManager::TutorialUpdated.Subscribe(this, &TutorialPanel::OnUpdated);
    TutorialEventManager::TutorialPercentChanged.Subscribe(this, &TutorialPanel::OnPercent);
    HidePanel(false);
    // The tick and the card start from zero scale because OnFinished and OnStarted grow them from
    // there to 1.
    SetScale(tickImage, 0.0f);
    SetScale(infoRect, 0.0f);
}

void TutorialPanel::OnDestroy() {
    // The events are static and can outlive the panel, so each Subscribe in Awake has its
    // Unsubscribe here; keep the two lists in step.
    TutorialEventManager::TutorialStarted.Unsubscribe(this, &TutorialPanel::OnStarted);
    TutorialEventManager::TutorialFinished.Unsubscribe(this, &TutorialPanel::OnFinished);
    TutorialEventManager::TutorialUpdated.Unsubscribe(this, &TutorialPanel::OnUpdated);
    TutorialEventManager::TutorialPercentChanged.Unsubscribe(this, &TutorialPanel::OnPercent);
}

void TutorialPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // The card is read, never touched: what lies under it stays playable.
    Engine::UI::CanvasGroup* group = GetCanvasGroup();
    // Set after the base call so that these values are the last ones written. The group is used
    // without a null check, which relies on BuildTutorialPanel adding a CanvasGroup to the same
    // object.
    group->interactable = false;
    group->blocksRaycasts = false;
}

void TutorialPanel::OnStarted(const Managers::TutorialInfo& info, int id) {
    _shownId = id;
    // A step can start during the 0.4 s wait set up by OnFinished; without this kill the pending
    // call would shrink the new card.
    _closeCall.Kill();
    ShowPanel();
    Engine::Transform* card = infoRect.Get();
    Engine::Transform* reward = rewardTextParent.Get();
    // Stops a pop-out that is still running. Left alone, it would work against the new pop-in, and
    // its completion would set _shownId to -1 and hide the panel just shown.
    if (card) Engine::DOKill(card);
    if (reward) {
        Engine::DOKill(reward);
        reward->SetLocalScale(glm::vec3(0.0f));
        reward->gameObject->SetActive(true);
    }
    if (card) {
        card->SetLocalScale(glm::vec3(0.0f));
        Engine::DOScale(card, 1.0f, PopDuration).SetEase(Engine::Ease::OutBack);
    }
    // The reward is a child of the card, so the two scales multiply. Starting 0.3 s later, it
    // reaches full size at 0.8 s, after the card has settled at 0.5 s.
    if (reward) Engine::DOScale(reward, 1.0f, PopDuration).SetDelay(0.3f).SetEase(Engine::Ease::OutBack);
    if (Engine::UI::Text* text = rewardText.Get())
        text->text = Tools::BigNumberConverter::ConvertBigNumber(static_cast<float>(info.reward), "$");
    if (Engine::UI::Text* text = infoText.Get()) text->text = info.info;
    if (Engine::Transform* tick = tickImage.Get()) {
        Engine::DOKill(tick);
        tick->SetLocalScale(glm::vec3(0.0f));
    }
    if (Engine::UI::Text* text = percentText.Get()) text->text = "0/" + std::to_string(info.amount);
    // Killed before the reset, since a bar tween still running would overwrite the zero on its
    // next step.
    _barTween.Kill();
    if (Engine::UI::Image* bar = percentImage.Get()) bar->fillAmount = 0.0f;
}

// Starts from the fill's present value, so an update that arrives in the middle of a move carries
// on without a jump: with the bar at 0.2, a call with 0.4 glides between the two in 0.3 s. The
// callback holds a Ref because the image may be destroyed before the tween ends.
void TutorialPanel::MoveBar(float to) {
    Engine::UI::Image* bar = percentImage.Get();
    if (!bar) return;
    _barTween.Kill();
    Engine::Ref<Engine::UI::Image> ref(bar);
    _barTween =
        Engine::DOVirtual::Float(bar->fillAmount, std::clamp(to, 0.0f, 1.0f), BarDuration, [ref](float v) {
            if (Engine::UI::Image* b = ref.Get()) b->fillAmount = v;
        });
}

void TutorialPanel::OnUpdated(float completed, float max) {
    // A step with a max of 0 counts as complete, which also avoids dividing by zero.
    MoveBar(max > 0.0f ? completed / max : 1.0f);
    // The casts drop the fraction: 3.7 of 5 reads "3/5" while the bar moves to 0.74.
    if (Engine::UI::Text* text = percentText.Get())
        text->text =
            std::to_string(static_cast<int>(completed)) + "/" + std::to_string(static_cast<int>(max));
}

void TutorialPanel::OnPercent(float percent) {
    // This path sets the bar at once, so a running tween has to go first or it would pull the fill
    // back to its own target.
    _barTween.Kill();
    if (Engine::UI::Image* bar = percentImage.Get()) bar->fillAmount = std::clamp(percent, 0.0f, 1.0f);
}

// The bar and the tick take 0.3 s, the close begins at 0.4 s and the shrink lasts 0.5 s, so the
// card is gone about 0.9 s after the step finishes.
void TutorialPanel::OnFinished(int) {
    MoveBar(1.0f);
    if (Engine::Transform* tick = tickImage.Get())
        Engine::DOScale(tick, 1.0f, BarDuration).SetEase(Engine::Ease::OutBack);
    Engine::Ref<TutorialPanel> self(this);
    // A repeated finish restarts the wait instead of queueing a second close.
    _closeCall.Kill();
    _closeCall = Engine::DOVirtual::DelayedCall(
        0.4f,
        [self] {
            TutorialPanel* panel = self.Get();
            if (!panel) return;
            if (Engine::Transform* reward = panel->rewardTextParent.Get())
                Engine::DOScale(reward, 0.0f, PopDuration).SetEase(Engine::Ease::InBack);
            Engine::Transform* card = panel->infoRect.Get();
            if (!card) return;
            Engine::DOScale(card, 0.0f, PopDuration).SetEase(Engine::Ease::InBack).OnComplete([self] {
                TutorialPanel* p = self.Get();
                if (!p) return;
                // Cleared only when the shrink ends, so ShownId() still gives the step's id during
                // the pop-out.
                p->_shownId = -1;
                p->HidePanel(false);
                SetScale(p->tickImage, 0.0f);
            });
        },
        this);
}

TutorialPanel* BuildTutorialPanel(Engine::World& world, Engine::Transform* parent) {
    using ::UI::Factory::Placement;
    namespace Style = ::UI::Style;
    namespace Factory = ::UI::Factory;
    Engine::GameObject* go = Factory::MakeRect(world, "TutorialPanel", parent, Placement::Stretch());
    // Kept inactive while the parts are wired: Awake scales tickImage and infoRect, so both must
    // be set before the object is activated at the end.
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    auto* panel = go->AddComponent<TutorialPanel>();
    // Hanging from the top edge below the corner buttons and the offers, above the player.
    Engine::UI::Image* card =
        Factory::MakeImage(world, "Card", go->transform, Placement::Top(720.0f, {660.0f, 230.0f}),
                           {1.0f, 1.0f, 1.0f, 0.94f}, 36.0f);
    Factory::TextLook look;
    look.fontSize = 44.0f;
    look.bold = true;
    look.color = Style::Ink;
    panel->infoText = Factory::MakeText(
        world, "Info", card->transform,
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -18.0f}, {-60.0f, 120.0f}}, "", look);
    Engine::UI::Image* back =
        Factory::MakeImage(world, "Bar", card->transform,
                           {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {-40.0f, 28.0f}, {-140.0f, 58.0f}},
                           Style::DeepTeal, 29.0f);
    Engine::UI::Image* fill = Factory::MakeImage(world, "Fill", back->transform,
                                                 Placement::Inset({5.0f, 5.0f}), Style::Gold, 24.0f);
    // The handlers show progress through fillAmount alone, which needs the Filled type.
    fill->type = Engine::UI::Image::Type::Filled;
    fill->fillMethod = Engine::UI::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0.0f;
    panel->percentImage = fill;
    Factory::TextLook count;
    count.fontSize = 38.0f;
    count.bold = true;
    count.outlineWidth = 0.15f;
    panel->percentText =
        Factory::MakeText(world, "Count", back->transform, Placement::Stretch(), "0/1", count);
    Engine::UI::Image* tick =
        Factory::MakeIcon(world, "Tick", card->transform,
                          {{1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {-55.0f, 57.0f}, {78.0f, 78.0f}},
                          ::UI::Icons::Icon::Check, {0.25f, 0.72f, 0.38f, 1.0f});
    panel->tickImage = Engine::Ref<Engine::Transform>(tick->transform);
    // The reward sits on the card's top-right corner.
    Engine::UI::Image* reward = Factory::MakeImage(
        world, "Reward", card->transform,
        {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-20.0f, 0.0f}, {170.0f, 74.0f}}, Style::Gold, 37.0f);
    Factory::TextLook money;
    money.fontSize = 44.0f;
    money.bold = true;
    money.outlineWidth = 0.15f;
    panel->rewardText =
        Factory::MakeText(world, "Amount", reward->transform, Placement::Inset({10.0f, 4.0f}), "$0", money);
    panel->rewardTextParent = Engine::Ref<Engine::Transform>(reward->transform);
    panel->infoRect = Engine::Ref<Engine::Transform>(card->transform);
    go->SetActive(true);
    return panel;
}

}  // namespace ArcadeIdle::Scripts::UI
