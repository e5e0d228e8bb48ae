/*
 * Keeps an arcade button visible only while a rewarded ad can be had, and pays a fixed sum when
 * that ad pays out. Start hooks the click and two static events: a readiness change leads to
 * Refresh, which asks the ad facade again, and the end of the remote configuration rewrites the
 * label. A click runs RequestReward, and only the ad's paying callback reaches PayReward.
 */
#include "daily/freegold/RewardedGoldButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/RemoteConfig.h"
#include "meta/BigNumberConverter.h"

MM_REFLECT(Daily::RewardedGoldButton, "RewardedGoldButton") {
    type.Base<Engine::Component>()
        .Field("button", &Daily::RewardedGoldButton::button)
        .Field("buttonText", &Daily::RewardedGoldButton::buttonText)
        .Field("goldReward", &Daily::RewardedGoldButton::goldReward);
}

namespace Daily {

using TavlinSDK::TavlinSDKManager;

void RewardedGoldButton::Start() {
    if (Engine::UI::Button* b = button.Get()) b->onClick.Subscribe(this, &RewardedGoldButton::RequestReward);
    TavlinSDKManager::RewardedAdStateChanged.Subscribe(this, &RewardedGoldButton::OnRewardedAdStateChanged);
    TavlinSDK::RemoteConfig::OnRemoteConfigFinished.Subscribe(this,
                                                              &RewardedGoldButton::OnRemoteConfigFinished);
    SetText();
    // Refresh turns the object back on if an ad is already available. The subscriptions are not
    // tied to visibility, because it is while hidden that the button needs to hear about the next
    // ad.
    gameObject->SetActive(false);
    Refresh();
}

void RewardedGoldButton::OnDestroy() {
    // Both events are static and can outlive the button, so they must let go of it here.
    TavlinSDKManager::RewardedAdStateChanged.Unsubscribe(this, &RewardedGoldButton::OnRewardedAdStateChanged);
    TavlinSDK::RemoteConfig::OnRemoteConfigFinished.Unsubscribe(this,
                                                                &RewardedGoldButton::OnRemoteConfigFinished);
}

void RewardedGoldButton::Refresh() {
    const TavlinSDKManager* ads = TavlinSDKManager::Current();
    // A missing facade counts as no ad, so the button stays hidden.
    gameObject->SetActive(ads && ads->HasRewarded());
}

void RewardedGoldButton::OnRewardedAdStateChanged(TavlinSDKManager::RewardedState) {
    Refresh();
}

void RewardedGoldButton::OnRemoteConfigFinished(bool) {
    SetText();
}

void RewardedGoldButton::SetText() {
    if (Engine::UI::Text* t = buttonText.Get())
        t->text = Tools::BigNumberConverter::ConvertBigNumber(static_cast<float>(goldReward), "+", "");
}

void RewardedGoldButton::RequestReward() {
    TavlinSDKManager* ads = TavlinSDKManager::Current();
    if (!ads) {
        Engine::Log::Error("RewardedGoldButton '", gameObject->Path(), "': no ad facade; nothing is paid");
        return;
    }
    const Engine::Ref<RewardedGoldButton> self(this);
    // The first callback is empty: an ad that does not pay changes nothing here.
    ads->ShowRewarded({}, [self] {
        if (RewardedGoldButton* b = self.Get()) b->PayReward();
    });
}

void RewardedGoldButton::PayReward() {
    // Viewport (0, 0) with the display's rule for it: the amount lands at once, no icons fly.
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::ArcadeMoney, {0.0f, 0.0f}, 10, goldReward);
    GetWorld().Get<Engine::Analytics>().DesignEvent(RewardedEventName);
}

}  // namespace Daily
