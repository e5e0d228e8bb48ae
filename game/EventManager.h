#pragma once
// The game's event bus: one static multicast event per notification, each with a fixed argument list
// and a raise method named On + the event's name.
//
// Delivery is synchronous on the raiser's thread, in subscription order; a raise with no handler does
// nothing. A raise walks the handler list as it was when the raise began, so a handler subscribed
// during a raise runs from the next raise on and one unsubscribed during a raise still runs in it.
// Subscribing the same handler twice makes it run twice; unsubscribing removes its last occurrence.
// Handlers bound to a component are skipped once that component is destroyed.
//
// Every raise is also recorded (name, arguments, game time) in the World's EventLog.
//
// All events are reset when the World ends.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"

namespace Game {

class EventManager {
public:
    EventManager() = delete;

    using UpgradeType = ArcadeIdle::Scripts::Upgrade::UpgradeType;
    using ArcadeUpgradeData = ArcadeIdle::Upgrade::Scripts::ArcadeUpgradeData;
    /// The continuation a fade handler calls once the screen is covered.
    using FadeCallback = std::function<void()>;

    // ---------------------------------------------------------------- events, in declaration order

    /// The point boards finished showing their points.
    static Engine::Event<> PointsFinished;
    /// A runner level ended (isSuccessful), after its finish delay.
    static Engine::Event<bool> GameplayFinished;
    /// A runner level started.
    static Engine::Event<> GameplayStarted;
    /// The game state changed (oldGameState, newGameState).
    static Engine::Event<GameState, GameState> GameStateChanged;
    /// A state change that plays behind the fade (newGameState, onFinishedCallback). The handler must
    /// call onFinishedCallback exactly once, when the screen is covered.
    static Engine::Event<GameState, FadeCallback> GameStateFaded;
    /// A reward was paid (currencyType, viewportPosition of the flying icons, count of icons, amount).
    static Engine::Event<CurrencyType, glm::vec2, int, int> GameCurrencyEarned;
    /// A price was paid (currencyType, count: the value spent).
    static Engine::Event<CurrencyType, double> GameCurrencySpent;
    /// A currency amount changed.
    static Engine::Event<> GameCurrencyChanged;
    /// Hours, minutes and seconds until the next free spin.
    static Engine::Event<glm::vec3> FreeSpinReadyWhen;
    /// Hours, minutes and seconds until the next login reward.
    static Engine::Event<glm::vec3> LoginRewardWhen;
    /// The mask's value changed (totalPoint).
    static Engine::Event<float> MaskPointChanged;
    /// The dress selection finished.
    static Engine::Event<> DressSelectionFinished;
    /// A dress was chosen (partIndex, dressIndex).
    static Engine::Event<int, int> DressSelected;
    /// The points of a points level were summed (point).
    static Engine::Event<int> PointEarned;
    /// The mask was put in place at the end of a points level.
    static Engine::Event<> MaskPutted;
    /// A finish customer reached the offer spot (isLastCustomer: that customer).
    static Engine::Event<Engine::Ref<FinishCustomerController>> CustomerMovedToOfferPosition;
    /// The player accepted or declined an offer (accept, offer).
    static Engine::Event<bool, float> OfferActionTaken;
    /// The runner reached the end of the road.
    static Engine::Event<> RoadFinished;
    /// The arcade upgrade panel became available.
    static Engine::Event<> ArcadeUpgradePanelUnlocked;
    /// An arcade unlock wants its particles (itemPosition, scale).
    static Engine::Event<glm::vec3, float> UnlockParticleNeed;
    /// A typed arcade upgrade has a level (upgradeType, upgradeLevel).
    static Engine::Event<UpgradeType, int> ArcadeUpgraded;
    /// An upgrade area asks for its panel (upgradePanelType).
    static Engine::Event<UpgradePanelType> UpgradePanelRequested;
    /// An upgrade button was used (upgradeType, isRewarded).
    static Engine::Event<UpgradeType, bool> UpgradeClicked;
    /// The mask's start value is known (obj).
    static Engine::Event<float> StartMaskPointChanged;
    /// The arcade scene is loaded or reactivated.
    static Engine::Event<> ArcadeLoaded;
    /// The skin selection scene is loaded.
    static Engine::Event<> SkinSelectionLoaded;
    /// The player lacks gold for an arcade unlock.
    static Engine::Event<> PlayerNeedGold;
    /// The player lacks gold for an arcade upgrade.
    static Engine::Event<> PlayerNeedGoldForUpgrade;
    /// The arcade camera zoom changed (zoomState).
    static Engine::Event<int> ArcadeZoomStateChanged;
    /// A grouped arcade upgrade became available (arcadeUpgradeData, never null).
    static Engine::Event<const ArcadeUpgradeData*> ArcadeUpgradeUnlocked;
    /// An arcade bonus starts (bonusItemType, data).
    static Engine::Event<BonusItemType, const BonusItemDataContainer&> ActivateBonus;
    /// An arcade bonus ran out (bonusItemType).
    static Engine::Event<BonusItemType> DeactivateBonus;
    /// The arcade player's skin changed.
    static Engine::Event<> PlayerSkinChanged;
    /// The skin selection ended.
    static Engine::Event<> PlayerSkinSelectionEnded;
    /// The double-fire reward was paid.
    static Engine::Event<> DoubleFireRewardGiven;
    /// The golden-fire reward was paid.
    static Engine::Event<> GoldenFireRewardGiven;
    /// A skin's saved data changed (name: the skin's display name).
    static Engine::Event<const std::string&> PlayerSkinDataUpdated;
    /// The looks of a renovation item are offered (item).
    static Engine::Event<const RenovationItemLevel&> ItemDisplayed;
    /// A renovation look was taken (item).
    static Engine::Event<const RenovationItemOption&> ItemSold;
    /// A renovation look is previewed (item).
    static Engine::Event<const RenovationItemOption&> ItemShown;

    // ---------------------------------------------------------------- raise methods

    static void OnPointsFinished();
    static void OnGameplayFinished(bool isSuccessful);
    static void OnGameplayStarted();
    static void OnGameStateChanged(GameState oldGameState, GameState newGameState);
    static void OnGameStateFaded(GameState newGameState, FadeCallback onFinishedCallback);
    static void OnGameCurrencyEarned(CurrencyType currencyType, glm::vec2 viewportPosition, int count,
                                     int amount);
    static void OnGameCurrencySpent(CurrencyType currencyType, double count);
    static void OnGameCurrencyChanged();
    static void OnFreeSpinReadyWhen(glm::vec3 freeSpinTime);
    static void OnLoginRewardWhen(glm::vec3 freeSpinTime);
    static void OnMaskPointChanged(float totalPoint);
    static void OnDressSelectionFinished();
    static void OnDressSelected(int partIndex, int dressIndex);
    static void OnPointEarned(int point);
    static void OnMaskPutted();
    static void OnCustomerMovedToOfferPosition(Engine::Ref<FinishCustomerController> isLastCustomer);
    static void OnOfferActionTaken(bool accept, float offer);
    static void OnRoadFinished();
    static void OnArcadeUpgradePanelUnlocked();
    static void OnUnlockParticleNeed(glm::vec3 itemPosition, float scale);
    static void OnArcadeUpgraded(UpgradeType upgradeType, int upgradeLevel);
    static void OnUpgradePanelRequested(UpgradePanelType upgradePanelType);
    static void OnUpgradeClicked(UpgradeType upgradeType, bool isRewarded);
    static void OnStartMaskPointChanged(float obj);
    static void OnArcadeLoaded();
    static void OnSkinSelectionLoaded();
    static void OnPlayerNeedGold();
    static void OnPlayerNeedGoldForUpgrade();
    static void OnArcadeZoomStateChanged(int zoomState);
    static void OnArcadeUpgradeUnlocked(const ArcadeUpgradeData* arcadeUpgradeData);
    static void OnActivateBonus(BonusItemType bonusItemType, const BonusItemDataContainer& data);
    static void OnDeactivateBonus(BonusItemType bonusItemType);
    static void OnPlayerSkinChanged();
    static void OnPlayerSkinSelectionEnded();
    static void OnDoubleFireRewardGiven();
    static void OnGoldenFireRewardGiven();
    static void OnPlayerSkinDataUpdated(const std::string& name);
    static void OnItemDisplayed(const RenovationItemLevel& item);
    static void OnItemSold(const RenovationItemOption& item);
    static void OnItemShown(const RenovationItemOption& item);
};

}  // namespace Game
