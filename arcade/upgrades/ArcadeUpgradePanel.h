#pragma once
// The typed upgrade panel: one row per displayed UpgradeType, sold for arcade money or, when the balance
// falls short and a rewarded ad is ready, for an ad (the row shows the ad badge 0.5 s after it became
// unaffordable). A row's button raises UpgradeClicked; ArcadeUpgrade buys. The panel opens when an
// upgrade area asks for it (bus UpgradePanelRequested: the factory's upgrade desk) and closes with its
// close button. Its rows are made the first time it opens with the factory's typed upgrades in place (the
// HUD exists before the first visit), and while it is shown they follow the balance.
//
// UpgradeArea is the pad that asks: standing on it for its lead time raises UpgradePanelRequested.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace ArcadeIdle::Data {
struct ArcadeUpgradeDataContainer;
}

namespace ArcadeIdle::Scripts {
class ActivationArea;
}

namespace ArcadeIdle::Scripts::Upgrade {

class ArcadeUpgradePanelItem : public Engine::Component {
public:
    /// The analytics design event of a rewarded purchase; every purchase also reports "ArcadeUpgrade:" +
    /// the type's name.
    static constexpr const char* RewardedEvent = "Rewarded:ArcadeUpgrade";
    /// Seconds an unaffordable row stays off before it offers the rewarded ad.
    static constexpr float RewardedOfferDelay = 0.5f;

    Engine::Ref<Engine::UI::Text> infoText;
    Engine::Ref<Engine::UI::Text> priceText;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Button> button;
    /// The rewarded-ad badge, shown instead of the price while an ad pays.
    Engine::Ref<Engine::GameObject> RWIcon;
    /// The "bought" flash, shown and faded out after each purchase.
    Engine::Ref<Engine::GameObject> upgradeAnimator;

    /// Shows `container` (the typed upgrade `type`) and wires the button.
    void Init(Data::ArcadeUpgradeDataContainer* container, UpgradeType type);
    /// "MAX" and off at the maximum; otherwise on exactly when the balance covers the price.
    void CheckPrice();
    /// On when `affordable`; when not (below the maximum, with a rewarded ad ready) the ad badge
    /// replaces the price RewardedOfferDelay seconds later and the button comes on.
    void SetEnabled(bool affordable);
    /// The button: buys with money, or asks for the rewarded ad when the badge shows.
    void Upgrade();
    /// Raises UpgradeClicked (paid by the ad when `isRewarded`), flashes and shows the new price.
    void FinishReward(bool isRewarded);
    /// Like CheckPrice with the gold balance (not used in the factory).
    void CheckRW();
    /// Follows the balance (while the panel is shown).
    void Listen(bool on);

    /// True while the ad badge shows.
    bool OffersRewarded() const;
    UpgradeType Type() const { return _upgradeType; }
    const Data::ArcadeUpgradeDataContainer* Container() const { return _data; }

    void OnEnable() override;

private:
    void ShowPrice();

    Data::ArcadeUpgradeDataContainer* _data = nullptr;
    UpgradeType _upgradeType = UpgradeType::PlayerSpeed;
    Engine::Tween _rewardedOffer;
    Engine::Tween _flash;
    // The currency subscriptions while listening (0: none).
    uint64_t _spent = 0, _earned = 0, _changed = 0;
    bool _wired = false;
};

class ArcadeUpgradePanel : public ::UI::UIPanel {
public:
    /// Makes one row under the given parent (the row template).
    using RowFactory = std::function<ArcadeUpgradePanelItem*(Engine::Transform& parent)>;

    /// Holds the panel's buttons.
    Engine::Ref<Engine::Transform> buttonParent;
    /// The rows shown, in order.
    std::vector<UpgradeType> displayedUpgradeItems;
    /// The row template.
    RowFactory arcadeUpgradePanelItem;
    /// The container of the rows.
    Engine::Ref<Engine::Transform> itemParent;
    /// Hides the panel.
    Engine::Ref<Engine::UI::Button> close;

    /// Makes the rows from the live typed upgrades (once).
    void InitPanel();
    /// The rows made.
    const std::vector<Engine::Ref<ArcadeUpgradePanelItem>>& Rows() const { return _arcadeUpgradePanelItems; }

    void Awake() override;
    void OnDestroy() override;
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;

private:
    void OnUpgradePanelRequested(Game::UpgradePanelType type);
    std::vector<Engine::Ref<ArcadeUpgradePanelItem>> _arcadeUpgradePanelItems;
};

/// A pad that opens the typed upgrade panel (bus UpgradePanelRequested) once the player has stood on it
/// for its lead time.
class UpgradeArea : public Engine::Component {
public:
    Engine::Ref<ActivationArea> activationArea;
    /// The panel asked for.
    Game::UpgradePanelType upgradePanelType = Game::UpgradePanelType::Player;

    void Awake() override;

private:
    void OnAreaActivated();
};

}  // namespace ArcadeIdle::Scripts::Upgrade
