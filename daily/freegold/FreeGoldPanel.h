#pragma once
// The free-money offer of the arcade: when the player lacks arcade money it asks (through
// `arcadeMoneyOfferNeeded`) for the offer to be shown, at most once per RequestCooldown seconds of real
// time; claiming it plays a rewarded ad and pays `reward` arcade money. From a level counter above
// HighLevel the reward is HighLevelReward (checked on every return to the menu).
//
// A PlayerNeedGold shortfall asks after NeedGoldDelay seconds; a PlayerNeedGoldForUpgrade shortfall asks
// on every second one, UpgradeShortfallDelay seconds after it. All delays are real time and held in
// memory only. The panel hides itself when a rewarded ad cannot be shown or closes unpaid, and on any
// change of game state.
//
// The offer pays the currency that ran short where it was asked for: arcade money in the arcade, gold
// elsewhere (a runner upgrade or a renovation look the player could not afford in the menu).

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Daily {

class FreeGoldPanel : public ::UI::UIPanel {
public:
    /// Real seconds between PlayerNeedGold and the request.
    static constexpr float NeedGoldDelay = 0.5f;
    /// Real seconds between every second PlayerNeedGoldForUpgrade and the request.
    static constexpr float UpgradeShortfallDelay = 1.0f;
    /// Real seconds after a request during which further requests do nothing.
    static constexpr float RequestCooldown = 40.0f;
    /// Above this level counter the reward is HighLevelReward.
    static constexpr int HighLevel = 42;
    /// The reward from above HighLevel on.
    static constexpr int HighLevelReward = 2000;
    /// At most this many icons fly for a claim.
    static constexpr int MaxFlyingIcons = 60;
    /// The analytics design event of a claim.
    static constexpr const char* RewardedEventName = "Rewarded:GoldPanel";

    /// Raised by a request: something should offer the player free arcade money.
    static Engine::Event<> arcadeMoneyOfferNeeded;
    /// Plays the rewarded ad for the reward.
    Engine::Ref<Engine::UI::Button> freeGoldButton;
    /// Hides the panel.
    Engine::Ref<Engine::UI::Button> noThanksButton;
    /// The hide button's label.
    Engine::Ref<Engine::UI::Text> noThanksButtonText;
    /// Shows `reward`.
    Engine::Ref<Engine::UI::Text> rewardText;
    /// The rewarded-ad mark on the claim button.
    Engine::Ref<Engine::GameObject> RWSpace;
    /// The line telling the player the money ran short.
    Engine::Ref<Engine::GameObject> notEnoughMoney;
    /// The amount a claim pays.
    int reward = 0;
    /// The currency a claim pays, chosen by the last request (ArcadeMoney in the arcade, else Gold).
    Game::CurrencyType offerCurrency = Game::CurrencyType::ArcadeMoney;
    /// Upgrade shortfalls counted towards the next request.
    int upgradeCount = 0;
    /// False during the cooldown after a request.
    bool canRequested = true;

    /// Subscribes to the shortfalls and state changes, binds the buttons, shows the reward, hides the panel.
    void Awake() override;
    /// Raises arcadeMoneyOfferNeeded unless a request was made within RequestCooldown seconds; picks
    /// offerCurrency by the current game state.
    void RequestOffer();
    /// Asks for a rewarded ad; when it pays, the reward is paid and the panel hides.
    void ClaimReward();
    /// Writes `reward` into rewardText.
    void ShowReward();

private:
    void OnPlayerNeedGold();
    void OnPlayerNeedGoldForUpgrade();
    void OnGameStateChanged(Game::GameState oldGameState, Game::GameState newGameState);
    void PayReward();
};

}  // namespace Daily
