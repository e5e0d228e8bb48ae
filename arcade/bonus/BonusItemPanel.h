#pragma once
// The offer panel of one bonus kind: opens when an item of its kind is taken (PanelRequested) and shows
// the bonus's icon, what it gives and for how long. Accepting plays a rewarded ad; the reward starts the
// bonus (ActivateBonus, and DeactivateBonus `duration` real seconds later when the bonus has an end).
// Refusing, an ad that cannot be shown and an ad closed before its end all hide the panel and give
// nothing; the item is gone either way.
//
// The money offer's amount is set when it opens: MoneyBeforeTutorial while the factory tutorial is
// before MoneyTutorialIndex, else MoneyPriceFactor times the sale counter's highest price.

#include <string>
#include <vector>

#include "arcade/BonusItemDataContainer.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace ArcadeIdle::Scripts::BonusItems {

class BonusItemPanel : public ::UI::UIPanel {
public:
    using BonusItemType = Game::BonusItemType;
    using BonusItemDataContainer = Game::BonusItemDataContainer;

    /// The money offer before this tutorial step.
    static constexpr int MoneyTutorialIndex = 18;
    /// The money offer before MoneyTutorialIndex.
    static constexpr int MoneyBeforeTutorial = 200;
    /// From MoneyTutorialIndex on the money offer is this many times the highest sell price.
    static constexpr int MoneyPriceFactor = 5;
    /// Icons that fly into the balance for a money reward.
    static constexpr int MoneyFlyingIcons = 10;
    /// The analytics design event of a reward, followed by the kind's name.
    static constexpr const char* RewardedEventPrefix = "Rewarded:Booster:";

    /// The player declined an offer.
    static Engine::Event<BonusItemType> bonusRefused;
    /// An offer ended without its reward (declined, no ad, ad failed or closed early).
    static Engine::Event<BonusItemType> offerEnded;

    /// The kind it offers.
    BonusItemType bonusItemType = BonusItemType::Glove;
    /// Icon, amount and duration of the bonus (the money amount is set when the offer opens).
    BonusItemDataContainer data;
    /// "<minutes>m".
    Engine::Ref<Engine::UI::Text> durationText;
    /// prefix + amount + the text authored after it.
    Engine::Ref<Engine::UI::Text> detailText;
    /// Put before the amount in detailText.
    std::string prefix;
    Engine::Ref<Engine::UI::Image> icon;
    /// Plays the rewarded ad.
    Engine::Ref<Engine::UI::Button> acceptButton;
    /// Declines the offer.
    Engine::Ref<Engine::UI::Button> refuseButton;
    /// A second way to decline (the pop-up's close button; may be empty).
    Engine::Ref<Engine::UI::Button> closeButton;

    /// Handler of PanelRequested: opens the offer when `type` is its kind.
    void ActivatePanel(BonusItemType type);
    /// Asks for a rewarded ad; its reward runs GetReward, anything else hides the panel.
    void RequestReward();
    /// Pays the bonus and hides the panel.
    void GetReward();
    /// Hides the panel.
    void DeactivatePanel();
    /// The money offer now (see the header comment).
    static int MoneyAmount();
    /// The amount as detailText shows it: × 100 for skates (1.5 reads 150), whole numbers without a
    /// fraction.
    static std::string AmountText(BonusItemType type, float amount);
    /// Real seconds left of each running bonus of this kind, earliest end first.
    std::vector<float> ActiveSecondsLeft() const;

    /// Subscribes, binds the buttons, writes the texts and hides the panel.
    void Awake() override;

private:
    void Refuse();
    void EndUnpaid();
    void ShowDetail(const std::string& amount);

    std::string _detailSuffix;
    std::vector<Engine::Tween> _endTimers;
};

}  // namespace ArcadeIdle::Scripts::BonusItems
