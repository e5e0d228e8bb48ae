/*
 * Turns shortfalls of money into an offer that pays a reward for watching an ad. Game events lead,
 * after a delay, to RequestOffer, which applies a cooldown, fixes the currency and raises
 * arcadeMoneyOfferNeeded; a subscriber to that event has to show the panel. The claim button then
 * starts the ad, whose callbacks either pay and hide the panel or just hide it.
 */
#include "daily/freegold/FreeGoldPanel.h"

#include <algorithm>

#include "ads/TavlinSDKManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/LevelSaveData.h"
#include "meta/BigNumberConverter.h"

MM_REFLECT(Daily::FreeGoldPanel, "FreeGoldPanel") {
    type.Base<UI::UIPanel>()
        .Field("freeGoldButton", &Daily::FreeGoldPanel::freeGoldButton)
        .Field("noThanksButton", &Daily::FreeGoldPanel::noThanksButton)
        .Field("noThanksButtonText", &Daily::FreeGoldPanel::noThanksButtonText)
        .Field("rewardText", &Daily::FreeGoldPanel::rewardText)
        .Field("RWSpace", &Daily::FreeGoldPanel::RWSpace)
        .Field("notEnoughMoney", &Daily::FreeGoldPanel::notEnoughMoney)
        .Field("reward", &Daily::FreeGoldPanel::reward)
        .Field("upgradeCount", &Daily::FreeGoldPanel::upgradeCount, Engine::FieldNotSaved)
        .Field("canRequested", &Daily::FreeGoldPanel::canRequested, Engine::FieldNotSaved);
}

namespace Daily {

Engine::Event<> FreeGoldPanel::arcadeMoneyOfferNeeded;
MM_STATIC_RESET(FreeGoldPanel::arcadeMoneyOfferNeeded);

void FreeGoldPanel::Awake() {
    Game::EventManager::PlayerNeedGold.Subscribe(this, &FreeGoldPanel::OnPlayerNeedGold);
    Game::EventManager::PlayerNeedGoldForUpgrade.Subscribe(this, &FreeGoldPanel::OnPlayerNeedGoldForUpgrade);
    Game::EventManager::GameStateChanged.Subscribe(this, &FreeGoldPanel::OnGameStateChanged);
    if (Engine::UI::Button* b = noThanksButton.Get())
        b->onClick.Subscribe([this] { HidePanel(false); }, this);
    if (Engine::UI::Button* b = freeGoldButton.Get()) b->onClick.Subscribe(this, &FreeGoldPanel::ClaimReward);
    ShowReward();
    HidePanel(false);
}

void FreeGoldPanel::OnPlayerNeedGold() {
    Engine::DOVirtual::DelayedCall(
        NeedGoldDelay, [this] { RequestOffer(); }, this, true);
}

void FreeGoldPanel::OnPlayerNeedGoldForUpgrade() {
    // Compares the count before the increment: the first shortfall sees 0 and returns, the second
    // sees 1 and starts the delay, and further ones see 2 or more and are ignored until the
    // delayed call sets the count back to 0.
    if (upgradeCount++ != 1) return;
    Engine::DOVirtual::DelayedCall(
        UpgradeShortfallDelay,
        [this] {
            upgradeCount = 0;
            RequestOffer();
        },
        this, true);
}

void FreeGoldPanel::RequestOffer() {
    if (!canRequested) return;
    canRequested = false;
    const Game::GameManager* manager = Game::GameManager::Instance;
    // Fixed at request time, so the payment keeps this currency even if the state changes before
    // the ad ends. Without a manager it falls back to arcade money.
    offerCurrency = manager && manager->CurrentGameState() != Game::GameState::ArcadeIdle
                        ? Game::CurrencyType::Gold
                        : Game::CurrencyType::ArcadeMoney;
    Engine::DOVirtual::DelayedCall(
        RequestCooldown, [this] { canRequested = true; }, this, true);
    arcadeMoneyOfferNeeded.Raise();
}

void FreeGoldPanel::OnGameStateChanged(Game::GameState, Game::GameState newGameState) {
    if (IsShown()) HidePanel(false);
    if (newGameState != Game::GameState::Menu) return;
    // The level must exceed HighLevel, not just reach it; the second test avoids redrawing an
    // amount already raised.
    if (Save::LevelSaveData::GetLevel() > HighLevel && reward != HighLevelReward) {
        reward = HighLevelReward;
        ShowReward();
    }
}

void FreeGoldPanel::ShowReward() {
    if (Engine::UI::Text* t = rewardText.Get())
        t->text = Tools::BigNumberConverter::ConvertBigNumber(static_cast<float>(reward), "+", "");
}

void FreeGoldPanel::ClaimReward() {
    TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    if (!ads) {
        Engine::Log::Error("FreeGoldPanel '", gameObject->Path(),
                           "': no ad facade; the offer is closed unpaid");
        HidePanel(false);
        return;
    }
    // The ad can outlast the panel, so the callbacks go through a handle and do nothing once it is
    // gone.
    const Engine::Ref<FreeGoldPanel> self(this);
    auto hide = [self] {
        if (FreeGoldPanel* panel = self.Get()) panel->HidePanel(false);
    };
    ads->ShowRewarded(
        hide,
        [self] {
            if (FreeGoldPanel* panel = self.Get()) panel->PayReward();
        },
        hide);
    GetWorld().Get<Engine::Analytics>().DesignEvent(RewardedEventName);
}

void FreeGoldPanel::PayReward() {
    // The icon count is capped, but the full reward is paid; the icons start from the middle of
    // the viewport.
    Game::EventManager::OnGameCurrencyEarned(offerCurrency, {0.5f, 0.5f}, std::min(reward, MaxFlyingIcons),
                                             reward);
    HidePanel(false);
}

}  // namespace Daily
