// The pads that move items between a player's carried pile and a ground pile.

#include <algorithm>

#include "arcade/ActivationArea.h"
#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/stacks/SellCollectArea.h"
#include "arcade/stacks/StackBase.h"
#include "arcade/stacks/StackCollectArea.h"
#include "arcade/stacks/StackGetArea.h"
#include "arcade/stacks/TrashCan.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/physics/Collider.h"

// Registers the pad components for reflection and implements their transfers. Awake ties a pad to
// two events of its activation area: areaTriggered turns the entering collider into a carried pile
// and remembers it, and areaUpdate runs CheckItem, which moves items between that pile and
// stackBase. SellCollectArea and TrashCan reuse this wiring and differ in what they take, while
// StackGetArea has its own and moves items towards the player. Until a carrier has been
// remembered, CheckItem does nothing.
MM_REFLECT(ArcadeIdle::Scripts::Stack::StackCollectArea, "StackCollectArea") {
    using T = ArcadeIdle::Scripts::Stack::StackCollectArea;
    // playerStack is registered as not saved; OnAreaTriggered fills it in at run time.
    type.Base<Engine::Component>()
        .Field("icon", &T::icon)
        .Field("showIcon", &T::showIcon)
        .Field("stackBase", &T::stackBase)
        .Field("activationArea", &T::activationArea)
        .Field("playerStack", &T::playerStack, Engine::FieldNotSaved);
}

MM_REFLECT(ArcadeIdle::Scripts::Stack::SellCollectArea, "SellCollectArea") {
    type.Base<ArcadeIdle::Scripts::Stack::StackCollectArea>().Field(
        "sellables", &ArcadeIdle::Scripts::Stack::SellCollectArea::sellables);
}

MM_REFLECT(ArcadeIdle::Scripts::Stack::TrashCan, "TrashCan") {
    type.Base<ArcadeIdle::Scripts::Stack::StackCollectArea>();
}

MM_REFLECT(ArcadeIdle::Scripts::Stack::StackGetArea, "StackGetArea") {
    using T = ArcadeIdle::Scripts::Stack::StackGetArea;
    type.Base<Engine::Component>()
        .Field("stackBase", &T::stackBase)
        .Field("activationArea", &T::activationArea);
}

namespace ArcadeIdle::Scripts::Stack {

// Searches from the collider's object up through its parents, so a collider on a child of the
// player still resolves. Null means no collider, no owning object or no handler.
PlayerStack* PlayerStackOf(const Engine::Collider* collider) {
    if (!collider || !collider->gameObject) return nullptr;
    auto* handler = collider->gameObject->GetComponentInParent<Player::PlayerReferenceHandler>();
    return handler ? handler->playerStack.Get() : nullptr;
}

// ---------------------------------------------------------------- StackCollectArea

void StackCollectArea::Awake() {
    if (ActivationArea* area = activationArea.Get()) {
        area->areaTriggered.Subscribe(this, &StackCollectArea::OnAreaTriggered);
        // CheckItem is virtual, so this one subscription also runs the override in
        // SellCollectArea.
        area->areaUpdate.Subscribe(this, &StackCollectArea::CheckItem);
    }
}

void StackCollectArea::Start() {
    Engine::Transform* spot = icon.Get();
    StackBase* pile = stackBase.Get();
    CollectableManager* manager = CollectableManager::Instance;
    if (!showIcon || !spot || !pile || !manager) return;
    // The kind's model, shrunk and without its pick-up trigger, lies on the pad as its sign.
    if (Collectable* sign = manager->GetCollectable(pile->collectableType)) {
        sign->DisableCollider();
        // Parented before the local values are set, because they are relative to the icon.
        sign->transform->SetParent(spot, false);
        sign->transform->SetLocalPosition(glm::vec3(0.0f));
        sign->transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        sign->transform->SetLocalScale(glm::vec3(0.6f));
    }
}

// A collider that belongs to no player leaves the remembered pile unchanged.
void StackCollectArea::OnAreaTriggered(Engine::Collider* collider) {
    if (PlayerStack* stack = PlayerStackOf(collider)) playerStack = stack;
}

void StackCollectArea::CheckItem() {
    PlayerStack* carried = playerStack.Get();
    StackBase* pile = stackBase.Get();
    if (!carried || !pile) return;
    // Iterates over a copy, so a change to the pile's list during a transfer cannot invalidate the
    // loop.
    const std::vector<Game::CollectableType> kinds = pile->acceptableTypes;
    // Moves at most one item per accepted kind each tick: with three accepted kinds carried, three
    // items move.
    for (Game::CollectableType kind : kinds) {
        bool isNull = true;
        if (Collectable* item = carried->RemoveCollectable(kind, isNull); !isNull && item)
            pile->AddCollectable(item);
    }
}

// ---------------------------------------------------------------- SellCollectArea

void SellCollectArea::CheckItem() {
    PlayerStack* carried = playerStack.Get();
    StackBase* pile = stackBase.Get();
    if (!carried || !pile) return;
    for (Game::CollectableType kind : sellables) {
        bool isNull = true;
        Collectable* item = carried->RemoveCollectable(kind, isNull);
        if (isNull || !item) continue;
        pile->AddCollectable(item);
        // Stops after one item, so a later kind moves only on ticks when no earlier one could be
        // taken.
        return;
    }
}

// ---------------------------------------------------------------- TrashCan

void TrashCan::Awake() {
    StackCollectArea::Awake();
    StackBase* bin = stackBase.Get();
    if (!bin) return;
    bin->acceptableTypes = AllCollectableTypes();
    // Money is dropped from the full list, so the inherited CheckItem never bins the player's
    // notes.
    std::erase(bin->acceptableTypes, Game::CollectableType::Money);
}

// ---------------------------------------------------------------- StackGetArea

void StackGetArea::Awake() {
    if (ActivationArea* area = activationArea.Get()) {
        area->areaTriggered.Subscribe(this, &StackGetArea::OnAreaTriggered);
        area->areaUpdate.Subscribe(this, &StackGetArea::CheckItem);
    }
}

void StackGetArea::OnAreaTriggered(Engine::Collider* collider) {
    if (PlayerStack* stack = PlayerStackOf(collider)) _playerStack = stack;
}

// Notes to hand over in one tick. The limits are strict: 51 gives 20, 50 gives 10, 20 gives 5, and
// 10 or fewer go all at once. A pile of 60 left alone empties in six ticks: 20, 10, 10, 5, 5, 10.
int StackGetArea::BulkPayout(int count) {
    if (count > 50) return 20;
    if (count > 20) return 10;
    if (count > 10) return 5;
    return count;
}

void StackGetArea::CheckItem() {
    PlayerStack* carried = _playerStack.Get();
    StackBase* pile = stackBase.Get();
    if (!carried || !pile || !pile->HasCollectable()) return;
    if (pile->collectableType == Game::CollectableType::Money) {
        // The amount is fixed from the count before the first removal. Notes skip the HasSpace
        // check, so a full carrier still collects them.
        for (int n = BulkPayout(pile->GetCount()); n > 0 && pile->HasCollectable(); --n)
            if (Collectable* note = pile->RemoveCollectable()) carried->AddCollectable(note);
        return;
    }
    // Space is checked before removal, so an item does not leave the pile without room for it.
    if (carried->HasSpace())
        if (Collectable* item = pile->RemoveCollectable()) carried->AddCollectable(item);
}

}  // namespace ArcadeIdle::Scripts::Stack
