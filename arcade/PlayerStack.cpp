/*
 * Keeps the carried pile in a CollectableHolder made in Awake, and runs money as free flights
 * beside it. An ordinary pick-up passes the capacity check, changes owner, is parented to the
 * anchor and sent to its slot, then joins the holder before stackCountChanged is raised. Slots are
 * computed from the item beneath, so after a removal the rest is re-placed from the bottom up.
 * Money callbacks look up their objects again through Ref on each call, because a note or carrier
 * may be gone by then.
 */
#include "arcade/PlayerStack.h"

#include <algorithm>
#include <cmath>

#include "arcade/BonusItemDataContainer.h"
#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/PlayerData.h"
#include "arcade/TutorialEventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/EventManager.h"
#include "meta/CurrencySaveController.h"
#include "ui/audio/AudioController.h"
#include "ui/audio/HapticManager.h"

// The two bonus sizes are registered as not saved because they are set at run time, one by the
// bonus events and the other through SetSkinStackSize.
MM_REFLECT(ArcadeIdle::Scripts::Stack::PlayerStack, "PlayerStack") {
    using T = ArcadeIdle::Scripts::Stack::PlayerStack;
    type.Base<Engine::Component>()
        .Field("stackPoint", &T::stackPoint)
        .Field("duration", &T::duration)
        .Field("columnCount", &T::columnCount)
        .Field("rowCount", &T::rowCount)
        .Field("collectableOffset", &T::collectableOffset)
        .Field("maxCollectableCount", &T::maxCollectableCount)
        .Field("collectHaptic", &T::collectHaptic)
        .Field("throwRationMultiplier", &T::throwRationMultiplier)
        .Field("throwForceMultiplier", &T::throwForceMultiplier)
        .Field("rotationXRange", &T::rotationXRange)
        .Field("rotationYRange", &T::rotationYRange)
        .Field("throwGravity", &T::throwGravity)
        .Field("throwDuration", &T::throwDuration)
        .Field("throwCollectDuration", &T::throwCollectDuration)
        .Field("bonusSize", &T::bonusSize, Engine::FieldNotSaved)
        .Field("skinBonusSize", &T::skinBonusSize, Engine::FieldNotSaved)
        .Field("ease", &T::ease);
}

namespace ArcadeIdle::Scripts::Stack {

namespace {

// Without an AudioController the request is dropped, so callers need no check of their own.
void RequestAudio(UI::AudioType type) {
    if (UI::AudioController* audio = UI::AudioController::Instance) audio->RequestAudio(type);
}

}  // namespace

// The holder is created here; until then the count reads 0 and AddCollectable refuses everything.
// Reflected values of maxCollectableCount and duration are overwritten by the settings.
void PlayerStack::Awake() {
    _collectables = std::make_shared<CollectableHolder>();
    if (!playerSettings) playerSettings = Data::PlayerData::Load();
    collectableMoveCurve = playerSettings->collectableMoveCurve;
    maxCollectableCount = playerSettings->playerStackCount;
    duration = playerSettings->collectableCollectDuration;
    Game::EventManager::ActivateBonus.Subscribe(this, &PlayerStack::SetBonusSize);
    Game::EventManager::DeactivateBonus.Subscribe(this, &PlayerStack::ResetBonusSize);
    _maxSize = 0.0f;
    // Extents are half sizes, hence the doubling. The measurement happens once, so without a
    // manager at this moment _maxSize stays 0.
    if (CollectableManager* manager = CollectableManager::Instance)
        for (Game::CollectableType type : AllCollectableTypes())
            _maxSize = std::max(_maxSize, manager->GetPredefinedBounds(type).bounds.extents.z * 2.0f);
}

void PlayerStack::OnDestroy() {
    Game::EventManager::ActivateBonus.Unsubscribe(this, &PlayerStack::SetBonusSize);
    Game::EventManager::DeactivateBonus.Unsubscribe(this, &PlayerStack::ResetBonusSize);
}

Engine::Transform* PlayerStack::Anchor() const {
    Engine::Transform* anchor = stackPoint.Get();
    return anchor ? anchor : transform;
}

// Plain sum without clamping: base 6, upgrades 2, glove 3 and skin 0 give 11.
int PlayerStack::Capacity() const {
    return maxCollectableCount + _extraSize + bonusSize + skinBonusSize;
}

int PlayerStack::GetCount() const {
    return _collectables ? _collectables->GetCollectableCount() : 0;
}

// The comparison is strict, so a full pile has no space, and neither has one left over capacity
// when a bonus ends, such as 8 carried with room for 6.
bool PlayerStack::HasSpace() const {
    return GetCount() < Capacity();
}

Collectable* PlayerStack::Get(int index) const {
    return _collectables ? _collectables->Get(index) : nullptr;
}

Collectable* PlayerStack::GetFirstCollectable() const {
    return Get(0);
}

// Adding plays this only with collectHaptic set, while RemoveCollectable plays it regardless. The
// delayed click is tied to the owner passed in.
void PlayerStack::PlayPickupFeedback(const Engine::Object* owner) {
    UI::HapticManager::Haptic(Engine::HapticType::LightImpact);
    Engine::DOVirtual::DelayedCall(
        0.5f, [] { RequestAudio(UI::AudioType::ButtonClick); }, owner);
}

// Money is handled before the capacity check, so a full pile still takes it. On false the item has
// not been touched and stays with the caller.
bool PlayerStack::AddCollectable(Collectable* item) {
    if (!item || !_collectables) return false;
    using Managers::TutorialEventManager;
    if (item->collectableType == CollectableType::Money) {
        item->OnCollected(_collectables, false);
        CollectMoney(item);
        TutorialEventManager::OnCollectableCollected(CollectableType::Money);
        return true;
    }
    // Taken before the item is listed, so this one number is both the new item's slot index and
    // the carried count that stretches its flight.
    const int count = GetCount();
    if (count >= Capacity()) return false;
    TutorialEventManager::OnCollectableCollected(item->collectableType);
    if (collectHaptic) PlayPickupFeedback(this);
    // Taking over stops any flight still running on the item, so it must come before
    // MoveCollectable starts the new one.
    item->OnCollected(_collectables, false);
    item->SetParent(Anchor());
    MoveCollectable(item, count, false, count);
    _collectables->AddCollectable(item);
    stackCountChanged.Raise(GetCount());
    return true;
}

// Slot 0 is the anchor's origin; higher slots add the full height of the item below plus the gap.
// With half height 0.2 and gap 0.06, the slots lie at 0, 0.46 and 0.92.
void PlayerStack::MoveCollectable(Collectable* item, int index, bool isStatic, int carriedBefore) {
    glm::vec3 target(0.0f);
    if (index > 0) {
        if (Collectable* below = _collectables->Get(index - 1)) {
            float extentY = 0.0f;
            if (CollectableManager* manager = CollectableManager::Instance)
                extentY = manager->GetPredefinedBounds(below->collectableType).bounds.extents.y;
            target = glm::vec3(0.0f, 2.0f * extentY + below->localPosition.y + collectableOffset, 0.0f);
        }
    }
    // The planned slot is stored at once, apart from the transform, so the next item can stack on
    // it while this one is still in the air.
    item->localPosition = target;
    // At least 1, since it divides below. With duration 0.5 and rowCount 5, three carried items
    // give 0.725 s, and five start over at 0.5 s.
    const int rows = std::max(rowCount, 1);
    const float time = duration * (static_cast<float>(carriedBefore % rows) * 0.15f + 1.0f);
    MoveToLocalPosition(item, target, time, isStatic);
}

// A curve with fewer than three keys also snaps the item into place. In a flight HopTo handles the
// height while separate tweens of equal length handle x, z and rotation.
void PlayerStack::MoveToLocalPosition(Collectable* item, const glm::vec3& target, float time, bool isStatic) {
    Engine::Transform* t = item->transform;
    if (isStatic || collectableMoveCurve.keys.size() < 3) {
        t->SetLocalPosition(target);
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    item->HopTo(target.y, collectableMoveCurve, time);
    Engine::DOLocalMoveX(t, target.x, time);
    Engine::DOLocalMoveZ(t, target.z, time);
    Engine::DOLocalRotate(t, glm::vec3(0.0f), time);
}

Collectable* PlayerStack::RemoveCollectable(CollectableType type, bool& isNull) {
    isNull = true;
    if (!_collectables) return nullptr;
    // Searching from the top finds the topmost match, which leaves the fewest items above the gap.
    for (int i = _collectables->GetCollectableCount() - 1; i >= 0; --i) {
        Collectable* item = _collectables->Get(i);
        if (!item || item->collectableType != type) continue;
        PlayPickupFeedback(this);
        _collectables->RemoveCollectable(item);
        const int count = _collectables->GetCollectableCount();
        stackCountChanged.Raise(count);
        // Must run upwards, because slot j reads the stored position of slot j - 1. Items are
        // snapped, not flown, and listeners have already received the new count.
        for (int j = 0; j < count; ++j)
            if (Collectable* rest = _collectables->Get(j)) MoveCollectable(rest, j, true, j);
        isNull = false;
        return item;
    }
    return nullptr;
}

// Taking the top leaves no gap, so no slot changes. An empty pile raises no event.
Collectable* PlayerStack::RemoveLast() {
    if (!_collectables) return nullptr;
    Collectable* item = _collectables->RemoveLastCollectable();
    if (item) stackCountChanged.Raise(_collectables->GetCollectableCount());
    return item;
}

// Steers the note towards the moving carrier frame by frame. The shared Flight lets the update and
// the completion callback agree on a single payout.
void PlayerStack::CollectMoney(Collectable* note) {
    struct Flight {
        Engine::Ref<Collectable> note;
        float factor = 0.8f;
        bool arrived = false;
        Engine::Tween tween;
    };
    auto flight = std::make_shared<Flight>();
    flight->note = Engine::Ref<Collectable>(note);
    flight->factor = GetWorld().random.Range(0.7f, 0.9f);
    Engine::Ref<PlayerStack> self(this);
    auto arrive = [flight, self] {
        if (flight->arrived) return;
        // Set before the tween is killed and the event raised, so a second call through either
        // path pays nothing.
        flight->arrived = true;
        Collectable* n = flight->note.Get();
        const int value = n ? static_cast<int>(n->amount) : 0;
        if (n) n->Deactivate();
        flight->tween.Kill();
        if (PlayerStack* stack = self.Get()) stack->moneyCollected.Raise(value);
        RequestAudio(UI::AudioType::MoneyCollect);
    };
    // 1.8 s is the upper limit: a note that has not caught up by then is paid out on completion.
    flight->tween = Engine::DOVirtual::Float(
                        0.0f, 1.0f, 1.8f,
                        [flight, self, arrive](float progress) {
                            PlayerStack* stack = self.Get();
                            Collectable* n = flight->note.Get();
                            if (flight->arrived || !stack || !n) return;
                            // This is a step in world units per frame, not a fraction of the way.
                            // The default curve starts at -0.06, so a factor of 0.8 first moves
                            // the note 0.048 away.
                            const float e = stack->ease.Evaluate(progress) * flight->factor;
                            const glm::vec3 p = stack->transform->Position();
                            const glm::vec3 c = n->transform->Position();
                            // The aim is 0.5 above the carrier's position. For a lower note during
                            // the backward phase, -0.1 times the negative step makes it rise
                            // slightly instead of being pushed down.
                            const float vertical = (c.y < p.y + 0.5f && e < 0.0f) ? -0.1f : p.y + 0.5f - c.y;
                            if (e > 0.15f) {
                                const glm::vec3 shrunk =
                                    n->transform->LocalScale() - glm::vec3(Engine::Time::DeltaTime());
                                n->transform->SetLocalScale(glm::max(shrunk, glm::vec3(0.0f)));
                            }
                            const glm::vec3 d(p.x - c.x, vertical, p.z - c.z);
                            const float length = glm::length(d);
                            // A note already at the aim point has no direction; zero avoids
                            // dividing by nothing.
                            const glm::vec3 direction = length > 0.00001f ? d / length : glm::vec3(0.0f);
                            n->transform->SetPosition(c + direction * e);
                            n->transform->Rotate(glm::vec3(1.5f));
                            // Arrival means the distance before this step was shorter than the
                            // step, for example 0.3 against 0.4. Negative steps can never arrive.
                            if (length < e) arrive();
                        },
                        this)
                        .OnComplete(arrive);
}

// Purely the visible throw: it neither checks the balance nor raises moneySpent, which is
// RemoveMoney's part.
void PlayerStack::SendMoney(Engine::Transform* target, float amount) {
    CollectableManager* manager = CollectableManager::Instance;
    Collectable* note = manager && target ? manager->GetMoney(amount) : nullptr;
    if (!note) return;
    Engine::Transform* anchor = Anchor();
    Engine::Transform* t = note->transform;
    t->SetPosition(anchor->Position() + anchor->Right() * GetWorld().random.Range(-0.5f, 0.5f));
    note->DisableCollider();
    // Parented to the anchor first so that the identity rotation means the anchor's facing, and
    // the random pitch and yaw spread around it. The launch velocity is then read in world space.
    t->SetParent(anchor, true);
    t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->Rotate(glm::vec3(GetWorld().random.Range(rotationXRange.x, rotationXRange.y),
                        GetWorld().random.Range(rotationYRange.x, rotationYRange.y), 0.0f));
    // Held through a shared pointer because the fall changes it from frame to frame inside the
    // callback.
    auto velocity = std::make_shared<glm::vec3>(t->Forward() * throwForceMultiplier *
                                                GetWorld().random.Range(0.7f, 1.1f));
    const float fall = throwGravity * GetWorld().random.Range(1.0f, 1.25f);
    const glm::vec3 spin = GetWorld().random.OnUnitSphere();
    t->SetParent(nullptr, true);
    // Scales the whole motion, fall included: at distance 4, a launch speed of 1 covers 2 units in
    // 0.5 s before the fall is counted.
    const float distance = glm::distance(t->Position(), target->Position());
    t->SetParent(target, true);
    // The callbacks take copies of these fields rather than the pile itself, so a thrown note can
    // finish without its thrower.
    const float spinRate = throwRationMultiplier;
    const float sinkTime = throwCollectDuration;
    Engine::Ref<Collectable> ref(note);
    Engine::Ref<Engine::Transform> targetRef(target);
    Engine::DOVirtual::Float(
        0.0f, 1.0f, throwDuration,
        [ref, velocity, fall, spin, distance, spinRate](float) {
            Collectable* n = ref.Get();
            if (!n) return;
            const float dt = Engine::Time::DeltaTime();
            n->transform->SetPosition(n->transform->Position() + *velocity * dt * distance);
            velocity->y -= dt * fall;
            n->transform->Rotate(spin * dt * spinRate);
        },
        note)
        .OnComplete([ref, targetRef, sinkTime] {
            Collectable* n = ref.Get();
            Engine::Transform* to = targetRef.Get();
            if (!n) return;
            RequestAudio(UI::AudioType::MoneySpend);
            if (to) n->transform->SetParent(to, true);
            // The end point is local to the parent, so the note follows a moving target while
            // sinking to one unit below its origin.
            Engine::DOLocalMove(n->transform, glm::vec3(0.0f, -1.0f, 0.0f), sinkTime).OnComplete([ref] {
                if (Collectable* c = ref.Get()) c->Deactivate();
            });
        });
}

void PlayerStack::RemoveMoney(int amount) {
    if (Casual::Scripts::CurrencySaveController::HasCurrencyAmount(Game::CurrencyType::ArcadeMoney,
                                                                   static_cast<float>(amount)))
        moneySpent.Raise(amount);
}

// The amount replaces the earlier bonus instead of adding to it, and 2.7 counts as 2. Other bonus
// kinds leave the capacity alone.
void PlayerStack::SetBonusSize(Game::BonusItemType type, const Game::BonusItemDataContainer& data) {
    if (type == Game::BonusItemType::Glove) bonusSize = static_cast<int>(data.amount);
}

void PlayerStack::ResetBonusSize(Game::BonusItemType type) {
    if (type == Game::BonusItemType::Glove) bonusSize = 0;
}

}  // namespace ArcadeIdle::Scripts::Stack
