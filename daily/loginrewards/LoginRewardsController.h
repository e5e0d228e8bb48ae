#pragma once
// The login reward panel: a row of numbered days, each with its reward, claimed one at a time in order.
// The first day is claimable at once; each later day becomes claimable `hoursBetweenLoginRewards` after
// the previous claim, and a missed day simply waits. Once every day is claimed the panel says so for
// good and pays nothing more. The menu button that opens the panel shows "Ready" or the time left.
//
// The status (ready, waiting, all claimed) is checked when the controller is created and on every tick
// of the main menu (once a second while the menu runs), so it only moves while the menu is up. Times are
// measured between local date-times read through `clock`, so a device clock set forward makes the next
// reward ready sooner.
//
// Bus: raises LoginRewardWhen (hours, minutes, seconds from now) for the reminder notification: once
// on the first frame, aimed 24 hours after the last claim (its parts are negative when that is past),
// and (24, 0, 0) after every claim. Pays through GameCurrencyEarned; an ad-skip reward adds that many
// tickets to "AdSkipTicketsHeld" instead. Logs "DailyLoginRewardClaimedDay" + the new day count.

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "daily/loginrewards/LoginRewardsData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/DateTime.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace UI {
class MainMenu;
}

namespace Daily {

class LoginRewardItem;

class LoginRewardsController : public UI::UIPanel {
public:
    /// The viewport point the paid icons fly from (the screen's centre).
    static constexpr float IconOriginX = 0.5f;
    static constexpr float IconOriginY = 0.5f;  ///< see IconOriginX
    /// Bounds of the number of flying icons (a third of the amount).
    static constexpr int MinIcons = 5;
    static constexpr int MaxIcons = 30;  ///< see MinIcons
    /// Seconds from a claim to the reminder notification.
    static constexpr int ReminderSeconds = 24 * 3600;
    /// The analytics event of a claim; the new day count follows.
    static constexpr const char* ClaimEventPrefix = "DailyLoginRewardClaimedDay";
    /// The tint of a claimed tile's face and icon.
    static constexpr float ClaimedShade = 0.8f;

    /// The current local date and time for this feature; empty reads the system clock. Tests and the
    /// `loginrewards skip` console command set it. Reset when the World ends.
    static std::function<Game::DateTime()> clock;
    /// `clock`'s reading.
    static Game::DateTime Now();

    /// The main menu whose once-a-second tick runs the status check.
    Engine::Ref<UI::MainMenu> mainMenu;
    /// The reward table.
    LoginRewardsData loginRewardsData;
    /// The menu button that opens the panel.
    Engine::Ref<Engine::UI::Button> loginRewardsButton;
    /// Hides the panel.
    Engine::Ref<Engine::UI::Button> closeButton;
    /// Claims the next day; shown only while a day is ready.
    Engine::Ref<Engine::UI::Button> claimButton;
    /// The status text on the menu button: "Ready", the time left, or empty once all are claimed.
    Engine::Ref<Engine::UI::Text> loginRewardsButtonText;
    /// The tile copied for every day (kept outside `contentParent`).
    Engine::Ref<LoginRewardItem> loginRewardItem;
    /// The tiles' container; everything under it is replaced when the tiles are built.
    Engine::Ref<Engine::GameObject> contentParent;
    /// Shown once every day has been claimed.
    Engine::Ref<Engine::UI::Text> allRewardsClaimedText;
    /// The time left until the next day can be claimed.
    Engine::Ref<Engine::UI::Text> timeRemainingText;
    /// The frame of the timer.
    Engine::Ref<Engine::GameObject> timeRemainingRect;
    /// The next day can be claimed now.
    bool isRewardReady = false;
    /// Every day has been claimed.
    bool claimedAllRewards = false;
    /// The current tiles, day 1 first.
    std::vector<Engine::Ref<LoginRewardItem>> rewardItems;
    /// The panel's card, which pops in each time the panel shows (may be empty).
    Engine::Ref<Engine::GameObject> card;

    /// Claims the next day: pays it, stores the claim, logs it, checks the status and announces the
    /// next reminder. Does nothing unless a reward is ready.
    void ClaimReward();
    /// Whether the next day can be claimed now.
    bool IsRewardClaimable() const { return isRewardReady; }
    /// Brings the panel's state, the timer and the menu button text up to date.
    void CheckStatus();
    /// Replaces the tiles with one per day, filled from the table and the days claimed.
    void BuildTiles();
    /// Seconds since the last claim, by `clock`.
    double SecondsSinceLastClaim() const;

    /// The number of icons a reward of `amount` flies: amount / 3, within MinIcons..MaxIcons.
    static int IconCount(int amount);
    /// The (hours, minutes, seconds) of a reminder `seconds` from now, each cut toward zero.
    static glm::vec3 ReminderParts(double seconds);

    /// Checks the status, builds the tiles, binds the buttons, hides the panel and follows the menu's tick.
    void Awake() override;
    /// Shows the panel with a fresh status; the card pops in.
    void OnShowPanel() override;

    /// A day's amount as its tile shows it: gold "$150", gems "5", ad-skip tickets "x2".
    static std::string AmountText(const LoginReward& reward);

private:
    void FillTile(LoginRewardItem& item, int index, int day);
    void AnnounceReminder();
    void Pay(const LoginReward& reward);

    Engine::Tween _announce;
    Engine::Tween _popIn;
};

}  // namespace Daily
