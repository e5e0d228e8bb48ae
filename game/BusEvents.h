#pragma once
// The one list of the bus's events, in declaration order. Each entry names the event, then the type
// and the name of each argument, through the macro for its argument count:
//   E0(Name)   E1(Name, T1, a1)   E2(Name, T1, a1, T2, a2)   ...   E4(...)
// EventManager.h declares an Engine::Event and a raise method On<Name> per entry; EventManager.cpp
// defines both, resets the events when the World ends and records every raise in the EventLog, all
// from this list. A new event is one entry here (and an Arg overload in EventManager.cpp when its
// argument type is new to the log).

// clang-format off
#define MM_BUS_EVENTS(E0, E1, E2, E3, E4) \
    /* The point boards finished showing their points. */ \
    E0(PointsFinished) \
    /* A runner level ended (isSuccessful), after its finish delay. */ \
    E1(GameplayFinished, bool, isSuccessful) \
    /* A runner level started. */ \
    E0(GameplayStarted) \
    /* The game state changed (oldGameState, newGameState). */ \
    E2(GameStateChanged, GameState, oldGameState, GameState, newGameState) \
    /* A state change that plays behind the fade (newGameState, onFinishedCallback). */ \
    /* The handler must call onFinishedCallback exactly once, when the screen is covered. */ \
    E2(GameStateFaded, GameState, newGameState, EventManager::FadeCallback, onFinishedCallback) \
    /* A reward was paid (currencyType, viewportPosition of the flying icons, count of icons, amount). */ \
    E4(GameCurrencyEarned, CurrencyType, currencyType, glm::vec2, viewportPosition, int, count, int, amount) \
    /* A price was paid (currencyType, count: the value spent). */ \
    E2(GameCurrencySpent, CurrencyType, currencyType, double, count) \
    /* A currency amount changed. */ \
    E0(GameCurrencyChanged) \
    /* Hours, minutes and seconds until the next free spin. */ \
    E1(FreeSpinReadyWhen, glm::vec3, freeSpinTime) \
    /* Hours, minutes and seconds until the next login reward. */ \
    E1(LoginRewardWhen, glm::vec3, freeSpinTime) \
    /* The mask's value changed (totalPoint). */ \
    E1(MaskPointChanged, float, totalPoint) \
    /* The dress selection finished. */ \
    E0(DressSelectionFinished) \
    /* A dress was chosen (partIndex, dressIndex). */ \
    E2(DressSelected, int, partIndex, int, dressIndex) \
    /* The points of a points level were summed (point). */ \
    E1(PointEarned, int, point) \
    /* The mask was put in place at the end of a points level. */ \
    E0(MaskPutted) \
    /* A finish customer reached the offer spot (isLastCustomer: that customer). */ \
    E1(CustomerMovedToOfferPosition, Engine::Ref<FinishCustomerController>, isLastCustomer) \
    /* The player accepted or declined an offer (accept, offer). */ \
    E2(OfferActionTaken, bool, accept, float, offer) \
    /* The runner reached the end of the road. */ \
    E0(RoadFinished) \
    /* The arcade upgrade panel became available. */ \
    E0(ArcadeUpgradePanelUnlocked) \
    /* An arcade unlock wants its particles (itemPosition, scale). */ \
    E2(UnlockParticleNeed, glm::vec3, itemPosition, float, scale) \
    /* A typed arcade upgrade has a level (upgradeType, upgradeLevel). */ \
    E2(ArcadeUpgraded, EventManager::UpgradeType, upgradeType, int, upgradeLevel) \
    /* An upgrade area asks for its panel (upgradePanelType). */ \
    E1(UpgradePanelRequested, UpgradePanelType, upgradePanelType) \
    /* An upgrade button was used (upgradeType, isRewarded). */ \
    E2(UpgradeClicked, EventManager::UpgradeType, upgradeType, bool, isRewarded) \
    /* The mask's start value is known (obj). */ \
    E1(StartMaskPointChanged, float, obj) \
    /* The arcade scene is loaded or reactivated. */ \
    E0(ArcadeLoaded) \
    /* The skin selection scene is loaded. */ \
    E0(SkinSelectionLoaded) \
    /* The player lacks gold for an arcade unlock. */ \
    E0(PlayerNeedGold) \
    /* The player lacks gold for an arcade upgrade. */ \
    E0(PlayerNeedGoldForUpgrade) \
    /* The arcade camera zoom changed (zoomState). */ \
    E1(ArcadeZoomStateChanged, int, zoomState) \
    /* A grouped arcade upgrade became available (arcadeUpgradeData, never null). */ \
    E1(ArcadeUpgradeUnlocked, const EventManager::ArcadeUpgradeData*, arcadeUpgradeData) \
    /* An arcade bonus starts (bonusItemType, data). */ \
    E2(ActivateBonus, BonusItemType, bonusItemType, const BonusItemDataContainer&, data) \
    /* An arcade bonus ran out (bonusItemType). */ \
    E1(DeactivateBonus, BonusItemType, bonusItemType) \
    /* The arcade player's skin changed. */ \
    E0(PlayerSkinChanged) \
    /* The skin selection ended. */ \
    E0(PlayerSkinSelectionEnded) \
    /* The double-fire reward was paid. */ \
    E0(DoubleFireRewardGiven) \
    /* The golden-fire reward was paid. */ \
    E0(GoldenFireRewardGiven) \
    /* A skin's saved data changed (name: the skin's display name). */ \
    E1(PlayerSkinDataUpdated, const std::string&, name) \
    /* The looks of a renovation item are offered (item). */ \
    E1(ItemDisplayed, const RenovationItemLevel&, item) \
    /* A renovation look was taken (item). */ \
    E1(ItemSold, const RenovationItemOption&, item) \
    /* A renovation look is previewed (item). */ \
    E1(ItemShown, const RenovationItemOption&, item)
// clang-format on
