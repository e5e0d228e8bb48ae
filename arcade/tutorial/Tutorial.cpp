// The tutorial step and its kinds.

#include "arcade/tutorial/Tutorial.h"

#include <algorithm>

#include "arcade/ActivationArea.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/stacks/StackBase.h"
#include "arcade/tutorial/TutorialManager.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/upgrades/ArcadeInfoPanelItem.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/store/PreferenceStore.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"
#include "meta/CurrencySaveController.h"

namespace AS = ArcadeIdle::Scripts;
using ArcadeIdle::Scripts::Managers::TutorialInfo;

namespace ArcadeIdle::Scripts::Managers {
// Keys absent from the JSON take the values of a default-constructed TutorialInfo instead of
// throwing. The macro has to stand in the type's own namespace so that the library finds the
// functions it defines.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TutorialInfo, info, amount, reward)
}

MM_REFLECT(AS::Tutorial, "Tutorial") {
    using T = AS::Tutorial;
    // The last four fields are run state and are not saved with the component. conditionMet is an
    // ordinary field because its authored value is the fallback that Awake uses when the store has
    // no entry.
    type.Base<Engine::Component>()
        .Field("tutorialInfo", &T::tutorialInfo)
        .Field("backIndex", &T::backIndex)
        .Field("conditionMet", &T::conditionMet)
        .Field("prevTutorial", &T::prevTutorial)
        .Field("ID", &T::ID, Engine::FieldNotSaved)
        .Field("passed", &T::passed, Engine::FieldNotSaved)
        .Field("started", &T::started, Engine::FieldNotSaved)
        .Field("finished", &T::finished, Engine::FieldNotSaved);
}

MM_REFLECT(AS::CollectableTutorial, "CollectableTutorial") {
    using T = AS::CollectableTutorial;
    type.Base<AS::Tutorial>()
        .Field("movePoint", &T::movePoint)
        .Field("collectableType", &T::collectableType)
        .Field("delay", &T::delay)
        .Field("collected", &T::collected, Engine::FieldNotSaved);
}

MM_REFLECT(AS::PileTutorial, "PileTutorial") {
    using T = AS::PileTutorial;
    type.Base<AS::Tutorial>()
        .Field("stackBase", &T::stackBase)
        .Field("target", &T::target)
        .Field("collected", &T::collected, Engine::FieldNotSaved);
}

MM_REFLECT(AS::TransferCollectableTutorial, "TransferCollectableTutorial") {
    type.Base<AS::PileTutorial>();
}

MM_REFLECT(AS::GetFromStackTutorial, "GetFromStackTutorial") {
    type.Base<AS::PileTutorial>();
}

MM_REFLECT(AS::ProducerTutorial, "ProducerTutorial") {
    using T = AS::ProducerTutorial;
    type.Base<AS::Tutorial>().Field("productionLineBase", &T::productionLineBase).Field("target", &T::target);
}

MM_REFLECT(AS::EarnMoneyTutorial, "EarnMoneyTutorial") {
    type.Base<AS::Tutorial>();
}

MM_REFLECT(AS::UnlockTutorial, "UnlockTutorial") {
    using T = AS::UnlockTutorial;
    type.Base<AS::Tutorial>().Field("target", &T::target).Field("unlockItem", &T::unlockItem);
}

MM_REFLECT(AS::UnlockTutorialGold, "UnlockTutorialGold") {
    using T = AS::UnlockTutorialGold;
    type.Base<AS::Tutorial>().Field("target", &T::target).Field("unlockItem", &T::unlockItem);
}

MM_REFLECT(AS::UnlockWorkerTutorial, "UnlockWorkerTutorial") {
    using T = AS::UnlockWorkerTutorial;
    type.Base<AS::Tutorial>().Field("workerArea", &T::workerArea).Field("target", &T::target);
}

MM_REFLECT(AS::OpenUpgradePanelTutorial, "OpenUpgradePanelTutorial") {
    type.Base<AS::Tutorial>();
}

MM_REFLECT(AS::UpgradeTutorial, "UpgradeTutorial") {
    type.Base<AS::Tutorial>().Field("upgradeType", &AS::UpgradeTutorial::upgradeType);
}

namespace ArcadeIdle::Scripts {

namespace {

using Managers::TutorialEventManager;
using Managers::TutorialManager;

float Balance() {
    return static_cast<float>(
        Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney));
}

/// Plays the pointer of the pad standing at `target`, if it has one.
void PlayPadPointer(const Engine::Transform* target) {
    // A target may be a plain spot with no pad on it; then nothing plays.
    if (!target) return;
    if (auto* pad = target->gameObject->GetComponent<ActivationArea>()) pad->PlayTutorialAnimation();
}

/// The share of `item`'s price paid since it was created (all or nothing when it had no price).
float PaidShare(const UnlockSystem::UnlockItem* item, bool finished) {
    // unlockPrice is what is still to be paid: a start price of 200 with 50 left gives 0.75. The
    // guard also keeps a zero price out of the division.
    if (!item || item->StartPrice() <= 0) return finished ? 1.0f : 0.0f;
    return static_cast<float>(item->StartPrice() - item->unlockPrice) /
           static_cast<float>(item->StartPrice());
}

/// The first problem of `problems` that is not empty, or "".
std::string First(std::initializer_list<std::string> problems) {
    // The order of the list is the order of importance. All the texts are built before this runs,
    // so a later check must not rely on an earlier one having passed.
    for (const std::string& p : problems)
        if (!p.empty()) return p;
    return {};
}

}  // namespace

// ---------------------------------------------------------------- Tutorial

void Tutorial::Awake() {
    // The object's name is the storage key, so steps need distinct names or they would share one
    // condition. Without a stored entry the authored value stands.
    conditionMet = Game::PlayerPrefKeys::Store().GetInt(gameObject->Name(), conditionMet ? 1 : 0) == 1;
    if (Tutorial* prev = prevTutorial.Get())
        prev->tutorialFinished.Subscribe(this, &Tutorial::SetConditionMet);
}

// Reaches the previous step through its reference, which yields null if that step was destroyed
// first.
void Tutorial::OnDestroy() {
    if (Tutorial* prev = prevTutorial.Get())
        prev->tutorialFinished.Unsubscribe(this, &Tutorial::SetConditionMet);
}

// Called from the previous step's tutorialFinished, so this write falls inside the transaction
// opened in that step's FinishTutorial.
void Tutorial::SetConditionMet() {
    Game::PlayerPrefKeys::Store().SetInt(gameObject->Name(), 1);
    conditionMet = true;
}

void Tutorial::OnShow() {
    // The object is activated before the step starts, so the step's delayed calls and
    // subscriptions are made on an active object.
    gameObject->SetActive(true);
    StartTutorial();
}

void Tutorial::OnHide() {
    gameObject->SetActive(false);
}

// `started` is set at once although the card comes only after CardDelay, which makes a second call
// in between harmless. Derived steps repeat the guard before calling this, because it returns
// nothing and they would otherwise subscribe twice.
void Tutorial::StartTutorial() {
    if (passed || started) return;
    started = true;
    Engine::Ref<Tutorial> self(this);
    _startCall = Engine::DOVirtual::DelayedCall(
        CardDelay,
        [self] {
            if (Tutorial* t = self.Get()) TutorialEventManager::OnTutorialStarted(t->tutorialInfo, t->ID);
        },
        this);
}

void Tutorial::FinishTutorial() {
    if (passed || finished) return;
    // Set before the events below are raised, so a listener that leads back here returns at the
    // guard and the step completes only once.
    finished = true;
    // A step done before its card came shows no card afterwards.
    _startCall.Kill();
    // The next step's start condition, this step's reward and the stored progress reach the store
    // together, so a restart resumes exactly where the player was.
    Game::StoreTransaction completion;
    // Raised first so that a step waiting on this one has its condition met by the time listeners
    // of OnTutorialFinished run.
    tutorialFinished.Raise();
    TutorialEventManager::OnTutorialFinished(ID);
    completion.Commit();
}

std::string Tutorial::Problem() const {
    // EarnMoneyTutorial divides by the amount, so zero is not merely an odd setting.
    if (tutorialInfo.amount < 1) return "amount must be at least 1";
    if (tutorialInfo.reward < 0) return "reward must not be negative";
    if (tutorialInfo.info.empty()) return "has no text ('tutorialInfo.info')";
    return {};
}

// The position is read once, so a target that moves later is not followed. With no target nothing
// is raised and the previous one stays in force.
void Tutorial::PointAt(const Engine::Transform* target) {
    if (target) TutorialEventManager::OnTutorialTargetSet(target->Position());
}

// Covers an item that was unlocked before the step began listening: its event has already passed,
// so the state is looked at once after a delay.
Engine::Tween Tutorial::FinishIfUnlockedLater(UnlockSystem::UnlockItem* item, const bool& noted,
                                              std::function<void()> finish) {
    Engine::Ref<UnlockSystem::UnlockItem> ref(item);
    // Bound to this step: the call dies with it, so `noted` and `finish` stay valid.
    return Engine::DOVirtual::DelayedCall(
        UnlockedCheckDelay,
        [ref, &noted, finish = std::move(finish)] {
            const UnlockSystem::UnlockItem* now = ref.Get();
            if ((now && now->isUnlocked) || noted) finish();
        },
        this, true);
}

// The update goes out before the result is returned, so the card shows the last item too. With an
// amount of 3 the calls report 1, 2 and 3 of 3, and the third returns true.
bool Tutorial::Count(int& collected) {
    ++collected;
    TutorialEventManager::OnTutorialUpdated(static_cast<float>(collected),
                                            static_cast<float>(tutorialInfo.amount));
    return collected >= tutorialInfo.amount;
}

// ---------------------------------------------------------------- counting steps

void CollectableTutorial::StartTutorial() {
    // During the delay `started` is still false, so the pending call itself has to block a second
    // start.
    if (passed || started || _delayCall.IsActive()) return;
    if (delay == 0.0f) {
        Begin();
        return;
    }
    Engine::Ref<CollectableTutorial> self(this);
    _delayCall = Engine::DOVirtual::DelayedCall(
        delay,
        [self] {
            if (CollectableTutorial* t = self.Get()) t->Begin();
        },
        this, true);
}

void CollectableTutorial::Begin() {
    // Names the base version explicitly: a plain call would be dispatched to the override above,
    // which leads back here.
    Tutorial::StartTutorial();
    PointAt(movePoint.Get());
    // Counting begins here, so items collected during the delay do not count.
    TutorialEventManager::CollectableCollected.Subscribe(this, &CollectableTutorial::OnCollected);
}

void CollectableTutorial::OnCollected(Game::CollectableType type) {
    if (type != collectableType || finished) return;
    if (!Count(collected)) return;
    // Unsubscribes before finishing, so items collected while completion is being announced do not
    // reach this step.
    TutorialEventManager::CollectableCollected.Unsubscribe(this, &CollectableTutorial::OnCollected);
    FinishTutorial();
}

void CollectableTutorial::OnDestroy() {
    // Runs whether or not the step got as far as subscribing, since it can be destroyed in its
    // delay or halfway through its count.
    TutorialEventManager::CollectableCollected.Unsubscribe(this, &CollectableTutorial::OnCollected);
    Tutorial::OnDestroy();
}

std::string CollectableTutorial::Problem() const {
    // Missing references are reported before the general text and amount checks.
    return First({Needs(movePoint, "movePoint"), Tutorial::Problem()});
}

void PileTutorial::StartTutorial() {
    if (passed || started) return;
    Tutorial::StartTutorial();
    PointAt(target.Get());
    // Counted is the one point where the two pile steps differ: it picks the event, and the
    // counting and clean-up here are shared. Subscribing and unsubscribing must both go through it
    // to reach the same event.
    if (Stack::StackBase* pile = stackBase.Get()) Counted(*pile).Subscribe(this, &PileTutorial::OnCounted);
}

void PileTutorial::OnCounted() {
    // The test of `finished` comes first, so a late event neither raises the counter nor updates
    // the card.
    if (finished || !Count(collected)) return;
    if (Stack::StackBase* pile = stackBase.Get()) Counted(*pile).Unsubscribe(this, &PileTutorial::OnCounted);
    FinishTutorial();
}

void PileTutorial::OnDestroy() {
    if (Stack::StackBase* pile = stackBase.Get()) Counted(*pile).Unsubscribe(this, &PileTutorial::OnCounted);
    Tutorial::OnDestroy();
}

std::string PileTutorial::Problem() const {
    return First({Needs(stackBase, "stackBase"), Needs(target, "target"), Tutorial::Problem()});
}

Engine::Event<>& TransferCollectableTutorial::Counted(Stack::StackBase& pile) const {
    // The event carries no item or source, so whatever is added to the pile counts, of whatever
    // kind and whoever brings it.
    return pile.collectableAdded;
}

Engine::Event<>& GetFromStackTutorial::Counted(Stack::StackBase& pile) const {
    // Only RemoveCollectable() without an argument raises this event. Items taken through the
    // overload with the bool or through RemoveReservedCollectable do not advance the step.
    return pile.collectableRemoved;
}

// ---------------------------------------------------------------- ProducerTutorial

void ProducerTutorial::StartTutorial() {
    if (passed || started) return;
    Tutorial::StartTutorial();
    if (ProductionLine::ProductionLineBase* machine = productionLineBase.Get())
        machine->productionFinished.Subscribe(this, &ProducerTutorial::OnProductionFinished);
    PointAt(target.Get());
}

void ProducerTutorial::OnProductionFinished(bool withPlayer) {
    // Production without the player leaves the subscription in place and the step waiting. The
    // first one with the player completes it, whatever the amount says.
    if (!withPlayer || finished) return;
    if (ProductionLine::ProductionLineBase* machine = productionLineBase.Get())
        machine->productionFinished.Unsubscribe(this, &ProducerTutorial::OnProductionFinished);
    FinishTutorial();
}

void ProducerTutorial::OnDestroy() {
    if (ProductionLine::ProductionLineBase* machine = productionLineBase.Get())
        machine->productionFinished.Unsubscribe(this, &ProducerTutorial::OnProductionFinished);
    Tutorial::OnDestroy();
}

std::string ProducerTutorial::Problem() const {
    return First(
        {Needs(productionLineBase, "productionLineBase"), Needs(target, "target"), Tutorial::Problem()});
}

// ---------------------------------------------------------------- EarnMoneyTutorial

void EarnMoneyTutorial::StartTutorial() {
    if (passed || started) return;
    started = true;
    Engine::Ref<EarnMoneyTutorial> self(this);
    _startCall = Engine::DOVirtual::DelayedCall(
        CardDelay,
        [self] {
            EarnMoneyTutorial* t = self.Get();
            if (!t) return;
            TutorialEventManager::OnTutorialStarted(t->tutorialInfo, t->ID);
            t->_isActive = true;
            Game::EventManager::GameCurrencyEarned.Subscribe(t, &EarnMoneyTutorial::OnEarned);
            Game::EventManager::GameCurrencySpent.Subscribe(t, &EarnMoneyTutorial::OnSpent);
            // The player may already hold enough, in which case no further currency event is
            // needed and the step finishes right after its card.
            t->Check();
        },
        this);
}

float EarnMoneyTutorial::Completed() const {
    // Once finished the value stays at the target, even if the money is spent: with an amount of
    // 100 it still reads 100 after the balance drops to 20.
    return _isFinished ? static_cast<float>(tutorialInfo.amount)
                       : std::min(Balance(), static_cast<float>(tutorialInfo.amount));
}

// Measures the money held, not the money earned since the start, so spending sets the card back.
// For an amount of 50, a balance of 30 shows 30 of 50, and 70 shows 50 of 50 and finishes.
void EarnMoneyTutorial::Check() {
    if (!_isActive) return;
    const float amount = static_cast<float>(tutorialInfo.amount);
    // The card counts up to the target and no further.
    TutorialEventManager::OnTutorialUpdated(std::min(Balance(), amount), amount);
    if (Balance() / amount >= 1.0f) Finish();
}

void EarnMoneyTutorial::OnEarned(Game::CurrencyType type, glm::vec2, int, int) {
    if (type == Game::CurrencyType::ArcadeMoney) Check();
}

void EarnMoneyTutorial::OnSpent(Game::CurrencyType type, double) {
    // Spending cannot complete the step by itself; it is followed so that the card comes down with
    // the balance.
    if (type == Game::CurrencyType::ArcadeMoney) Check();
}

void EarnMoneyTutorial::Finish() {
    if (_isFinished || !_isActive) return;
    // Both flags and the subscriptions are settled before FinishTutorial, so a currency event
    // raised during completion does not run Check again.
    _isActive = false;
    _isFinished = true;
    Unsubscribe();
    FinishTutorial();
    _startCall.Kill();
}

void EarnMoneyTutorial::Unsubscribe() {
    Game::EventManager::GameCurrencyEarned.Unsubscribe(this, &EarnMoneyTutorial::OnEarned);
    Game::EventManager::GameCurrencySpent.Unsubscribe(this, &EarnMoneyTutorial::OnSpent);
}

void EarnMoneyTutorial::OnDestroy() {
    Unsubscribe();
    Tutorial::OnDestroy();
}

// ---------------------------------------------------------------- UnlockTutorial

void UnlockTutorial::Awake() {
    Tutorial::Awake();
    // A step with no predecessor listens from creation, so an unlock before its start still
    // completes it. The others subscribe in StartTutorial under the opposite condition, which
    // keeps a step from subscribing twice.
    if (!prevTutorial.Get()) Subscribe();
}

void UnlockTutorial::Subscribe() {
    if (UnlockSystem::UnlockItem* item = unlockItem.Get()) {
        item->unlocked.Subscribe(this, &UnlockTutorial::OnUnlocked);
        item->unlockPercentChanged.Subscribe(this, &UnlockTutorial::OnPercent);
    }
}

void UnlockTutorial::Unsubscribe() {
    if (UnlockSystem::UnlockItem* item = unlockItem.Get()) {
        item->unlocked.Unsubscribe(this, &UnlockTutorial::OnUnlocked);
        item->unlockPercentChanged.Unsubscribe(this, &UnlockTutorial::OnPercent);
    }
}

void UnlockTutorial::StartTutorial() {
    if (passed || started) return;
    started = true;
    if (prevTutorial.Get()) Subscribe();
    Engine::Ref<UnlockTutorial> self(this);
    // Card, target and pad pointer are held back together, so killing this one call on an early
    // unlock suppresses all three.
    _cardCall = Engine::DOVirtual::DelayedCall(
        CardDelay,
        [self] {
            UnlockTutorial* t = self.Get();
            if (!t) return;
            TutorialEventManager::OnTutorialStarted(t->tutorialInfo, t->ID);
            PointAt(t->target.Get());
            PlayPadPointer(t->target.Get());
        },
        this);
    _checkCall = FinishIfUnlockedLater(unlockItem.Get(), false, [this] { OnUnlocked(true); });
}

float UnlockTutorial::Completed() const {
    // Progress comes from the price paid, not from a counter, so payments made before the step
    // started are included.
    return PaidShare(unlockItem.Get(), finished);
}

void UnlockTutorial::OnUnlocked(bool isNormalUnlock) {
    Unsubscribe();
    _cardCall.Kill();
    // An unlock that is not a normal one ends the listening and drops the card, but does not
    // complete the step from here.
    if (isNormalUnlock) FinishTutorial();
}

void UnlockTutorial::OnPercent(float percent) {
    // The first step of a chain may be subscribed before it starts; payments made then must not
    // move the card of whatever is showing.
    if (started && !finished) TutorialEventManager::OnTutorialPercentChanged(percent);
}

void UnlockTutorial::OnDestroy() {
    Unsubscribe();
    Tutorial::OnDestroy();
}

std::string UnlockTutorial::Problem() const {
    return First({Needs(unlockItem, "unlockItem"), Needs(target, "target"), Tutorial::Problem()});
}

UnlockSystem::UnlockItem* UnlockTutorial::Unlockable() const {
    return unlockItem.Get();
}

// ---------------------------------------------------------------- UnlockTutorialGold

UnlockSystem::UnlockItem* UnlockTutorialGold::Unlockable() const {
    return unlockItem.Get();
}

void UnlockTutorialGold::Awake() {
    Tutorial::Awake();
    // Listens from creation, apart from the handler added at the start, so an unlock before this
    // step's turn is remembered.
    if (UnlockSystem::UnlockItem* item = unlockItem.Get())
        item->unlocked.Subscribe(this, &UnlockTutorialGold::OnNoted);
}

void UnlockTutorialGold::Start() {
    if (passed) return;
    // A condition restored from the store raises no event after a restart, so the watch on
    // earnings has to be set up here.
    if (conditionMet) Watch(true);
}

void UnlockTutorialGold::SetConditionMet() {
    Tutorial::SetConditionMet();
    // The usual way in during play: once the previous step is done, each gain of arcade money is
    // tested against the price.
    if (!passed && !_isStarted) Watch(true);
}

void UnlockTutorialGold::Watch(bool on) {
    // The flag makes repeated calls harmless, so callers can switch the watch on or off without
    // knowing its state, and the handler is subscribed at most once.
    if (on == _watching) return;
    _watching = on;
    if (on)
        Game::EventManager::GameCurrencyEarned.Subscribe(this, &UnlockTutorialGold::OnEarned);
    else
        Game::EventManager::GameCurrencyEarned.Unsubscribe(this, &UnlockTutorialGold::OnEarned);
}

bool UnlockTutorialGold::Affordable() const {
    const UnlockSystem::UnlockItem* item = unlockItem.Get();
    // Compares with what is left to pay: an item with 30 still owed is affordable at a balance of
    // 30, whatever it cost at first. Without an item the answer is no, so the step cannot start.
    return item && Balance() >= static_cast<float>(item->unlockPrice);
}

void UnlockTutorialGold::OnEarned(Game::CurrencyType type, glm::vec2, int, int) {
    // Called on every gain of this currency until the step starts; StartTutorial does the
    // remaining checks and ignores a call that comes too early.
    if (type == Game::CurrencyType::ArcadeMoney && Affordable()) StartTutorial();
}

void UnlockTutorialGold::StartTutorial() {
    // Only the chain's current step starts (a step resumed past its condition waits for its turn).
    if (passed || _isStarted || ID != Managers::TutorialManager::unlockIndex || !Affordable()) return;
    // Set before the base start and the subscriptions, so that a further earning or a direct call
    // cannot run this part twice.
    _isStarted = true;
    Tutorial::StartTutorial();
    if (UnlockSystem::UnlockItem* item = unlockItem.Get()) {
        item->unlocked.Subscribe(this, &UnlockTutorialGold::OnUnlocked);
        item->unlockPercentChanged.Subscribe(this, &UnlockTutorialGold::OnPercent);
    }
    // The watch has done its work once the step runs; later earnings are of no interest to it.
    Watch(false);
    Engine::Ref<UnlockTutorialGold> self(this);
    // The card itself is scheduled by the base start; this call adds the target, the pad pointer
    // and a progress of zero.
    _cardCall = Engine::DOVirtual::DelayedCall(
        CardDelay,
        [self] {
            UnlockTutorialGold* t = self.Get();
            if (!t) return;
            PointAt(t->target.Get());
            PlayPadPointer(t->target.Get());
            TutorialEventManager::OnTutorialPercentChanged(0.0f);
        },
        this);
    // The member is passed by reference, so an unlock noted while the delay runs is seen as well.
    _checkCall = FinishIfUnlockedLater(unlockItem.Get(), _finished, [this] { OnUnlocked(true); });
}

void UnlockTutorialGold::OnNoted(bool) {
    _finished = true;
}

void UnlockTutorialGold::OnUnlocked(bool isNormalUnlock) {
    // An unlock before the start is left to OnNoted. The test of `finished` stops the event and
    // the delayed check from both completing the step.
    if (!_isStarted || finished) return;
    Watch(false);
    _cardCall.Kill();
    if (UnlockSystem::UnlockItem* item = unlockItem.Get()) {
        item->unlocked.Unsubscribe(this, &UnlockTutorialGold::OnUnlocked);
        item->unlockPercentChanged.Unsubscribe(this, &UnlockTutorialGold::OnPercent);
    }
    if (isNormalUnlock) FinishTutorial();
}

void UnlockTutorialGold::OnPercent(float percent) {
    // No test for the start is needed, because the subscription is made only in StartTutorial.
    if (!finished) TutorialEventManager::OnTutorialPercentChanged(percent);
}

float UnlockTutorialGold::Completed() const {
    return PaidShare(unlockItem.Get(), finished);
}

void UnlockTutorialGold::OnDestroy() {
    Watch(false);
    if (UnlockSystem::UnlockItem* item = unlockItem.Get()) {
        // OnNoted was attached at creation and the other two at the start, so all three have to be
        // removed here whatever stage the step reached.
        item->unlocked.Unsubscribe(this, &UnlockTutorialGold::OnNoted);
        item->unlocked.Unsubscribe(this, &UnlockTutorialGold::OnUnlocked);
        item->unlockPercentChanged.Unsubscribe(this, &UnlockTutorialGold::OnPercent);
    }
    Tutorial::OnDestroy();
}

std::string UnlockTutorialGold::Problem() const {
    return First({Needs(unlockItem, "unlockItem"), Needs(target, "target"), Tutorial::Problem()});
}

// ---------------------------------------------------------------- UnlockWorkerTutorial

UnlockSystem::UnlockItem* UnlockWorkerTutorial::Unlockable() const {
    // The worker's pad is handed out as a plain unlock item, the same type the other unlock steps
    // return.
    return workerArea.Get();
}

void UnlockWorkerTutorial::Awake() {
    Tutorial::Awake();
    if (UnlockSystem::UnlockItem* item = workerArea.Get())
        item->unlocked.Subscribe(this, &UnlockWorkerTutorial::OnNoted);
}

void UnlockWorkerTutorial::LateUpdate() {
    // Checked every frame until the condition is met, because other code may switch the pad on in
    // the meantime and it has to be hidden again.
    if (conditionMet || passed) return;
    UnlockSystem::UnlockItem* item = workerArea.Get();
    // An unlocked pad is left alone, and one that is already inactive is not recorded as hidden,
    // since this step did not hide it.
    if (item && !item->isUnlocked && item->gameObject->ActiveSelf()) {
        item->gameObject->SetActive(false);
        _hidden = true;
    }
}

void UnlockWorkerTutorial::SetConditionMet() {
    Tutorial::SetConditionMet();
    // Only what this step hid comes back: the unlock order decides when the pad opens.
    if (UnlockSystem::UnlockItem* item = workerArea.Get(); item && _hidden) item->gameObject->SetActive(true);
    // Cleared so that a second call does not switch on a pad that something else has turned off
    // since.
    _hidden = false;
}

void UnlockWorkerTutorial::StartTutorial() {
    if (passed || started) return;
    Tutorial::StartTutorial();
    if (UnlockSystem::UnlockItem* item = workerArea.Get())
        item->unlocked.Subscribe(this, &UnlockWorkerTutorial::OnUnlocked);
    PointAt(target.Get());
    // If the worker was unlocked before this step subscribed, no event will follow, and this
    // delayed look completes the step instead.
    _checkCall = FinishIfUnlockedLater(workerArea.Get(), _finished, [this] { OnUnlocked(true); });
}

void UnlockWorkerTutorial::OnNoted(bool) {
    _finished = true;
}

void UnlockWorkerTutorial::OnUnlocked(bool isNormalUnlock) {
    // Can be reached from the event and from the delayed check; the guard in FinishTutorial makes
    // the second arrival do nothing.
    if (UnlockSystem::UnlockItem* item = workerArea.Get())
        item->unlocked.Unsubscribe(this, &UnlockWorkerTutorial::OnUnlocked);
    if (isNormalUnlock) FinishTutorial();
}

void UnlockWorkerTutorial::OnDestroy() {
    if (UnlockSystem::UnlockItem* item = workerArea.Get()) {
        item->unlocked.Unsubscribe(this, &UnlockWorkerTutorial::OnNoted);
        item->unlocked.Unsubscribe(this, &UnlockWorkerTutorial::OnUnlocked);
    }
    Tutorial::OnDestroy();
}

std::string UnlockWorkerTutorial::Problem() const {
    return First({Needs(workerArea, "workerArea"), Needs(target, "target"), Tutorial::Problem()});
}

// ---------------------------------------------------------------- upgrade steps

Engine::Event<> OpenUpgradePanelTutorial::OpenUpgradePanelTutorialStarted;
MM_STATIC_RESET(OpenUpgradePanelTutorial::OpenUpgradePanelTutorialStarted);

void OpenUpgradePanelTutorial::StartTutorial() {
    if (passed || started) return;
    Tutorial::StartTutorial();
    // Raised before the click is listened for, so a click reported by one of these listeners
    // during the call does not complete the step.
    OpenUpgradePanelTutorialStarted.Raise();
    TutorialEventManager::UpgradeButtonClicked.Subscribe(this, &OpenUpgradePanelTutorial::OnClicked);
}

void OpenUpgradePanelTutorial::OnClicked() {
    // Removing the handler first makes one click enough and keeps later ones from reaching this
    // step.
    TutorialEventManager::UpgradeButtonClicked.Unsubscribe(this, &OpenUpgradePanelTutorial::OnClicked);
    FinishTutorial();
}

void OpenUpgradePanelTutorial::OnDestroy() {
    TutorialEventManager::UpgradeButtonClicked.Unsubscribe(this, &OpenUpgradePanelTutorial::OnClicked);
    Tutorial::OnDestroy();
}

void UpgradeTutorial::StartTutorial() {
    if (passed || started) return;
    Tutorial::StartTutorial();
    Engine::Ref<UpgradeTutorial> self(this);
    // Listening starts half a second after the step does, so an upgrade bought within that time
    // does not count.
    _listenCall = Engine::DOVirtual::DelayedCall(
        0.5f,
        [self] {
            UpgradeTutorial* t = self.Get();
            if (!t) return;
            ::ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelItem::upgradedType.Subscribe(
                t, &UpgradeTutorial::OnUpgraded);
            TutorialEventManager::OnUpgradeTutorialStarted(static_cast<int32_t>(t->upgradeType));
        },
        this, true);
}

void UpgradeTutorial::OnUpgraded(ArcadeUpgradeType type) {
    // Upgrades of other types leave the step listening, so the player can buy them first without
    // completing it.
    if (type != upgradeType || finished) return;
    ::ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelItem::upgradedType.Unsubscribe(
        this, &UpgradeTutorial::OnUpgraded);
    // The stop signal goes out before completion is announced, so this step's upgrade hint has
    // been called off before listeners hear that the step finished.
    TutorialEventManager::OnUpgradeTutorialStopped(static_cast<int32_t>(upgradeType));
    FinishTutorial();
}

// upgradedType is static and lives on after the step, so the handler must be removed here or a
// later upgrade would call into a destroyed object.
void UpgradeTutorial::OnDestroy() {
    ::ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelItem::upgradedType.Unsubscribe(
        this, &UpgradeTutorial::OnUpgraded);
    Tutorial::OnDestroy();
}

}  // namespace ArcadeIdle::Scripts
