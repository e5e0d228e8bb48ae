/*
 * Runs the daily claim sequence from two stored values, the number of days claimed and the time of
 * the last claim, and draws the panel from them. CheckStatus is the hub: it turns those values and
 * the clock into one of three states (all claimed, ready, waiting) and rebuilds the tiles on
 * certain changes of state, not on each call. Awake, opening the panel, the menu's tick and a
 * claim all lead to it. ClaimReward relies on the isRewardReady flag left by the last check,
 * stores the claim, then checks again to move the panel on. The reward table must be filled before
 * Awake, which reads it at once.
 */
#include "daily/loginrewards/LoginRewardsController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/AdSkipTickets.h"
#include "daily/loginrewards/LoginRewardIcons.h"
#include "daily/loginrewards/LoginRewardItem.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/services/Analytics.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"
#include "meta/BigNumberConverter.h"
#include "meta/RewardAmountText.h"
#include "meta/TimeFormatter.h"
#include "ui/menus/MainMenu.h"

namespace Daily {
MM_JSON_VIA_REFLECTION(LoginRewardsData)
}  // namespace Daily

MM_REFLECT(Daily::LoginRewardsController, "LoginRewardsController") {
    using T = Daily::LoginRewardsController;
    type.Base<UI::UIPanel>()
        .Field("mainMenu", &T::mainMenu)
        .Field("loginRewardsData", &T::loginRewardsData)
        .Field("loginRewardsButton", &T::loginRewardsButton)
        .Field("closeButton", &T::closeButton)
        .Field("claimButton", &T::claimButton)
        .Field("loginRewardsButtonText", &T::loginRewardsButtonText)
        .Field("loginRewardItem", &T::loginRewardItem)
        .Field("contentParent", &T::contentParent)
        .Field("allRewardsClaimedText", &T::allRewardsClaimedText)
        .Field("timeRemainingText", &T::timeRemainingText)
        .Field("timeRemainingRect", &T::timeRemainingRect)
        .Field("isRewardReady", &T::isRewardReady)
        .Field("claimedAllRewards", &T::claimedAllRewards)
        .Field("rewardItems", &T::rewardItems)
        .Field("card", &T::card);
}

namespace Daily {

std::function<Game::DateTime()> LoginRewardsController::clock;
MM_STATIC_RESET(LoginRewardsController::clock);

namespace {

using Game::PlayerPrefKeys;

void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Takes component references and switches the object that carries the component. A reference to a
// GameObject has to be passed as `.Get()` to reach the overload above, as the callers do for
// timeRemainingRect. Both overloads skip an empty reference, so an unwired part is left out.
template <class C>
void SetShown(const Engine::Ref<C>& component, bool shown) {
    if (C* c = component.Get()) c->gameObject->SetActive(shown);
}

void SetText(const Engine::Ref<Engine::UI::Text>& text, std::string value) {
    if (Engine::UI::Text* t = text.Get()) t->text = std::move(value);
}

// "LoginRewardsDay"; a negative stored count reads as 0.
int ClaimedDays() {
    // ClaimReward uses this count as an index into the reward table, so it must not be below 0.
    return std::max(0, PlayerPrefKeys::GetLoginRewardsDay());
}

}  // namespace

Game::DateTime LoginRewardsController::Now() {
    // The stored claim time and the elapsed time both come through here, so a replaced clock
    // shifts them together.
    return clock ? clock() : Game::Dates::Now();
}

double LoginRewardsController::SecondsSinceLastClaim() const {
    // Read once, so that the fallback and the difference below use the same instant.
    const Game::DateTime now = Now();
    // A new player's last claim reads as three days ago (stored at that first read).
    const Game::DateTime fallback = now - std::chrono::duration_cast<Game::Ticks>(
                                              std::chrono::hours(24 * PlayerPrefKeys::Defaults::DateDaysAgo));
    const Game::DateTime last =
        PlayerPrefKeys::GetTicksDate(PlayerPrefKeys::Keys::LastLoginRewardClaimDate, fallback, true);
    return Game::Dates::SecondsBetween(last, now);
}

int LoginRewardsController::IconCount(int amount) {
    // Integer division comes first, then the bounds: 5 gives 1 and is raised to 5, 60 gives 20,
    // and 150 gives 50 and is cut to 30.
    return std::clamp(amount / 3, MinIcons, MaxIcons);
}

glm::vec3 LoginRewardsController::ReminderParts(double seconds) {
    // fmod keeps the sign of its first argument, so the parts of a past time are all negative or
    // zero: 5400 gives (1, 30, 0) and -5400 gives (-1, -30, 0).
    return {std::trunc(seconds / 3600.0), std::trunc(std::fmod(seconds, 3600.0) / 60.0),
            std::trunc(std::fmod(seconds, 60.0))};
}

void LoginRewardsController::Awake() {
    CheckStatus();
    // Needed even after CheckStatus: a panel that starts out waiting finds isRewardReady already
    // false, sees no change and builds no tiles.
    BuildTiles();
    if (Engine::UI::Button* b = loginRewardsButton.Get()) b->onClick.Subscribe([this] { ShowPanel(); }, this);
    if (Engine::UI::Button* b = closeButton.Get()) b->onClick.Subscribe([this] { HidePanel(false); }, this);
    if (Engine::UI::Button* b = claimButton.Get())
        b->onClick.Subscribe(this, &LoginRewardsController::ClaimReward);
    // On the first frame, so that listeners built after this panel (the notifications) hear it.
    _announce = Engine::DOVirtual::DelayedCall(
        0.0f, [this] { AnnounceReminder(); }, this);
    HidePanel(false);
    if (UI::MainMenu* menu = mainMenu.Get())
        menu->onMainMenuUpdatePerSecond.Subscribe(this, &LoginRewardsController::CheckStatus);
    else
        Engine::Log::Error("LoginRewardsController on '", gameObject->Path(),
                           "': no main menu; the status is checked only when the panel opens");
}

void LoginRewardsController::OnShowPanel() {
    UIPanel::OnShowPanel();
    // The menu's tick may not have run lately, so the state is refreshed before the player sees
    // it.
    CheckStatus();
    if (Engine::GameObject* c = card.Get()) {
        // A pop still running from an earlier opening would compete with the new one for the
        // card's scale.
        _popIn.Kill();
        c->transform->SetLocalScale(glm::vec3(0.85f));
        _popIn = Engine::DOScale(c->transform, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack);
    }
}

void LoginRewardsController::CheckStatus() {
    const int count = static_cast<int>(loginRewardsData.loginRewards.size());
    const int day = ClaimedDays();
    const double elapsed = SecondsSinceLastClaim();

    // Tested before the wait because an empty table also ends here (0 >= 0); the `day == 0` test
    // below would otherwise call it ready. A table shortened below the stored count counts as
    // finished too.
    if (day >= count) {
        // The last claim leaves the tiles as they were while it was ready: show it claimed.
        if (!claimedAllRewards) BuildTiles();
        isRewardReady = false;
        claimedAllRewards = true;
        SetText(loginRewardsButtonText, "");
        SetShown(timeRemainingRect.Get(), false);
        SetShown(claimButton, false);
        SetShown(allRewardsClaimedText, true);
        return;
    }
    claimedAllRewards = false;
    const double wait = static_cast<double>(loginRewardsData.hoursBetweenLoginRewards) * 3600.0;
    // The first day ignores the clock. For later days the comparison is strict: with a 20 hour
    // wait, exactly 72000 seconds elapsed still counts as waiting, with 0 left.
    if (elapsed > wait || day == 0) {
        // The flag still holds the previous state here, so it must be set after this test.
        // Rebuilding on every tick would replace all tiles each second and restart the glow.
        if (!isRewardReady) BuildTiles();
        isRewardReady = true;
        SetText(loginRewardsButtonText, GetWorld().Get<Engine::Localization>().Text("Ready"));
        SetShown(timeRemainingRect.Get(), false);
        SetShown(claimButton, true);
    } else {
        const double left = std::trunc(wait - elapsed);
        const std::string text = Tools::TimeFormatter::FormatTime(left);
        SetText(timeRemainingText, text);
        SetText(loginRewardsButtonText, text);
        // This is how a claim reaches the tiles: the flag is still true from before the claim, so
        // they are rebuilt once with the new day marked.
        if (isRewardReady) BuildTiles();
        isRewardReady = false;
        SetShown(timeRemainingRect.Get(), true);
        SetShown(claimButton, false);
    }
    SetShown(allRewardsClaimedText, false);
}

void LoginRewardsController::BuildTiles() {
    Engine::GameObject* parent = contentParent.Get();
    LoginRewardItem* tile = loginRewardItem.Get();
    if (!parent || !tile) {
        Engine::Log::Error("LoginRewardsController on '", gameObject->Path(),
                           "': no tile template or tile container; no tiles are shown");
        return;
    }
    // Hidden at once so that the layout and lookups see only the new tiles; gone at the end of the frame.
    for (const auto& child : parent->transform->Children()) {
        child->SetActive(false);
        GetWorld().Destroy(child.get());
    }
    // The old entries refer to tiles that are about to be destroyed.
    rewardItems.clear();
    const int day = ClaimedDays();
    for (int i = 0; i < static_cast<int>(loginRewardsData.loginRewards.size()); ++i) {
        Engine::InstantiateOptions options;
        options.parent = parent->transform;
        Engine::GameObject* copy = Engine::Instantiate(*tile->gameObject, options);
        if (!copy) continue;
        copy->SetName("Day" + std::to_string(i + 1));
        // The template is inactive, and its copy has to be switched on to be seen.
        copy->SetActive(true);
        auto* item = copy->GetComponent<LoginRewardItem>();
        if (!item) continue;
        rewardItems.emplace_back(item);
        FillTile(*item, i, day);
    }
}

std::string LoginRewardsController::AmountText(const LoginReward& reward) {
    if (reward.rewardType == LoginReward::RewardType::AdSkip)
        return TavlinSDK::TicketCountText(reward.rewardAmount);
    return Tools::RewardAmountText(reward.rewardAmount);
}

void LoginRewardsController::FillTile(LoginRewardItem& item, int index, int day) {
    const LoginReward& reward = loginRewardsData.loginRewards[static_cast<size_t>(index)];
    // With 2 days claimed, indices 0 and 1 are shaded and marked, index 2 glows and the rest are
    // plain. The glow marks the next day even while it is still waiting; once all days are claimed
    // no index matches.
    const bool claimed = index < day;
    const glm::vec4 tint =
        claimed ? glm::vec4(ClaimedShade, ClaimedShade, ClaimedShade, 1.0f) : glm::vec4(1.0f);
    SetText(item.dayText, std::to_string(index + 1));
    SetText(item.amountText, AmountText(reward));
    if (Engine::UI::Image* icon = item.iconImage.Get())
        ApplyRewardIcon(*icon, reward.rewardSprite, reward.rewardType, tint);
    SetShown(item.claimedIconImage, claimed);
    Engine::GameObject* glow = item.nextRewardGlow.Get();
    SetShown(glow, index == day);
    if (glow && index == day) {
        glow->transform->SetLocalScale(glm::vec3(1.0f));
        Engine::DOScale(glow->transform, 1.06f, 0.6f)
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    const LoginRewardItem* tile = loginRewardItem.Get();
    if (Engine::UI::Image* background = item.backgroundImage.Get()) {
        // Starts from the template's colour, so filling the same tile twice would still give a
        // shade of 0.8 and not 0.64. The tile's own colour serves only when the template has no
        // background.
        const Engine::UI::Image* face = tile ? tile->backgroundImage.Get() : nullptr;
        background->color = (face ? face->color : background->color) * tint;
    }
}

void LoginRewardsController::ClaimReward() {
    const int day = ClaimedDays();
    // After a successful claim CheckStatus normally clears the flag, so a second tap in a row does
    // nothing. The day test keeps the table access below in range.
    if (!isRewardReady || day >= static_cast<int>(loginRewardsData.loginRewards.size())) return;
    {
        // The claim and its amount are stored together: a kill at any instant keeps both or neither.
        Game::StoreTransaction claim;
        // `day` is the count before the claim, which is also the index of the day being paid: with
        // 2 days claimed, entry 2 (day 3) is paid and 3 is stored.
        Pay(loginRewardsData.loginRewards[static_cast<size_t>(day)]);
        PlayerPrefKeys::SetTicksDate(PlayerPrefKeys::Keys::LastLoginRewardClaimDate, Now());
        PlayerPrefKeys::SetLoginRewardsDay(day + 1);
        claim.Commit();
    }
    GetWorld().Get<Engine::Analytics>().DesignEvent(ClaimEventPrefix + std::to_string(day + 1));
    // Has to follow the commit, since it reads the day count and claim time back from the store.
    CheckStatus();
    Game::EventManager::OnLoginRewardWhen(ReminderParts(ReminderSeconds));
}

// Gold and gems are only announced here, and listeners of the event do the adding; tickets are
// written to the store directly. A type outside the enumeration matches no case and pays nothing.
void LoginRewardsController::Pay(const LoginReward& reward) {
    const glm::vec2 origin{IconOriginX, IconOriginY};
    switch (reward.rewardType) {
        case LoginReward::RewardType::Gold:
            Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, origin,
                                                     IconCount(reward.rewardAmount), reward.rewardAmount);
            break;
        case LoginReward::RewardType::Gem:
            Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gem, origin,
                                                     IconCount(reward.rewardAmount), reward.rewardAmount);
            break;
        case LoginReward::RewardType::AdSkip:
            PlayerPrefKeys::SetAdSkipTicketsHeld(
                PlayerPrefKeys::AddClamped(PlayerPrefKeys::GetAdSkipTicketsHeld(), reward.rewardAmount));
            break;
    }
}

void LoginRewardsController::AnnounceReminder() {
    // A claim 5 hours ago leaves 86400 - 18000 = 68400 seconds, announced as (19, 0, 0). A new
    // player, whose last claim reads as three days ago, gets (-48, 0, 0).
    Game::EventManager::OnLoginRewardWhen(ReminderParts(ReminderSeconds - SecondsSinceLastClaim()));
}

}  // namespace Daily
