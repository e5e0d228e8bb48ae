#include "runner/finish/FinishPanels.h"

#include "ads/TavlinSDKManager.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "meta/BigNumberConverter.h"
#include "runner/finish/FinishCustomerController.h"
#include "runner/finish/RewardMultiplier.h"
#include "runner/levels/LevelController.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/PriceTag.h"
#include "ui/PanelAnimator.h"
#include "ui/audio/AudioController.h"
#include "ui/audio/ExtensionMethod.h"

namespace UI::Panels {
namespace {

// Does nothing without an AudioController, so the panels also work with no sound.
void Cue(AudioType type) {
    if (AudioController* audio = AudioController::Instance) audio->RequestAudio(type);
}

void ReturnToMenu() {
    if (Game::GameManager* gm = Game::GameManager::Instance) gm->ReturnMenu();
}

// The mask the runner character holds, or null.
Game::PlayerMask* RunnerMask() {
    // Each step passes null on, so a gap anywhere in the chain ends in null. The cast also gives
    // null when the level controller is not a LevelController.
    Game::GameManager* gm = Game::GameManager::Instance;
    Game::GameplayController* gameplay = gm ? gm->gameplayController.Get() : nullptr;
    auto* levels = gameplay ? dynamic_cast<Game::LevelController*>(gameplay->levelController.Get()) : nullptr;
    Game::PlayerControllerBase* player = levels ? levels->playerController.Get() : nullptr;
    return player ? player->gameObject->GetComponentInChildren<Game::PlayerMask>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- offer panel

void FinishPanel::Awake() {
    if (Engine::UI::Button* accept = acceptButton.Get())
        accept->onClick.Subscribe([this] { Accept(); }, this);
    if (Engine::UI::Button* decline = declineButton.Get())
        decline->onClick.Subscribe([this] { Decline(); }, this);
    if (Engine::UI::Button* multiply = multiplyButton.Get())
        multiply->onClick.Subscribe([this] { Multiply(); }, this);
    Game::EventManager::CustomerMovedToOfferPosition.Subscribe(this, &FinishPanel::OnCustomerMovedToOffer);
    Game::EventManager::RoadFinished.Subscribe(this, &FinishPanel::OnRoadFinished);
    // The offer belongs to the run's finish: any other screen (a lost run, the menu) takes it away.
    Game::EventManager::GameStateChanged.Subscribe(
        [this](Game::GameState, Game::GameState state) {
            if (state != Game::GameState::Gameplay) SetObjectsActive(false, false);
        },
        this);
    SetObjectsActive(false, false);
}

void FinishPanel::OnRoadFinished() {
    Game::PlayerMask* mask = RunnerMask();
    // Without a mask or a price tag the previous price stays.
    if (mask && mask->priceTag) _maskPrice = mask->priceTag->GetPrice();
}

// Compares exactly. Offers are rounded up while the price is taken as it is, so an offer of 100
// against a price of 99.5 counts as positive.
glm::vec4 FinishPanel::OfferColor(float offer) const {
    if (offer > _maskPrice) return pricePositiveColor;
    if (offer < _maskPrice) return priceNegativeColor;
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void FinishPanel::OnCustomerMovedToOffer(Engine::Ref<Game::FinishCustomerController> customer) {
    Game::FinishCustomerController* c = customer.Get();
    if (!c) return;
    // Kept because the buttons read the offer from the customer when pressed, not from the text
    // shown.
    _customer = customer;
    if (Engine::UI::Text* text = offerText.Get()) {
        text->text = Tools::BigNumberConverter::ConvertBigNumber(c->offer, "$");
        text->color = OfferColor(c->offer);
    }
    SetObjectsActive(true, c->isLastCustomer);
}

void FinishPanel::SetObjectsActive(bool active, bool last) {
    if (Engine::GameObject* panel = offerPanel.Get()) panel->SetActive(active);
    if (Engine::UI::Button* b = acceptButton.Get()) b->gameObject->SetActive(active);
    // When hiding, `active` is false and settles both conditions, so `last` then has no effect.
    if (Engine::UI::Button* b = declineButton.Get()) b->gameObject->SetActive(active && !last);
    if (Engine::UI::Button* b = multiplyButton.Get()) b->gameObject->SetActive(active && last);
}

float FinishPanel::CurrentOffer() const {
    const Game::FinishCustomerController* c = _customer.Get();
    // If the customer is gone, the answer is still sent, with an amount of 0.
    return c ? c->offer : 0.0f;
}

void FinishPanel::Accept() {
    // Hiding comes before the event: if a handler showed the next offer at once, hiding afterwards
    // would take that one away.
    SetObjectsActive(false, false);
    Cue(AudioType::MaskSold);
    Game::EventManager::OnOfferActionTaken(true, CurrentOffer());
}

void FinishPanel::Decline() {
    SetObjectsActive(false, false);
    Cue(AudioType::ButtonClick);
    Game::EventManager::OnOfferActionTaken(false, CurrentOffer());
}

void FinishPanel::Multiply() {
    SetObjectsActive(false, false);
    // Copied now, because the customer may be gone by the time the ad ends.
    const float offer = CurrentOffer();
    auto plain = [offer] { Game::EventManager::OnOfferActionTaken(true, offer); };
    TavlinSDK::TavlinSDKManager* sdk = TavlinSDK::TavlinSDKManager::Current();
    if (!sdk) {
        plain();
        return;
    }
    Engine::World* world = &GetWorld();
    // The second callback pays double and the other two pay the plain offer, so the mask is sold
    // whichever one runs: an offer of 120 brings 240 or 120. None of them touches the panel, which
    // is why the world is fetched beforehand.
    sdk->ShowRewarded(
        plain,
        [offer, world] {
            Game::EventManager::OnOfferActionTaken(true, 2.0f * offer);
            world->Get<Engine::Analytics>().DesignEvent("Rewarded:OfferClaimed");
        },
        plain);
}

// ---------------------------------------------------------------- success panel

void FinishSuccessPanel::Awake() {
    if (Engine::UI::Button* pass = passButton.Get()) {
        pass->onClick.Subscribe([this] { Pass(); }, this);
        ExtensionMethod::PlayButtonClickSound(pass);
    }
    // The amount has to be known before OnShowPanel counts it up, so this panel must be awake
    // while the offers are still being made. BuildFinishUi sees to that.
    Game::EventManager::OfferActionTaken.Subscribe(this, &FinishSuccessPanel::OnOfferActionTaken);
}

void FinishSuccessPanel::OnOfferActionTaken(bool accept, float offer) {
    // A decline carries an amount as well, which must not replace the accepted one.
    if (accept) _goldEarned = offer;
}

void FinishSuccessPanel::Pass() {
    // Nothing the panel had under way (the count-up, the multiplier) may follow into the menu.
    StopCounting();
    if (RewardMultiplier* multiplier = rewardMultiplier.Get()) multiplier->Close();
    ReturnToMenu();
}

void FinishSuccessPanel::StopCounting() {
    Engine::DOTween::KillOwnedBy(this);
    if (Engine::UI::Text* text = goldEarned.Get()) Engine::DOTween::KillOwnedBy(text);
}

void FinishSuccessPanel::OnShowPanel() {
    StopCounting();
    // The level's own reward (paid already, with the counter): a level won without an offer (a points
    // level, a skip) shows what it earned, never the offer of an earlier level.
    Game::GameManager* gm = Game::GameManager::Instance;
    if (Game::GameplayController* gameplay = gm ? gm->gameplayController.Get() : nullptr)
        _goldEarned = static_cast<float>(gameplay->levelReward);
    UIPanel::OnShowPanel();
    for (Engine::GameObject* effect : {confettiLeft.Get(), confettiRight.Get(), emoji.Get()}) {
        if (!effect) continue;
        effect->SetActive(true);
        effect->transform->SetLocalScale(glm::vec3(0.0f));
        Engine::DOScale(effect->transform, 1.0f, 0.5f).SetEase(Engine::Ease::OutBack);
    }
    if (Engine::UI::Text* text = goldEarned.Get()) text->text = "0";
    Cue(AudioType::Success);
    // The whole panel is there from its opening: the opening animation, the count-up and the
    // multiplier's entry run together and are over within half a second, so the claim is never
    // hidden behind a wait.
    if (PanelAnimator* animator = panelAnimator.Get()) animator->AnimatePanelOpen(nullptr);
    CountUp();
    if (RewardMultiplier* multiplier = rewardMultiplier.Get()) multiplier->AnimateOpen(_goldEarned);
}

void FinishSuccessPanel::CountUp() {
    Engine::UI::Text* text = goldEarned.Get();
    const float gold = _goldEarned;
    // Owned by the gold text: a claim's own count on that text takes it over (it kills this one).
    Engine::Sequence sequence = Engine::DOTween::Sequence(text ? static_cast<Engine::Object*>(text) : this);
    if (text) {
        Engine::Ref<Engine::UI::Text> ref = text;
        sequence.Append(Engine::DOVirtual::Float(0.0f, gold, 0.35f, [ref](float v) {
                            if (Engine::UI::Text* t = ref.Get())
                                t->text = Tools::BigNumberConverter::ConvertBigNumber(v);
                        }).SetEase(Engine::Ease::OutCirc));
        sequence.Append(Engine::DOScale(text->transform, 1.2f, 0.08f).SetEase(Engine::Ease::OutBack));
        sequence.Append(Engine::DOScale(text->transform, 1.0f, 0.07f));
    }
    // Without a multiplier there is nothing to choose: the count shown, back to the menu.
    if (!rewardMultiplier) sequence.AppendCallback([] { ReturnToMenu(); });
}

// ---------------------------------------------------------------- fail panel

void FinishFailPanel::Awake() {
    if (Engine::UI::Button* retry = retryButton.Get()) {
        retry->onClick.Subscribe([this] { Retry(); }, this);
        ExtensionMethod::PlayButtonClickSound(retry);
    }
    if (Engine::UI::Button* pass = passButton.Get()) {
        pass->onClick.Subscribe([this] { PassLevel(); }, this);
        ExtensionMethod::PlayButtonClickSound(pass);
    }
}

void FinishFailPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    _passing = false;
    Cue(AudioType::Fail);
}

void FinishFailPanel::Retry() {
    if (_passing) return;  // the pass's ad decides where the player goes
    ReturnToMenu();
}

void FinishFailPanel::PassLevel() {
    // One request at a time: a second one would fail at once and leave for the menu under the ad.
    if (_passing) return;
    TavlinSDK::TavlinSDKManager* sdk = TavlinSDK::TavlinSDKManager::Current();
    if (!sdk) {
        ReturnToMenu();
        return;
    }
    // Set before the request, because a callback that ran at once would clear the flag, and
    // setting it afterwards would leave both buttons blocked.
    _passing = true;
    Engine::World* world = &GetWorld();
    // The panel may be gone when the ad ends. Only the flag depends on it; the return to the menu
    // happens either way.
    Engine::Ref<FinishFailPanel> self = this;
    auto leave = [self] {
        if (FinishFailPanel* panel = self.Get()) panel->_passing = false;
        ReturnToMenu();
    };
    sdk->ShowRewarded(
        leave,
        [self, world] {
            Game::GameManager* gm = Game::GameManager::Instance;
            // The level is skipped before the return, so the menu opens with the pass already
            // applied.
            if (gm && gm->gameplayController) gm->gameplayController->SkipLevel();
            world->Get<Engine::Analytics>().DesignEvent("Rewarded:FailPass");
            // Waits two frames at 60 per second. `_passing` stays set until then, so Retry cannot
            // leave early, and the call has no owner, so stopping the panel's tweens does not
            // cancel the return.
            Engine::DOVirtual::DelayedCall(
                2.0f / 60.0f,
                [self] {
                    if (FinishFailPanel* panel = self.Get()) panel->_passing = false;
                    ReturnToMenu();
                },
                nullptr, true);
        },
        leave);
}

}  // namespace UI::Panels
