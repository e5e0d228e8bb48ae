// The factory's unlockables, their order, their build-up animation and the arcade-money glue.

#include <algorithm>
#include <cmath>

#include "arcade/ActivationArea.h"
#include "arcade/ArcadeGameManager.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/ProductionLineUpgrade.h"
#include "arcade/production/ProductionLineWorker.h"
#include "arcade/unlocks/ArcadeMoney.h"
#include "arcade/unlocks/UnlockAnimation.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/unlocks/UnlockManager.h"
#include "arcade/upgrades/ArcadeUpgrade.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/store/StoreService.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencySaveController.h"
#include "runner/play/ParticlePoolController.h"
#include "ui/quality/GraphicQuality.h"

namespace US = ArcadeIdle::Scripts::UnlockSystem;
namespace AM = ArcadeIdle::Scripts::Money;

MM_REFLECT(US::UnlockItem, "UnlockItem") {
    using T = US::UnlockItem;
    // isUnlocked is not saved, so it is false after a load. Restoring depends on that: Unlock
    // returns early when the flag is already set.
    type.Base<Engine::Component>()
        .Field("ID", &T::ID)
        .Field("info", &T::info)
        .Field("unlockPrice", &T::unlockPrice)
        .Field("activationArea", &T::activationArea)
        .Field("coinText", &T::coinText)
        .Field("infoText", &T::infoText)
        .Field("unlockedObject", &T::unlockedObject)
        .Field("selfUnlock", &T::selfUnlock)
        .Field("unlockAnimation", &T::unlockAnimation)
        .Field("isUnlocked", &T::isUnlocked, Engine::FieldNotSaved);
}

MM_REFLECT(US::WorkerUnlock, "WorkerUnlock") {
    type.Base<US::UnlockItem>().Field("productionLineWorker", &US::WorkerUnlock::productionLineWorker);
}

MM_REFLECT(US::ProductionLineUnlock, "ProductionLineUnlock") {
    type.Base<US::UnlockItem>().Field("productionLineUpgrade",
                                      &US::ProductionLineUnlock::productionLineUpgrade);
}

MM_REFLECT(US::UpgradeUIUnlock, "UpgradeUIUnlock") {
    type.Base<US::UnlockItem>().Field("arcadeUpgrade", &US::UpgradeUIUnlock::arcadeUpgrade);
}

MM_REFLECT(US::UnlockManager, "UnlockManager") {
    type.Base<Engine::Component>().Field("unlockItems", &US::UnlockManager::unlockItems);
}

MM_REFLECT(US::UnlockAnimation, "UnlockAnimation") {
    type.Base<Engine::Component>().Field("unlockOrder", &US::UnlockAnimation::unlockOrder);
}

MM_REFLECT(US::UnlockParticleListener, "UnlockParticleListener") {
    type.Base<Engine::Component>().Field("unlockParticlePool",
                                         &US::UnlockParticleListener::unlockParticlePool);
}

MM_REFLECT(AM::ArcadeMoneyController, "ArcadeMoneyController") {
    type.Base<Engine::Component>();
}

MM_REFLECT(AM::ArcadeMoneyDisplay, "ArcadeMoneyDisplay") {
    type.Base<Engine::Component>().Field("text", &AM::ArcadeMoneyDisplay::text);
}

namespace ArcadeIdle::Scripts {

namespace {

using Casual::Scripts::CurrencySaveController;
using Game::CurrencyType;
using Keys = Game::PlayerPrefKeys::Keys;

// This is the balance that pays for unlocks. It is a separate value from
// ArcadeMoneyController::_money, which HasMoney checks.
float Balance() {
    return CurrencySaveController::GetCurrentAmount(CurrencyType::ArcadeMoney);
}

/// Runs `writes` as one transaction of the World's store: everything it stored reaches the file together
/// or not at all. Without a World (the temporary store) it just runs them.
bool InOneTransaction(const std::function<bool()>& writes) {
    Engine::World* world = Engine::World::Current();
    if (!world) return writes();
    Engine::Database::Transaction transaction(world->Get<Engine::StoreService>().GetStore().GetDatabase());
    // A false result from `writes` undoes what it stored and is passed on to the caller.
    if (!writes()) {
        transaction.Rollback();
        return false;
    }
    // With no open transaction there is nothing left to commit, which counts as success.
    return !transaction.IsOpen() || transaction.Commit();
}

}  // namespace

namespace UnlockSystem {

// ---------------------------------------------------------------- UnlockItem

std::string UnlockItem::PriceKey() const {
    // An object named "Pad" with ID 3 stores under "Pad3". Renaming the object or changing its ID
    // therefore loses the stored price, and the item goes back to its authored one.
    return gameObject->Name() + std::to_string(ID);
}

void UnlockItem::Awake() {
    if (ActivationArea* area = activationArea.Get()) {
        area->areaActivated.Subscribe(this, &UnlockItem::SetPlayer);
        area->areaUpdate.Subscribe(this, &UnlockItem::GetMoney);
        area->areaDeActivated.Subscribe(this, &UnlockItem::SetPrice);
    }
    // The authored price is the default until something is stored. A negative stored value becomes
    // 0, which means nothing is owed.
    unlockPrice = std::max(0, Game::PlayerPrefKeys::Store().GetInt(PriceKey(), unlockPrice));
    if (Engine::TextMesh* label = infoText.Get()) {
        label->gameObject->SetActive(unlockItemInfoType == UnlockItemInfoType::Text);
        label->text = info;
    }
    // Taken after the stored price is read, so percentages cover only this session: an item
    // authored at 500 and restored at 200 reports 0.5 once 100 is left.
    _startPrice = unlockPrice;
    CheckUnlock();
    SetText();
}

void UnlockItem::CheckUnlock() {
    // A paid item without selfUnlock is left as it is here; UnlockManager unlocks it when its turn
    // comes.
    if (unlockPrice != 0) {
        if (Engine::GameObject* revealed = unlockedObject.Get()) revealed->SetActive(false);
    } else if (selfUnlock) {
        Unlock(false);
    }
}

void UnlockItem::SetText() {
    if (Engine::TextMesh* sign = coinText.Get())
        sign->text = Tools::BigNumberConverter::ConvertBigNumber(static_cast<float>(unlockPrice), "$");
}

// Also runs when the player leaves the pad, in addition to the save inside each paying tick.
void UnlockItem::SetPrice() {
    Game::PlayerPrefKeys::Store().SetInt(PriceKey(), unlockPrice);
}

// Runs when the pad is activated and starts the stay afresh. GetMoney uses the controller kept
// here to tell whether the player is standing still.
void UnlockItem::SetPlayer() {
    auto* handler = Managers::ArcadeGameManager::playerReferenceHandler;
    _playerController = handler ? handler->playerController.Get() : nullptr;
    _count = 0;
    _bulkMoney = false;
}

void UnlockItem::Activate() {
    gameObject->SetActive(true);
}

bool UnlockItem::Spend(int amount) {
    auto* handler = Managers::ArcadeGameManager::playerReferenceHandler;
    Stack::PlayerStack* stack = handler ? handler->playerStack.Get() : nullptr;
    if (!stack || amount <= 0) return false;
    const float before = Balance();
    stack->RemoveMoney(amount);
    // Only what the balance really lost pays the price (no arcade-money display, no payment).
    return Balance() <= before - static_cast<float>(amount) + 0.001f;
}

// Only shows a note flying to the pad; the price is lowered by the callers.
void UnlockItem::Throw(float value) {
    auto* handler = Managers::ArcadeGameManager::playerReferenceHandler;
    if (Stack::PlayerStack* stack = handler ? handler->playerStack.Get() : nullptr)
        stack->SendMoney(transform, value);
    ++_count;
}

// Picks the largest step that both the balance and the price allow. The price limits keep a step
// from exceeding what is owed: 100 needs a price above 100, 20 a price above 20, and 2 a price of
// at least 2. With plenty of money a price of 50 goes 30, 10, 8, 6, 4, 2, 0 over seven ticks. The
// note count is only for show and does not match the sum paid.
bool UnlockItem::SendBulkMoney(float playerMoney, Engine::Transform*) {
    const float b = playerMoney;
    const int p = unlockPrice;
    int pay = 0, notes = 0;
    if (b >= 100.0f && p > 100) {
        pay = 100, notes = 5;
    } else if (b >= 20.0f && p > 20) {
        pay = 20, notes = 3;
    } else if (b >= 2.0f && p > 1) {
        pay = 2, notes = 2;
    } else if (b >= 1.0f && p > 0) {
        pay = (b >= static_cast<float>(p) && _bulkMoney) ? p : 1;
    } else {
        // With a price still owed, this point is reached only when the balance is below 1. The
        // call for gold goes out only while at least 50 is missing.
        if (b < 30.0f && p >= 50) Game::EventManager::OnPlayerNeedGold();
        return false;
    }
    // The price drops only after the money has really gone, so a failed spend leaves the debt
    // unchanged.
    if (!Spend(pay)) return false;
    unlockPrice -= pay;
    for (int i = 0; i < notes; ++i)
        Throw(1.0f);
    return true;
}

// A tick can pay twice: first one large step, then one small step from SendBulkMoney. With a
// balance of 500 and a price of 250, the large step takes 100 and leaves 150, then the small step
// takes another 100 and leaves 50. Storing happens inside the transaction; the percentage event,
// the sign and the unlock follow after it.
void UnlockItem::GetMoney() {
    if (isUnlocked || unlockPrice <= 0) return;
    // A moving player pays nothing, so crossing the pad costs no money. When no controller is
    // known the check is skipped and the tick goes on.
    if (const Player::PlayerController* player = _playerController.Get();
        player && player->activeMoveSpeed >= 0.01f)
        return;
    // The spend, the new remaining price and (when it is paid off) the unlock index: one transaction.
    const int priceBefore = unlockPrice;
    bool paid = false;
    InOneTransaction([&] {
        const float b = Balance();
        int large = 0;
        if (b >= 1000000.0f && unlockPrice > 1000000)
            large = 1000000;
        else if (b >= 1000.0f && unlockPrice > 1000)
            large = 1000;
        else if (b >= 100.0f && unlockPrice > 100)
            large = 100;
        // Each large step needs a price strictly above it, so it leaves something owed, and only
        // the small step can bring the price to 0.
        if (large > 0 && Spend(large)) {
            unlockPrice -= large;
            Throw(static_cast<float>(large));
        }
        if (b > 10.0f && unlockPrice > 10) _bulkMoney = true;
        // The balance was read once at the start, so what the large step took is subtracted here.
        // The second test keeps the tick paid when only the large step worked: with a balance of
        // 100 and a price of 150, the large step leaves a balance of 0 and a price of 50,
        // SendBulkMoney returns false, and the new price must still be stored.
        paid = SendBulkMoney(b - static_cast<float>(priceBefore - unlockPrice), transform) ||
               unlockPrice != priceBefore;
        if (!paid) return true;
        SetPrice();
        // Must stay inside the transaction, so that the zero price and the next unlock index are
        // stored together.
        if (unlockPrice == 0 && paidOff) paidOff();
        return true;
    });
    if (!paid) return;
    Throw(1.0f);
    // The guard avoids dividing by zero.
    if (_startPrice > 0)
        unlockPercentChanged.Raise(static_cast<float>(_startPrice - unlockPrice) /
                                   static_cast<float>(_startPrice));
    SetText();
    // The reveal comes 0.5 s later, but the price and index are already stored, so quitting in
    // between does not lose the unlock.
    if (unlockPrice == 0) Unlock(true);
}

void UnlockItem::Unlock(bool isNormalUnlock) {
    if (isUnlocked) return;
    // Set at once rather than after the delay, so that further calls and pad ticks during the 0.5
    // s do nothing.
    isUnlocked = true;
    Engine::Ref<UnlockItem> self(this);
    Engine::DOVirtual::DelayedCall(
        0.5f,
        [self, isNormalUnlock] {
            if (UnlockItem* item = self.Get()) item->FinishUnlock(isNormalUnlock);
        },
        this);
}

void UnlockItem::FinishUnlock(bool isNormalUnlock) {
    SetPrice();
    if (Engine::GameObject* revealed = unlockedObject.Get()) {
        // Moved beside the pad, keeping its world placement, before the pad is hidden; as a child
        // of the pad it would disappear with it.
        revealed->transform->SetParent(transform->Parent(), true);
        revealed->SetActive(true);
    }
    gameObject->SetActive(false);
    // Restored items skip the build-up and simply appear in place.
    if (UnlockAnimation* animation = unlockAnimation.Get(); animation && isNormalUnlock)
        animation->PlayUnlockAnimation();
    // Raised last, so listeners such as UnlockManager find the object revealed and the pad already
    // hidden.
    unlocked.Raise(isNormalUnlock);
}

void WorkerUnlock::Awake() {
    // The base Awake may already start an unlock for a paid item, but `unlocked` is raised 0.5 s
    // later, so the subscription below is still in time.
    UnlockItem::Awake();
    if (ProductionLine::ProductionLineWorker* worker = productionLineWorker.Get())
        unlocked.Subscribe(worker, &ProductionLine::ProductionLineWorker::ActivateWorker);
}

void ProductionLineUnlock::Unlock(bool) {
    // Checked here as well as in the base, because the base returns silently and a second
    // Upgrade() would otherwise be scheduled.
    if (isUnlocked) return;
    UnlockItem::Unlock(true);
    Engine::Ref<ProductionLineUnlock> self(this);
    // At normal game speed the chaining at 0.11 s comes before FinishUnlock reveals the object at
    // 0.5 s.
    Engine::DOVirtual::DelayedCall(
        0.11f,
        [self] {
            if (ProductionLineUnlock* item = self.Get())
                if (ProductionLine::ProductionLineUpgrade* upgrade = item->productionLineUpgrade.Get())
                    upgrade->Upgrade();
        },
        this, true);
}

void UpgradeUIUnlock::OnEnable() {
    Unlock(true);
}

// Replaces the base unlock entirely: there is no delay, and this object stays active. `unlocked`
// is raised within the call, so when UnlockManager::Open shows the item, the next one is opened
// before Activate returns. Open then finds isUnlocked set and does not unlock it again.
void UpgradeUIUnlock::Unlock(bool isNormalUnlock) {
    if (isUnlocked) return;
    // Set before the event is raised, so that a call coming back during the event, or a later
    // OnEnable, does nothing.
    isUnlocked = true;
    unlockPrice = 0;
    SetPrice();
    if (Engine::GameObject* revealed = unlockedObject.Get()) revealed->SetActive(true);
    unlocked.Raise(isNormalUnlock);
    if (Upgrade::ArcadeUpgrade* upgrades = arcadeUpgrade.Get())
        upgrades->UnlockUpgradePanel();
    else
        Engine::Log::Error("UpgradeUIUnlock '", gameObject->Path(),
                           "': arcadeUpgrade is not set; the upgrade menu stays closed");
}

// ---------------------------------------------------------------- UnlockManager

void UnlockManager::Awake() {
    // Clamped at 0 because the value is used as a vector index; one past the end is handled by the
    // size checks in OpenItem and Open.
    _unlockIndex = std::max(0, Game::PlayerPrefKeys::Store().GetInt(Keys::UnlockIndex, 0));
}

void UnlockManager::Start() {
    CheckUnlock();
}

UnlockItem* UnlockManager::OpenItem() const {
    return _unlockIndex < static_cast<int>(unlockItems.size()) ? unlockItems[_unlockIndex].Get() : nullptr;
}

void UnlockManager::Open(int index) {
    UnlockItem* item = index < static_cast<int>(unlockItems.size()) ? unlockItems[index].Get() : nullptr;
    if (!item) return;
    // Subscribed before the item shows: a free unlockable unlocks the moment it is shown.
    item->unlocked.Subscribe(this, &UnlockManager::OpenNextUnlock);
    // The payment that clears the price stores the next index with it.
    Engine::Ref<UnlockManager> self(this);
    // `index` is captured by value. Paying off item 3 stores 4 at once, while _unlockIndex stays 3
    // until `unlocked` arrives 0.5 s later. A restart in between reads 4 and restores item 3 as
    // already open.
    item->paidOff = [self, index] {
        if (self.Get()) Game::PlayerPrefKeys::Store().SetInt(Keys::UnlockIndex, index + 1);
    };
    item->Activate();
    // Nothing owed (an unlockable paid under an order that has since gained an entry before it): it
    // unlocks at once, so the order never waits on a pad that takes no money.
    if (item->unlockPrice == 0 && !item->isUnlocked) item->Unlock(true);
}

void UnlockManager::CheckUnlock() {
    for (int i = 0; i < static_cast<int>(unlockItems.size()); ++i) {
        UnlockItem* item = unlockItems[i].Get();
        if (!item) continue;
        // Restored items are unlocked without a subscription, so their `unlocked` events do not
        // advance the index. For an UpgradeUIUnlock, showing the object can already unlock it
        // through OnEnable, and the call after it then returns early.
        if (i < _unlockIndex) {
            item->gameObject->SetActive(true);
            item->Unlock(false);
        } else if (i == _unlockIndex) {
            Open(i);
        } else {
            item->gameObject->SetActive(false);
        }
    }
}

void UnlockManager::OpenNextUnlock(bool) {
    // Has to come before the increment, while OpenItem() still gives the item that was just
    // unlocked.
    if (UnlockItem* done = OpenItem()) done->unlocked.Unsubscribe(this, &UnlockManager::OpenNextUnlock);
    ++_unlockIndex;
    // Already stored with the last payment; kept in step for an unlock that was granted otherwise.
    Engine::PreferenceStore& store = Game::PlayerPrefKeys::Store();
    // After a payment the store already holds the new index and nothing is written. A free item
    // never goes through paidOff, so its progress is stored here. The comparison means the stored
    // index can only rise.
    if (store.GetInt(Keys::UnlockIndex, 0) < _unlockIndex) store.SetInt(Keys::UnlockIndex, _unlockIndex);
    Open(_unlockIndex);
}

// ---------------------------------------------------------------- UnlockAnimation

void UnlockAnimation::Awake() {
    // An order set in advance is kept; the children are used only when none was given.
    if (unlockOrder.empty()) AddAllTransforms();
}

void UnlockAnimation::AddAllTransforms() {
    // Cleared first, so calling it again does not list a piece twice.
    unlockOrder.clear();
    for (int i = 0; i < transform->ChildCount(); ++i)
        unlockOrder.emplace_back(transform->GetChild(i));
}

// Each piece's present position and scale are taken as its final ones, so call this while the
// pieces rest in place. They start 0.12 s apart. The third, with a delay of 0.24 s, grows from
// 0.24 to 0.54 s, falls from 0.34 to 0.84 s and gives its puff at 0.465 s. Empty entries are
// skipped and take up no time.
void UnlockAnimation::PlayUnlockAnimation() {
    float delay = 0.0f;
    for (const Engine::Ref<Engine::Transform>& ref : unlockOrder) {
        Engine::Transform* piece = ref.Get();
        if (!piece) continue;
        const glm::vec3 position = piece->Position();
        const glm::vec3 scale = piece->LocalScale();
        const float height = piece->LocalPosition().y;
        Engine::Bounds bounds;
        bool any = false;
        for (Engine::Renderer* r : piece->gameObject->GetComponentsInChildren<Engine::Renderer>()) {
            if (!any)
                bounds = r->GetBounds();
            else
                bounds.Encapsulate(r->GetBounds());
            any = true;
        }
        // The fourth root evens out the range, so large pieces do not get huge bursts: an extent
        // length of 1 gives 1, and 16 would give 2 but is held at 1.5. Bounds are measured before
        // the piece is scaled to zero, which would shrink them.
        const float size = std::clamp(std::pow(glm::length(bounds.extents), 0.25f), 0.5f, 1.5f);
        piece->SetLocalScale(glm::vec3(0.0f));
        Engine::DOScale(piece, scale, 0.3f).SetDelay(delay).SetEase(Engine::Ease::OutBack);
        glm::vec3 lifted = piece->LocalPosition();
        lifted.y = height + 6.0f;
        piece->SetLocalPosition(lifted);
        Engine::DOLocalMoveY(piece, height, 0.5f).SetDelay(delay + 0.1f).SetEase(Engine::Ease::OutBounce);
        // OutBounce first touches down 1/2.75 of the way through its 0.5 s, at about delay + 0.28
        // s, so the puff starts just before contact. `position` was read before the piece was
        // lifted, which places the puff at the landing point.
        Engine::DOVirtual::DelayedCall(
            delay + 0.225f,
            [position, size] {
                Game::EventManager::OnUnlockParticleNeed(position + glm::vec3(0, 0.6f * size, 0), size);
            },
            this);
        delay += 0.12f;
    }
}

namespace {

// Golden dust thrown up and out around a piece that lands, with a few white sparks; the burst's size
// follows the piece (the listener scales the effect).
Engine::ParticleSettings UnlockBurstLook() {
    Engine::ParticleSettings s = Engine::ParticleSettings::Burst(36, 0.8f);
    s.shape = Engine::EmitterShape::Sphere;
    s.radius = 0.5f;
    s.startLifetime = {0.5f, 0.9f};
    s.startSpeed = {2.5f, 5.0f};
    s.startSize = {0.18f, 0.4f};
    s.startRotation = {0.0f, 6.28f};
    s.angularVelocity = {-6.0f, 6.0f};
    s.gravityModifier = 0.9f;
    s.drag = 1.8f;
    s.startColorA = {1.0f, 0.84f, 0.28f, 1.0f};
    s.startColorB = {1.0f, 1.0f, 0.9f, 1.0f};
    // Alpha goes from 1 to 0.85 at 60% of a particle's life and then to 0, so most of the fading
    // comes at the end.
    s.colorOverLife.keys = {{0.0f, {1.4f, 1.4f, 1.4f, 1.0f}},
                            {0.6f, {1.0f, 1.0f, 1.0f, 0.85f}},
                            {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
    s.blend = Engine::BlendMode::Additive;
    return s;
}

}  // namespace

void UnlockParticleListener::Awake() {
    Game::EventManager::UnlockParticleNeed.Subscribe(this, &UnlockParticleListener::PlayParticle);
    // A pool that is already assigned is kept. The subscription comes before this return so that
    // both cases receive the event.
    if (unlockParticlePool.Get()) return;
    Engine::World& world = GetWorld();
    Engine::GameObject* holder = world.CreateGameObject("UnlockParticlePool", transform);
    // The template stays inactive: the pool plays copies of it.
    Engine::GameObject* effect = world.CreateGameObject("UnlockParticle", holder->transform);
    auto* particles = effect->AddComponent<Engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->settings = UnlockBurstLook();
    effect->SetActive(false);
    auto* pool = holder->AddComponent<Game::EffectPool>();
    pool->look = particles->settings;
    pool->poolObject = particles;
    unlockParticlePool = pool;
}

void UnlockParticleListener::OnDestroy() {
    Game::EventManager::UnlockParticleNeed.Unsubscribe(this, &UnlockParticleListener::PlayParticle);
}

void UnlockParticleListener::PlayParticle(glm::vec3 position, float scale) {
    Game::EffectPool* pool = unlockParticlePool.Get();
    if (!pool) return;
    // Read again for every burst, so a changed quality setting applies from the next one.
    pool->amount = UI::CurrentParticleAmount();
    pool->PlayParticle(position, scale);
}

}  // namespace UnlockSystem

// ---------------------------------------------------------------- arcade money

namespace Money {

int ArcadeMoneyController::_money = 0;
MM_STATIC_RESET(ArcadeMoneyController::_money);

void ArcadeMoneyController::Awake() {
    _money = Game::PlayerPrefKeys::Store().GetInt(Keys::ArcadePlayerMoney, startMoney);
    Game::EventManager::PlayerSkinChanged.Subscribe(this, &ArcadeMoneyController::OnPlayerSkinChanged);
}

void ArcadeMoneyController::Start() {
    // Makes the first connection to the pile; later ones come with the skin event.
    OnPlayerSkinChanged();
}

void ArcadeMoneyController::OnDestroy() {
    Game::EventManager::PlayerSkinChanged.Unsubscribe(this, &ArcadeMoneyController::OnPlayerSkinChanged);
}

// Moves the two money listeners from the old pile to the new one. An old pile that has been
// destroyed resolves to null and needs no unsubscribing, and with no new pile the controller
// follows nothing until the next skin change.
void ArcadeMoneyController::OnPlayerSkinChanged() {
    auto* handler = Managers::ArcadeGameManager::playerReferenceHandler;
    Stack::PlayerStack* stack = handler ? handler->playerStack.Get() : nullptr;
    // Without this check an event for the same pile would go through a needless reconnect.
    if (stack == _stack.Get()) return;
    if (Stack::PlayerStack* old = _stack.Get()) {
        old->moneyCollected.Unsubscribe(this, &ArcadeMoneyController::AddMoney);
        old->moneySpent.Unsubscribe(this, &ArcadeMoneyController::SpendMoney);
    }
    _stack = stack;
    if (!stack) return;
    stack->moneyCollected.Subscribe(this, &ArcadeMoneyController::AddMoney);
    stack->moneySpent.Subscribe(this, &ArcadeMoneyController::SpendMoney);
}

// Both this and SpendMoney only keep a running total and raise an event; neither touches _money or
// the store.
void ArcadeMoneyController::AddMoney(int amount) {
    _earned += amount;
    Game::EventManager::OnGameCurrencyEarned(CurrencyType::ArcadeMoney, glm::vec2(0.0f), amount, amount);
}

void ArcadeMoneyController::SpendMoney(int amount) {
    _spent += amount;
    Game::EventManager::OnGameCurrencySpent(CurrencyType::ArcadeMoney, static_cast<float>(amount));
}

int ArcadeMoneyController::GetMoney() {
    return _money;
}

// Memory and store are written together, so that GetMoney agrees with what the next Awake reads.
void ArcadeMoneyController::SetMoney(int money) {
    _money = money;
    Game::PlayerPrefKeys::Store().SetInt(Keys::ArcadePlayerMoney, money);
}

bool ArcadeMoneyController::HasMoney(int amount) {
    return _money >= amount;
}

void ArcadeMoneyDisplay::Awake() {
    if (!text) text = GetComponent<Engine::UI::Text>();
    Game::EventManager::GameCurrencyChanged.Subscribe(this, &ArcadeMoneyDisplay::Refresh);
}

void ArcadeMoneyDisplay::Start() {
    // Draws the first value, since no change event may have been raised yet.
    Refresh();
}

void ArcadeMoneyDisplay::OnDestroy() {
    Game::EventManager::GameCurrencyChanged.Unsubscribe(this, &ArcadeMoneyDisplay::Refresh);
}

// Reads the balance afresh instead of taking it from the event, so it can run at any time.
void ArcadeMoneyDisplay::Refresh() {
    if (Engine::UI::Text* t = text.Get())
        t->text = "x" + Tools::BigNumberConverter::ConvertBigNumber(Balance());
}

}  // namespace Money

}  // namespace ArcadeIdle::Scripts
