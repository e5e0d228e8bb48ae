/*
 * Decides when to ask for a rating and runs the steps of asking. OnGameplayFinished arms the
 * request in isReviewStarted; OnGameStateChanged uses it up, records that in isChecked and the
 * preferences, and then opens the panel or raises the review event. On the panel SetRating comes
 * before Rate, and a high rating goes on to EndLoading after a delay. The two flags are static, so
 * they are shared by all instances of the panel.
 */
#include "daily/rateus/RateUsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"

MM_REFLECT(Daily::RateUsPanel, "RateUsPanel") {
    type.Base<UI::UIPanel>()
        .Field("isActive", &Daily::RateUsPanel::isActive)
        .Field("reviewLevel", &Daily::RateUsPanel::reviewLevel)
        .Field("starButtons", &Daily::RateUsPanel::starButtons)
        .Field("rateButton", &Daily::RateUsPanel::rateButton)
        .Field("backButton", &Daily::RateUsPanel::backButton)
        .Field("thankYouText", &Daily::RateUsPanel::thankYouText)
        .Field("tapOnStarsText", &Daily::RateUsPanel::tapOnStarsText)
        .Field("backButtonText", &Daily::RateUsPanel::backButtonText)
        .Field("currentStarRating", &Daily::RateUsPanel::currentStarRating, Engine::FieldNotSaved)
        .Static("isReviewStarted", &Daily::RateUsPanel::isReviewStarted, Engine::FieldNotSaved)
        .Static("isChecked", &Daily::RateUsPanel::isChecked, Engine::FieldNotSaved);
}

namespace Daily {

Engine::Event<> RateUsPanel::OnStartReview;
bool RateUsPanel::isReviewStarted = false;
bool RateUsPanel::isChecked = false;
MM_STATIC_RESET(RateUsPanel::OnStartReview);
MM_STATIC_RESET(RateUsPanel::isReviewStarted);
MM_STATIC_RESET(RateUsPanel::isChecked);

namespace {

void SetShown(Engine::Component* component, bool shown) {
    if (component) component->gameObject->SetActive(shown);
}

void Paint(Engine::UI::Button* star, const StarImage& look) {
    if (!star) return;
    Engine::Transform* child = star->transform->Find("Star");
    Engine::UI::Text* text = child ? child->gameObject->GetComponent<Engine::UI::Text>() : nullptr;
    if (!text) return;
    text->text = look.glyph;
    text->color = look.color;
}

}  // namespace

void RateUsPanel::Awake() {
    for (std::size_t i = 0; i < starButtons.size(); ++i) {
        Engine::UI::Button* star = starButtons[i].Get();
        if (!star) continue;
        // Copied into the callback by value, so each button keeps its own rating: index 0 gives 1
        // and index 4 gives 5.
        const int stars = static_cast<int>(i) + 1;
        star->onClick.Subscribe([this, stars] { SetRating(stars); }, this);
    }
    if (Engine::UI::Button* b = rateButton.Get()) b->onClick.Subscribe(this, &RateUsPanel::Rate);
    if (Engine::UI::Button* b = backButton.Get()) b->onClick.Subscribe(this, &RateUsPanel::Back);
    ShowRatingStep(true);
    for (const Engine::Ref<Engine::UI::Button>& star : starButtons)
        Paint(star.Get(), unlightStarSprite);
    if (Engine::UI::Button* b = rateButton.Get()) b->interactable = currentStarRating > 0;
}

void RateUsPanel::Start() {
    isChecked = Game::PlayerPrefKeys::GetBool(IsReviewChecked, false);
    Game::EventManager::GameplayFinished.Subscribe(this, &RateUsPanel::OnGameplayFinished);
    Game::EventManager::GameStateChanged.Subscribe(this, &RateUsPanel::OnGameStateChanged);
    HidePanel(false);
}

void RateUsPanel::OnGameplayFinished(bool) {
    // A lost run arms the request too, and a later loss does not disarm it: with reviewLevel 3, a
    // run lost at level 3 sets the flag, which then waits for a win that returns to the menu.
    if (!isChecked && Save::LevelSaveData::GetLevel() >= reviewLevel) isReviewStarted = true;
}

void RateUsPanel::OnGameStateChanged(Game::GameState oldGameState, Game::GameState newGameState) {
    if (oldGameState != Game::GameState::FinishSuccess || newGameState != Game::GameState::Menu) return;
    if (!isReviewStarted || isChecked) return;
    // The flags and the preference are written before the panel opens or the event is raised, so a
    // player who leaves without answering is not asked again.
    isReviewStarted = false;
    isChecked = true;
    Game::PlayerPrefKeys::SetBool(IsReviewChecked, true);
    if (isActive)
        ShowPanel();
    else
        OnStartReview.Raise();
}

void RateUsPanel::OnShowPanel() {
    // A fade still running would go on lowering the alpha and then hide the panel just shown. The
    // alpha is set back to 1 below because an earlier fade, finished or cut short, leaves it
    // lower.
    _fade.Kill();
    transform->SetAsLastSibling();
    UIPanel::OnShowPanel();
    GetCanvasGroup()->alpha = 1.0f;
}

void RateUsPanel::OnHidePanel(bool faded) {
    _fade.Kill();
    Engine::UI::CanvasGroup* group = GetCanvasGroup();
    if (!faded || !gameObject->ActiveInHierarchy()) {
        UIPanel::OnHidePanel(faded);
        return;
    }
    // Input is cut before the fade begins, so during its 0.2 s the panel neither reacts to touches
    // nor keeps them from what lies beneath. The base class hides the panel only when the fade
    // completes.
    group->interactable = false;
    group->blocksRaycasts = false;
    const Engine::Ref<Engine::UI::CanvasGroup> target(group);
    _fade = Engine::DOTween::To([target] { return target ? target->alpha : 0.0f; },
                                [target](float a) {
                                    if (Engine::UI::CanvasGroup* g = target.Get()) g->alpha = a;
                                },
                                0.0f, FadeDuration)
                .SetLink(this)
                .OnComplete([this] { UIPanel::OnHidePanel(false); });
}

void RateUsPanel::ShowRatingStep(bool rating) {
    for (const Engine::Ref<Engine::UI::Button>& star : starButtons)
        SetShown(star.Get(), rating);
    SetShown(rateButton.Get(), rating);
    SetShown(tapOnStarsText.Get(), rating);
    SetShown(thankYouText.Get(), !rating);
}

void RateUsPanel::SetRating(int stars) {
    currentStarRating = stars;
    // Index i stands for i + 1 stars: a rating of 3 lights indices 0 to 2 and leaves 3 and 4
    // unlit. Every star is repainted, so choosing a lower rating dims the ones above it.
    for (std::size_t i = 0; i < starButtons.size(); ++i)
        Paint(starButtons[i].Get(), static_cast<int>(i) < stars ? lightStarSprite : unlightStarSprite);
    if (Engine::UI::Button* b = rateButton.Get()) b->interactable = true;
}

void RateUsPanel::Rate() {
    if (currentStarRating <= 0) return;
    // This also hides the rate button, which keeps a second tap from running Rate during the wait
    // and storing "Loading..." in _backLabel.
    ShowRatingStep(false);
    const bool high = currentStarRating >= HighRating;
    GetWorld().Get<Engine::Analytics>().DesignEvent(high ? "HighStarRated" : "LowStarRated");
    if (!high) return;
    if (Engine::UI::Button* b = backButton.Get()) b->interactable = false;
    if (Engine::UI::Text* label = backButtonText.Get()) {
        _backLabel = label->text;
        label->text = GetWorld().Get<Engine::Localization>().TextOr("RateUsLoading", "Loading...");
    }
    _loading.Kill();
    _loading = Engine::DOVirtual::DelayedCall(
        LoadingSeconds, [this] { EndLoading(); }, this, true);
}

// Restores the back button before raising the event, so the player can close the panel whatever
// the review's outcome; the panel is not hidden here.
void RateUsPanel::EndLoading() {
    if (Engine::UI::Text* label = backButtonText.Get()) label->text = _backLabel;
    if (Engine::UI::Button* b = backButton.Get()) b->interactable = true;
    OnStartReview.Raise();
}

void RateUsPanel::Back() {
    HidePanel(true);
}

}  // namespace Daily
