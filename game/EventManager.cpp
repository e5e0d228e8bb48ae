#include "game/EventManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "game/EventLog.h"

namespace Game {

Engine::Event<> EventManager::PointsFinished;
Engine::Event<bool> EventManager::GameplayFinished;
Engine::Event<> EventManager::GameplayStarted;
Engine::Event<GameState, GameState> EventManager::GameStateChanged;
Engine::Event<GameState, EventManager::FadeCallback> EventManager::GameStateFaded;
Engine::Event<CurrencyType, glm::vec2, int, int> EventManager::GameCurrencyEarned;
Engine::Event<CurrencyType, double> EventManager::GameCurrencySpent;
Engine::Event<> EventManager::GameCurrencyChanged;
Engine::Event<glm::vec3> EventManager::FreeSpinReadyWhen;
Engine::Event<glm::vec3> EventManager::LoginRewardWhen;
Engine::Event<float> EventManager::MaskPointChanged;
Engine::Event<> EventManager::DressSelectionFinished;
Engine::Event<int, int> EventManager::DressSelected;
Engine::Event<int> EventManager::PointEarned;
Engine::Event<> EventManager::MaskPutted;
Engine::Event<Engine::Ref<FinishCustomerController>> EventManager::CustomerMovedToOfferPosition;
Engine::Event<bool, float> EventManager::OfferActionTaken;
Engine::Event<> EventManager::RoadFinished;
Engine::Event<> EventManager::ArcadeUpgradePanelUnlocked;
Engine::Event<glm::vec3, float> EventManager::UnlockParticleNeed;
Engine::Event<EventManager::UpgradeType, int> EventManager::ArcadeUpgraded;
Engine::Event<UpgradePanelType> EventManager::UpgradePanelRequested;
Engine::Event<EventManager::UpgradeType, bool> EventManager::UpgradeClicked;
Engine::Event<float> EventManager::StartMaskPointChanged;
Engine::Event<> EventManager::ArcadeLoaded;
Engine::Event<> EventManager::SkinSelectionLoaded;
Engine::Event<> EventManager::PlayerNeedGold;
Engine::Event<> EventManager::PlayerNeedGoldForUpgrade;
Engine::Event<int> EventManager::ArcadeZoomStateChanged;
Engine::Event<const EventManager::ArcadeUpgradeData*> EventManager::ArcadeUpgradeUnlocked;
Engine::Event<BonusItemType, const BonusItemDataContainer&> EventManager::ActivateBonus;
Engine::Event<BonusItemType> EventManager::DeactivateBonus;
Engine::Event<> EventManager::PlayerSkinChanged;
Engine::Event<> EventManager::PlayerSkinSelectionEnded;
Engine::Event<> EventManager::DoubleFireRewardGiven;
Engine::Event<> EventManager::GoldenFireRewardGiven;
Engine::Event<const std::string&> EventManager::PlayerSkinDataUpdated;
Engine::Event<const RenovationItemLevel&> EventManager::ItemDisplayed;
Engine::Event<const RenovationItemOption&> EventManager::ItemSold;
Engine::Event<const RenovationItemOption&> EventManager::ItemShown;

MM_STATIC_RESET(EventManager::PointsFinished);
MM_STATIC_RESET(EventManager::GameplayFinished);
MM_STATIC_RESET(EventManager::GameplayStarted);
MM_STATIC_RESET(EventManager::GameStateChanged);
MM_STATIC_RESET(EventManager::GameStateFaded);
MM_STATIC_RESET(EventManager::GameCurrencyEarned);
MM_STATIC_RESET(EventManager::GameCurrencySpent);
MM_STATIC_RESET(EventManager::GameCurrencyChanged);
MM_STATIC_RESET(EventManager::FreeSpinReadyWhen);
MM_STATIC_RESET(EventManager::LoginRewardWhen);
MM_STATIC_RESET(EventManager::MaskPointChanged);
MM_STATIC_RESET(EventManager::DressSelectionFinished);
MM_STATIC_RESET(EventManager::DressSelected);
MM_STATIC_RESET(EventManager::PointEarned);
MM_STATIC_RESET(EventManager::MaskPutted);
MM_STATIC_RESET(EventManager::CustomerMovedToOfferPosition);
MM_STATIC_RESET(EventManager::OfferActionTaken);
MM_STATIC_RESET(EventManager::RoadFinished);
MM_STATIC_RESET(EventManager::ArcadeUpgradePanelUnlocked);
MM_STATIC_RESET(EventManager::UnlockParticleNeed);
MM_STATIC_RESET(EventManager::ArcadeUpgraded);
MM_STATIC_RESET(EventManager::UpgradePanelRequested);
MM_STATIC_RESET(EventManager::UpgradeClicked);
MM_STATIC_RESET(EventManager::StartMaskPointChanged);
MM_STATIC_RESET(EventManager::ArcadeLoaded);
MM_STATIC_RESET(EventManager::SkinSelectionLoaded);
MM_STATIC_RESET(EventManager::PlayerNeedGold);
MM_STATIC_RESET(EventManager::PlayerNeedGoldForUpgrade);
MM_STATIC_RESET(EventManager::ArcadeZoomStateChanged);
MM_STATIC_RESET(EventManager::ArcadeUpgradeUnlocked);
MM_STATIC_RESET(EventManager::ActivateBonus);
MM_STATIC_RESET(EventManager::DeactivateBonus);
MM_STATIC_RESET(EventManager::PlayerSkinChanged);
MM_STATIC_RESET(EventManager::PlayerSkinSelectionEnded);
MM_STATIC_RESET(EventManager::DoubleFireRewardGiven);
MM_STATIC_RESET(EventManager::GoldenFireRewardGiven);
MM_STATIC_RESET(EventManager::PlayerSkinDataUpdated);
MM_STATIC_RESET(EventManager::ItemDisplayed);
MM_STATIC_RESET(EventManager::ItemSold);
MM_STATIC_RESET(EventManager::ItemShown);

namespace {

using nlohmann::json;

// Argument values as they appear in the event log.
json Arg(bool v) {
    return v;
}
json Arg(int v) {
    return v;
}
json Arg(double v) {
    return v;
}
json Arg(float v) {
    return v;
}
json Arg(glm::vec2 v) {
    return json::array({v.x, v.y});
}
json Arg(glm::vec3 v) {
    return json::array({v.x, v.y, v.z});
}
json Arg(const std::string& v) {
    return v;
}
template <class E>
requires std::is_enum_v<E> json Arg(E v) {
    return std::string(ToString(v));
}
// A component argument is logged as its object's path (null when unset or destroyed).
template <class T>
json Arg(const Engine::Ref<T>& ref) {
    auto* component = dynamic_cast<Engine::Component*>(Engine::Object::Resolve(ref.GetHandle()));
    if (!component || !component->gameObject) return nullptr;
    return component->gameObject->Path();
}

void Record(std::string_view name, json args = json::object()) {
    if (Engine::World* world = Engine::World::Current()) world->Get<EventLog>().Record(name, args);
}

}  // namespace

void EventManager::OnPointsFinished() {
    Record("PointsFinished");
    PointsFinished.Raise();
}

void EventManager::OnGameplayFinished(bool isSuccessful) {
    Record("GameplayFinished", {{"isSuccessful", Arg(isSuccessful)}});
    GameplayFinished.Raise(isSuccessful);
}

void EventManager::OnGameplayStarted() {
    Record("GameplayStarted");
    GameplayStarted.Raise();
}

void EventManager::OnGameStateChanged(GameState oldGameState, GameState newGameState) {
    Record("GameStateChanged", {{"oldGameState", Arg(oldGameState)}, {"newGameState", Arg(newGameState)}});
    GameStateChanged.Raise(oldGameState, newGameState);
}

void EventManager::OnGameStateFaded(GameState newGameState, FadeCallback onFinishedCallback) {
    Record("GameStateFaded", {{"newGameState", Arg(newGameState)}});
    GameStateFaded.Raise(newGameState, std::move(onFinishedCallback));
}

void EventManager::OnGameCurrencyEarned(CurrencyType currencyType, glm::vec2 viewportPosition, int count,
                                        int amount) {
    Record("GameCurrencyEarned", {{"currencyType", Arg(currencyType)},
                                  {"viewportPosition", Arg(viewportPosition)},
                                  {"count", Arg(count)},
                                  {"amount", Arg(amount)}});
    GameCurrencyEarned.Raise(currencyType, viewportPosition, count, amount);
}

void EventManager::OnGameCurrencySpent(CurrencyType currencyType, double count) {
    Record("GameCurrencySpent", {{"currencyType", Arg(currencyType)}, {"count", Arg(count)}});
    GameCurrencySpent.Raise(currencyType, count);
}

void EventManager::OnGameCurrencyChanged() {
    Record("GameCurrencyChanged");
    GameCurrencyChanged.Raise();
}

void EventManager::OnFreeSpinReadyWhen(glm::vec3 freeSpinTime) {
    Record("FreeSpinReadyWhen", {{"freeSpinTime", Arg(freeSpinTime)}});
    FreeSpinReadyWhen.Raise(freeSpinTime);
}

void EventManager::OnLoginRewardWhen(glm::vec3 freeSpinTime) {
    Record("LoginRewardWhen", {{"freeSpinTime", Arg(freeSpinTime)}});
    LoginRewardWhen.Raise(freeSpinTime);
}

void EventManager::OnMaskPointChanged(float totalPoint) {
    Record("MaskPointChanged", {{"totalPoint", Arg(totalPoint)}});
    MaskPointChanged.Raise(totalPoint);
}

void EventManager::OnDressSelectionFinished() {
    Record("DressSelectionFinished");
    DressSelectionFinished.Raise();
}

void EventManager::OnDressSelected(int partIndex, int dressIndex) {
    Record("DressSelected", {{"partIndex", Arg(partIndex)}, {"dressIndex", Arg(dressIndex)}});
    DressSelected.Raise(partIndex, dressIndex);
}

void EventManager::OnPointEarned(int point) {
    Record("PointEarned", {{"point", Arg(point)}});
    PointEarned.Raise(point);
}

void EventManager::OnMaskPutted() {
    Record("MaskPutted");
    MaskPutted.Raise();
}

void EventManager::OnCustomerMovedToOfferPosition(Engine::Ref<FinishCustomerController> isLastCustomer) {
    Record("CustomerMovedToOfferPosition", {{"isLastCustomer", Arg(isLastCustomer)}});
    CustomerMovedToOfferPosition.Raise(isLastCustomer);
}

void EventManager::OnOfferActionTaken(bool accept, float offer) {
    Record("OfferActionTaken", {{"accept", Arg(accept)}, {"offer", Arg(offer)}});
    OfferActionTaken.Raise(accept, offer);
}

void EventManager::OnRoadFinished() {
    Record("RoadFinished");
    RoadFinished.Raise();
}

void EventManager::OnArcadeUpgradePanelUnlocked() {
    Record("ArcadeUpgradePanelUnlocked");
    ArcadeUpgradePanelUnlocked.Raise();
}

void EventManager::OnUnlockParticleNeed(glm::vec3 itemPosition, float scale) {
    Record("UnlockParticleNeed", {{"itemPosition", Arg(itemPosition)}, {"scale", Arg(scale)}});
    UnlockParticleNeed.Raise(itemPosition, scale);
}

void EventManager::OnArcadeUpgraded(UpgradeType upgradeType, int upgradeLevel) {
    Record("ArcadeUpgraded", {{"upgradeType", Arg(upgradeType)}, {"upgradeLevel", Arg(upgradeLevel)}});
    ArcadeUpgraded.Raise(upgradeType, upgradeLevel);
}

void EventManager::OnUpgradePanelRequested(UpgradePanelType upgradePanelType) {
    Record("UpgradePanelRequested", {{"upgradePanelType", Arg(upgradePanelType)}});
    UpgradePanelRequested.Raise(upgradePanelType);
}

void EventManager::OnUpgradeClicked(UpgradeType upgradeType, bool isRewarded) {
    Record("UpgradeClicked", {{"upgradeType", Arg(upgradeType)}, {"isRewarded", Arg(isRewarded)}});
    UpgradeClicked.Raise(upgradeType, isRewarded);
}

void EventManager::OnStartMaskPointChanged(float obj) {
    Record("StartMaskPointChanged", {{"obj", Arg(obj)}});
    StartMaskPointChanged.Raise(obj);
}

void EventManager::OnArcadeLoaded() {
    Record("ArcadeLoaded");
    ArcadeLoaded.Raise();
}

void EventManager::OnSkinSelectionLoaded() {
    Record("SkinSelectionLoaded");
    SkinSelectionLoaded.Raise();
}

void EventManager::OnPlayerNeedGold() {
    Record("PlayerNeedGold");
    PlayerNeedGold.Raise();
}

void EventManager::OnPlayerNeedGoldForUpgrade() {
    Record("PlayerNeedGoldForUpgrade");
    PlayerNeedGoldForUpgrade.Raise();
}

void EventManager::OnArcadeZoomStateChanged(int zoomState) {
    Record("ArcadeZoomStateChanged", {{"zoomState", Arg(zoomState)}});
    ArcadeZoomStateChanged.Raise(zoomState);
}

// The records below carry types defined by later layers; the log names the argument only.
void EventManager::OnArcadeUpgradeUnlocked(const ArcadeUpgradeData* arcadeUpgradeData) {
    Record("ArcadeUpgradeUnlocked",
           {{"arcadeUpgradeData", arcadeUpgradeData ? json("ArcadeUpgradeData") : json()}});
    ArcadeUpgradeUnlocked.Raise(arcadeUpgradeData);
}

void EventManager::OnActivateBonus(BonusItemType bonusItemType, const BonusItemDataContainer& data) {
    Record("ActivateBonus", {{"bonusItemType", Arg(bonusItemType)}, {"data", "BonusItemDataContainer"}});
    ActivateBonus.Raise(bonusItemType, data);
}

void EventManager::OnDeactivateBonus(BonusItemType bonusItemType) {
    Record("DeactivateBonus", {{"bonusItemType", Arg(bonusItemType)}});
    DeactivateBonus.Raise(bonusItemType);
}

void EventManager::OnPlayerSkinChanged() {
    Record("PlayerSkinChanged");
    PlayerSkinChanged.Raise();
}

void EventManager::OnPlayerSkinSelectionEnded() {
    Record("PlayerSkinSelectionEnded");
    PlayerSkinSelectionEnded.Raise();
}

void EventManager::OnDoubleFireRewardGiven() {
    Record("DoubleFireRewardGiven");
    DoubleFireRewardGiven.Raise();
}

void EventManager::OnGoldenFireRewardGiven() {
    Record("GoldenFireRewardGiven");
    GoldenFireRewardGiven.Raise();
}

void EventManager::OnPlayerSkinDataUpdated(const std::string& name) {
    Record("PlayerSkinDataUpdated", {{"name", Arg(name)}});
    PlayerSkinDataUpdated.Raise(name);
}

void EventManager::OnItemDisplayed(const RenovationItemLevel& item) {
    Record("ItemDisplayed", {{"item", "RenovationItemLevel"}});
    ItemDisplayed.Raise(item);
}

void EventManager::OnItemSold(const RenovationItemOption& item) {
    Record("ItemSold", {{"item", "RenovationItemOption"}});
    ItemSold.Raise(item);
}

void EventManager::OnItemShown(const RenovationItemOption& item) {
    Record("ItemShown", {{"item", "RenovationItemOption"}});
    ItemShown.Raise(item);
}

}  // namespace Game
