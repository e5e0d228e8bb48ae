/*
 * Runs the dial that lets the player multiply a won level's gold. AnimateOpen starts a swinging
 * arrow whose angle sets the current multiplier; a claim stops it and pays only the part above the
 * base reward, and a skip pays nothing more. The first claim is free and later ones go through a
 * rewarded ad. The flags _paid, _awaitingAd and _closed are shared by these paths and keep one
 * opening from paying twice. Each way out ends in ReturnMenu, which closes the dial before it
 * leaves the level.
 */
#include "runner/finish/RewardMultiplier.h"

#include <cmath>
#include <cstdio>

#include "ads/TavlinSDKManager.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"
#include "meta/BigNumberConverter.h"
#include "runner/finish/FinishReward.h"
#include "ui/audio/ExtensionMethod.h"

namespace UI {

// %g drops trailing zeros, so 2.0 becomes "2X" and 2.5 becomes "2.5X".
std::string RewardMultiplier::MultiplierLabel(float m) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(m));
    return std::string(buffer) + "X";
}

void RewardMultiplierItem::SetMultiplier(float m) {
    if (Engine::UI::Text* text = multiplierText.Get()) text->text = RewardMultiplier::MultiplierLabel(m);
}

// Maps the arrow's angle to a zone: up to 12 degrees either way is the middle value, up to 40 the
// inner pair, up to 50 the outer pair. Positive angles take the lower indexes, so 30 gives
// multipliers[1] and -45 gives multipliers[4]. A limit belongs to the inner zone, so exactly 12 is
// still the middle. Beyond 50 the last value stays.
float RewardMultiplier::PickMultiplier(float a, const std::array<float, 5>& multipliers, float last) {
    const float magnitude = std::abs(a);
    if (magnitude <= 12.0f) return multipliers[2];
    if (magnitude <= 40.0f) return a > 0.0f ? multipliers[1] : multipliers[3];
    if (magnitude <= 50.0f) return a > 0.0f ? multipliers[0] : multipliers[4];
    return last;
}

void RewardMultiplier::Awake() {
    for (size_t i = 0; i < items.size() && i < rewardMultipliers.size(); ++i)
        if (RewardMultiplierItem* item = items[i].Get()) item->SetMultiplier(rewardMultipliers[i]);
    if (Engine::UI::Button* claim = claimButton.Get()) {
        claim->onClick.Subscribe([this] { ClaimReward(); }, this);
        ExtensionMethod::PlayButtonClickSound(claim);
    }
    if (Engine::UI::Button* skip = skipButton.Get()) {
        skip->onClick.Subscribe([this] { SkipReward(); }, this);
        ExtensionMethod::PlayButtonClickSound(skip);
    }
    // Hidden until AnimateOpen; the subscriptions made above stay in place.
    gameObject->SetActive(false);
}

void RewardMultiplier::AnimateOpen(float gold) {
    // Ends what is left of an earlier opening. It has to come before the flags are reset, because
    // Close sets _closed.
    Close();
    _originalGold = gold;
    _paid = false;
    _closed = false;
    gameObject->SetActive(true);
    const bool claimedBefore = Game::PlayerPrefKeys::GetDidClaimRewardMultiplier();
    if (Engine::GameObject* icon = rewardedIcon.Get()) icon->SetActive(claimedBefore);
    if (Engine::GameObject* free = freeText.Get()) free->SetActive(!claimedBefore);
    // Fills the multiplier and the claim amount before the arrow moves. It needs _originalGold,
    // which is why that is set first.
    RotateAngle(static_cast<int>(rotateAngle.x));
    transform->SetLocalScale(glm::vec3(0.0f));
    Engine::DOScale(transform, 1.0f, 0.4f).SetEase(Engine::Ease::OutBack).OnComplete([this] {
        AnimateArrow();
    });
    if (Engine::UI::Button* claim = claimButton.Get()) {
        claim->transform->SetLocalScale(glm::vec3(0.0f));
        // In while the dial grows: the whole multiplier is in place half a second after it opens.
        Engine::DOScale(claim->transform, 1.0f, 0.3f).SetDelay(0.2f);
    }
    if (Engine::UI::Button* skip = skipButton.Get()) {
        skip->gameObject->SetActive(false);
        if (Engine::UI::Text* text = skipButtonText.Get()) text->color.a = 0.0f;
        // The skip button comes in after 2 s and its label fades in over one more, so it is fully
        // visible at 3 s. Both steps are owned by this object, so Close cancels them.
        Engine::DOVirtual::DelayedCall(
            2.0f,
            [this] {
                if (Engine::UI::Button* s = skipButton.Get()) s->gameObject->SetActive(true);
                if (Engine::UI::Text* text = skipButtonText.Get()) {
                    Engine::Ref<Engine::UI::Text> ref = text;
                    Engine::DOVirtual::Float(
                        0.0f, 1.0f, 1.0f,
                        [ref](float a) {
                            if (Engine::UI::Text* t = ref.Get()) t->color.a = a;
                        },
                        this);
                }
            },
            this);
    }
}

void RewardMultiplier::ApplyAngle(float a) {
    if (Engine::Transform* pointer = arrow.Get()) pointer->SetLocalEulerAngles({0.0f, 0.0f, a});
    // Picked before the texts are written, so the label, the amount on the button and a claim at
    // this moment agree: 50 gold at 3 shows 150.
    _multiplier = PickMultiplier(a, rewardMultipliers, _multiplier);
    if (Engine::UI::Text* text = multiplierText.Get()) text->text = MultiplierLabel(_multiplier);
    if (Engine::UI::Text* text = claimButtonText.Get())
        text->text = Tools::BigNumberConverter::ConvertBigNumber(_originalGold * _multiplier);
}

void RewardMultiplier::RotateAngle(int angle) {
    ApplyAngle(static_cast<float>(angle));
}

void RewardMultiplier::AnimateArrow() {
    _arrowTween.Kill();
    // The fallback value for PickMultiplier while the sweep is still beyond 50 degrees.
    _multiplier = rewardMultipliers[0];
    // One sweep takes 2.25 s, and Yoyo runs it back again, so a full swing lasts 4.5 s and repeats
    // until the tween is killed.
    _arrowTween = Engine::DOVirtual::Float(
                      rotateAngle.x, rotateAngle.y, 2.25f, [this](float a) { ApplyAngle(a); }, this)
                      .SetEase(Engine::Ease::InOutSine)
                      .SetLoops(-1, Engine::LoopType::Yoyo);
}

void RewardMultiplier::StopArrow() {
    // _multiplier keeps the value of the last angle applied, and that is what a claim pays.
    _arrowTween.Kill();
}

void RewardMultiplier::PayExtra(float multiplier) {
    if (_paid) return;
    _paid = true;
    // The base reward was stored with the level counter when the level was won; a claim adds the
    // multiplied part, stored in one transaction with the claim's flag.
    Game::StoreTransaction claim;
    // With 100 gold and a multiplier of 3 the extra is 200, which brings the total to 300. A
    // multiplier of 1 pays nothing but still sets the claim flag.
    const double extra = static_cast<double>(_originalGold) * (static_cast<double>(multiplier) - 1.0);
    if (extra > 0.0) Game::FinishReward::PayGold(extra);
    Game::PlayerPrefKeys::SetDidClaimRewardMultiplier(true);
    claim.Commit();
}

void RewardMultiplier::ClaimReward() {
    // One claim per opening: a second tap while its ad is requested must not pay the plain gold.
    if (_paid || _awaitingAd || _closed) return;
    StopArrow();
    if (Game::PlayerPrefKeys::GetDidClaimRewardMultiplier()) {
        TavlinSDK::TavlinSDKManager* sdk = TavlinSDK::TavlinSDKManager::Current();
        // Without an ad manager the claim turns into a skip, and the player keeps the base reward.
        if (!sdk) {
            SkipReward();
            return;
        }
        // Set before the request, so a callback that runs before ShowRewarded returns finds it set
        // and can clear it.
        _awaitingAd = true;
        Engine::Ref<RewardMultiplier> self = this;
        // The flag is cleared first because SkipReward returns early while it is set; the reward
        // callback does the same for ClaimGoldReward. The Ref lets a late answer find the
        // multiplier gone and do nothing.
        auto skip = [self] {
            if (RewardMultiplier* m = self.Get()) {
                m->_awaitingAd = false;
                m->SkipReward();
            }
        };
        // Only the middle callback pays the extra; the two around it share `skip`.
        sdk->ShowRewarded(
            skip,
            [self] {
                if (RewardMultiplier* m = self.Get()) {
                    m->_awaitingAd = false;
                    m->ClaimGoldReward();
                }
            },
            skip);
        return;
    }
    PayExtra(_multiplier);
    ShowGold(_originalGold, _originalGold * _multiplier);
}

void RewardMultiplier::ClaimGoldReward() {
    if (_paid || _awaitingAd || _closed) return;
    // Sent after the guard, so a repeated call for a paid claim is not counted again.
    GetWorld().Get<Engine::Analytics>().DesignEvent("Rewarded:RewardMultiplier");
    PayExtra(_multiplier);
    ShowGold(_originalGold, _originalGold * _multiplier);
}

void RewardMultiplier::SkipReward() {
    // While a claim's ad is up, its answer decides what is paid.
    if (_paid || _awaitingAd || _closed) return;
    StopArrow();
    _paid = true;  // the plain gold was paid when the level was won
    ReturnMenu();
}

// Counts the gold text from the base to the multiplied amount in 0.5 s, holds it for 1 s and then
// leaves for the menu. The gold is already stored by then, so this is display only.
void RewardMultiplier::ShowGold(float from, float to) {
    Engine::Ref<Engine::UI::Text> text = goldEarned;
    // Owned by the gold text: the multiplier is hidden at once and the count goes on without it.
    Engine::Object* owner = text ? static_cast<Engine::Object*>(text.Get()) : nullptr;
    _goldCount.Kill();
    // Must come before the new sequence is created, since that one has the same owner and would be
    // killed too.
    if (owner) Engine::DOTween::KillOwnedBy(owner);  // the success panel's count-up, if still running
    _goldCount = Engine::DOTween::Sequence(owner);
    Engine::Sequence& sequence = _goldCount;
    sequence.Append(Engine::DOVirtual::Float(from, to, 0.5f, [text](float v) {
                        if (Engine::UI::Text* t = text.Get())
                            t->text = Tools::BigNumberConverter::ConvertBigNumber(v);
                    }).SetEase(Engine::Ease::Linear));
    sequence.AppendInterval(1.0f);
    Engine::Ref<RewardMultiplier> self = this;
    sequence.AppendCallback([self] {
        if (RewardMultiplier* m = self.Get()) {
            m->_goldCount = {};  // ending by itself; not killed from its own callback
            m->ReturnMenu();
        }
    });
    // Only hidden, not closed: _closed stays false, so the callback's ReturnMenu can still go
    // through.
    gameObject->SetActive(false);
}

void RewardMultiplier::ReturnMenu() {
    if (_closed) return;
    // Sets _closed, so a second call returns at the check above and the menu is requested once per
    // opening.
    Close();
    Game::GameManager* gm = Game::GameManager::Instance;
    if (!gm) return;
    // A restoration level leaves by its own route, without the interstitial ad and the half-second
    // wait below.
    if (gm->CheckIsRestorationLevel()) {
        gm->ReturnMenuCheckRestoration();
        return;
    }
    // Captures nothing, so it works even if the multiplier is gone when the ad ends.
    auto back = [] {
        Engine::DOVirtual::DelayedCall(0.5f, [] {
            // The player may have left the panel another way meanwhile (its pass button).
            Game::GameManager* g = Game::GameManager::Instance;
            if (g && g->CurrentGameState() == Game::GameState::FinishSuccess) g->ReturnMenu();
        });
    };
    if (TavlinSDK::TavlinSDKManager* sdk = TavlinSDK::TavlinSDKManager::Current())
        sdk->ShowInterAd(back, false);
    else
        back();
}

// Stops everything an opening started and can be called repeatedly. The scale tweens were created
// without this object as owner, so they are killed through the transforms they act on.
void RewardMultiplier::Close() {
    _closed = true;
    _arrowTween.Kill();
    _goldCount.Kill();
    Engine::DOTween::KillOwnedBy(this);
    if (transform) Engine::DOTween::Kill(transform);
    if (Engine::UI::Button* claim = claimButton.Get()) Engine::DOTween::Kill(claim->transform);
    gameObject->SetActive(false);
}

}  // namespace UI
