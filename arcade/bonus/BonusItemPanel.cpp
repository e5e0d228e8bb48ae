/*
 * Runs one offer from the moment an item is taken to its reward or its unpaid end. A static event
 * reaches the panels, and the one of the matching kind opens. Accepting asks for a rewarded ad
 * whose callbacks lead either to GetReward, which pays and starts the bonus, or to EndUnpaid. Both
 * ways hide the panel through DeactivatePanel, but just the unpaid ones raise offerEnded, which
 * lets a waiting money case leave. Timers of running bonuses are kept here so that their remaining
 * time can be read.
 */
#include "arcade/bonus/BonusItemPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/TavlinSDKManager.h"
#include "arcade/ArcadeSceneController.h"
#include "arcade/bonus/BonusItemBase.h"
#include "arcade/sales/SellArea.h"
#include "arcade/tutorial/TutorialManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"

namespace BI = ArcadeIdle::Scripts::BonusItems;

MM_REFLECT(BI::BonusItemPanel, "BonusItemPanel") {
    using T = BI::BonusItemPanel;
    type.Base<UI::UIPanel>()
        .Field("bonusItemType", &T::bonusItemType)
        .Field("durationText", &T::durationText)
        .Field("detailText", &T::detailText)
        .Field("prefix", &T::prefix)
        .Field("icon", &T::icon)
        .Field("acceptButton", &T::acceptButton)
        .Field("refuseButton", &T::refuseButton)
        .Field("closeButton", &T::closeButton);
}

namespace ArcadeIdle::Scripts::BonusItems {

Engine::Event<Game::BonusItemType> BonusItemPanel::bonusRefused;
MM_STATIC_RESET(BonusItemPanel::bonusRefused);
Engine::Event<Game::BonusItemType> BonusItemPanel::offerEnded;
MM_STATIC_RESET(BonusItemPanel::offerEnded);

void BonusItemPanel::Awake() {
    BonusItemBase::PanelRequested.Subscribe(this, &BonusItemPanel::ActivatePanel);
    if (Engine::UI::Button* b = acceptButton.Get())
        b->onClick.Subscribe(this, &BonusItemPanel::RequestReward);
    if (Engine::UI::Button* b = refuseButton.Get()) b->onClick.Subscribe(this, &BonusItemPanel::Refuse);
    if (Engine::UI::Button* b = closeButton.Get()) b->onClick.Subscribe(this, &BonusItemPanel::Refuse);
    // Whole minutes, rounded down: 300 seconds read "5m" and 90 seconds read "1m". `data` must be
    // filled in before Awake, since its duration and icon are read here.
    if (Engine::UI::Text* t = durationText.Get())
        t->text = std::to_string(static_cast<int>(data.duration / 60.0f)) + "m";
    if (Engine::UI::Image* image = icon.Get()) image->sprite = data.icon;
    // Must be read before ShowDetail overwrites the text. With the prefix "+" and the authored
    // text " Speed", an amount of 150 becomes "+150 Speed".
    if (Engine::UI::Text* t = detailText.Get()) _detailSuffix = t->text;
    ShowDetail(AmountText(bonusItemType, data.amount));
    HidePanel(false);
}

std::string BonusItemPanel::AmountText(BonusItemType type, float amount) {
    const float shown = type == BonusItemType::Skate ? amount * 100.0f : amount;
    const float whole = std::round(shown);
    // The tolerance absorbs float error from the multiplication, so 149.9999 still reads 150.
    if (std::abs(shown - whole) < 1e-3f) return std::to_string(static_cast<long long>(whole));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", shown);
    std::string text = buffer;
    // "2.50" becomes "2.5". The decimal point stops the loop, so the string cannot run empty.
    while (text.back() == '0')
        text.pop_back();
    // Needed when both decimals were zeros: 2.002 misses the tolerance above, prints as "2.00", is
    // stripped to "2." and ends as "2".
    if (text.back() == '.') text.pop_back();
    return text;
}

void BonusItemPanel::ShowDetail(const std::string& amount) {
    if (Engine::UI::Text* t = detailText.Get()) t->text = prefix + amount + _detailSuffix;
}

int BonusItemPanel::MoneyAmount() {
    // At tutorial step 17 the offer is 200. From step 18 a highest price of 12 gives 60, and if
    // any link to the counter is missing the fallback price of 5 gives 25.
    if (Managers::TutorialManager::unlockIndex < MoneyTutorialIndex) return MoneyBeforeTutorial;
    int maxPrice = 5;  // what the counter's MaxPrice never goes below, for a factory without one
    const Game::GameManager* manager = Game::GameManager::Instance;
    const auto* arcade =
        manager ? dynamic_cast<const ArcadeSceneController*>(manager->arcadeSceneController.Get()) : nullptr;
    const Engine::GameObject* counter = arcade ? arcade->sellArea.Get() : nullptr;
    if (const auto* sale = counter ? counter->GetComponent<Stack::SellArea>() : nullptr)
        maxPrice = sale->MaxPrice();
    return MoneyPriceFactor * maxPrice;
}

void BonusItemPanel::ActivatePanel(BonusItemType type) {
    // The event is static, so a panel also hears the requests meant for other kinds.
    if (type != bonusItemType) return;
    if (bonusItemType == BonusItemType::Money) {
        // Worked out anew at each opening and stored in `data`, because GetReward pays from there:
        // the player receives the number that was shown even if prices change during the ad.
        data.amount = static_cast<float>(MoneyAmount());
        if (Engine::UI::Text* t = detailText.Get())
            t->text = "+" + AmountText(bonusItemType, data.amount) + "  Money";
    }
    // Above whatever the HUD gained since it was built (offers of other features), for as long as it is open.
    transform->SetAsLastSibling();
    ShowPanel();
    // DeactivatePanel leaves the alpha at 0, so opening has to restore it.
    if (Engine::UI::CanvasGroup* group = GetCanvasGroup()) group->alpha = 1.0f;
}

void BonusItemPanel::RequestReward() {
    TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    if (!ads) {
        Engine::Log::Error("BonusItemPanel '", gameObject->Path(),
                           "': no ad facade; the offer closes unpaid");
        EndUnpaid();
        return;
    }
    // The callbacks may run after the panel is gone, so they hold a Ref and check it instead of
    // capturing `this`.
    const Engine::Ref<BonusItemPanel> self(this);
    auto unpaid = [self] {
        if (BonusItemPanel* panel = self.Get()) panel->EndUnpaid();
    };
    // The buttons take no second press while the ad is asked for and shown.
    if (Engine::UI::CanvasGroup* group = GetCanvasGroup()) group->interactable = false;
    // The first and third callbacks share the unpaid ending; the middle one is the reward.
    ads->ShowRewarded(
        unpaid,
        [self] {
            if (BonusItemPanel* panel = self.Get()) panel->GetReward();
        },
        unpaid);
}

void BonusItemPanel::GetReward() {
    if (bonusItemType == BonusItemType::Money)
        Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::ArcadeMoney, {1.0f, 1.0f},
                                                 MoneyFlyingIcons, static_cast<int>(data.amount));
    Game::EventManager::OnActivateBonus(bonusItemType, data);
    // A duration of 0 marks a bonus without an end, such as a one-time payment; it gets no timer
    // and no DeactivateBonus.
    if (data.duration != 0.0f) {
        const BonusItemType type = bonusItemType;
        // Drops finished timers so the list does not grow with each reward.
        _endTimers.erase(std::remove_if(_endTimers.begin(), _endTimers.end(),
                                        [](const Engine::Tween& t) { return !t.IsActive(); }),
                         _endTimers.end());
        // Each reward has its own timer, and overlapping bonuses of one kind raise DeactivateBonus
        // once per end. The kind is captured by value, so the callback does not read the panel.
        _endTimers.push_back(Engine::DOVirtual::DelayedCall(
            data.duration, [type] { Game::EventManager::OnDeactivateBonus(type); }, this, true));
    }
    GetWorld().Get<Engine::Analytics>().DesignEvent(std::string(RewardedEventPrefix) +
                                                    std::string(Game::ToString(bonusItemType)));
    DeactivatePanel();
}

std::vector<float> BonusItemPanel::ActiveSecondsLeft() const {
    std::vector<float> left;
    // Two 300-second timers that have run for 100 and 280 seconds give {20, 200} after sorting.
    for (const Engine::Tween& t : _endTimers)
        if (t.IsActive()) left.push_back(std::max(0.0f, t.Duration() - t.Elapsed()));
    std::sort(left.begin(), left.end());
    return left;
}

void BonusItemPanel::Refuse() {
    // Two buttons lead here; a press after the panel has closed must not raise the events again.
    if (!IsShown()) return;
    DeactivatePanel();
    bonusRefused.Raise(bonusItemType);
    offerEnded.Raise(bonusItemType);
}

// Leaves out bonusRefused, because the player did not decline.
void BonusItemPanel::EndUnpaid() {
    DeactivatePanel();
    offerEnded.Raise(bonusItemType);
}

void BonusItemPanel::DeactivatePanel() {
    if (Engine::UI::CanvasGroup* group = GetCanvasGroup()) {
        group->alpha = 0.0f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    HidePanel(false);
}

}  // namespace ArcadeIdle::Scripts::BonusItems
