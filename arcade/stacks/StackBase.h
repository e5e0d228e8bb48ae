#pragma once
// A ground pile: the input and output of a machine, the output of a raw-material source, a money pile,
// a counter, the bin. Its `collectables` list is the truth about what lies there. It has no capacity of
// its own: it lays its items out in a flat grid or in layers under `stackParent` and flies each new item
// to its slot along a height curve (machines and sources that feed piles keep their own limits).
//
// `stackCount` is the logical count: items present minus items reserved by walkers that have claimed
// the top item before arriving (ReserveCollectable / RemoveReservedCollectable).

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "arcade/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::Stack {

class Collectable;
class CollectableHolder;

class StackBase : public Engine::Component {
public:
    using CollectableType = Game::CollectableType;

    /// Raised by RemoveCollectable() just before the item leaves.
    Engine::Event<> collectableRemoved;
    /// Raised after an item was added.
    Engine::Event<> collectableAdded;

    /// Height profile of an item's flight onto the pile (three keys at least; fewer place items at once).
    ::ArcadeIdle::Data::AnimationCurve collectableMoveCurve{{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};
    /// The pile's main kind (shown on its pad; a Money pile pays out in bulk).
    CollectableType collectableType = CollectableType::Sample;
    /// Parent of the lying items (the pile's own object when unset).
    Engine::Ref<Engine::Transform> stackParent;
    /// Where walkers stand to use the pile (the pile's own object when unset).
    Engine::Ref<Engine::Transform> stackGetPoint;
    /// Gaps between slots: x between columns; flat piles space rows by y, layered piles layers by y and
    /// rows by z.
    glm::vec3 offset{0.05f, 0.05f, 0.05f};
    /// Slots per row.
    int rowCount = 3;
    /// Rows per layer (layered layout only).
    int columnCount = 3;
    /// Base flight time, seconds.
    float moveDurationMultiplier = 0.5f;
    /// Layered layout instead of a flat grid.
    bool is3D = false;
    /// Items go back to their pool when their flight ends (they stay listed until taken from the pool).
    bool destroyOnCollect = false;
    /// Logical count: items present minus reservations.
    int stackCount = 0;
    /// Kinds a StackCollectArea hands to this pile (the main kind is appended when created).
    std::vector<CollectableType> acceptableTypes;

    /// Takes an item and flies it to its slot; always true.
    virtual bool AddCollectable(Collectable* item);
    /// Takes an item with a short straight move instead of the arc.
    void AddCollectableNoMove(Collectable* item);
    /// Takes the top item away, raising collectableRemoved; the caller makes sure the pile is not empty.
    Collectable* RemoveCollectable();
    /// The same without the event; `hasCollectable` false and null when empty.
    Collectable* RemoveCollectable(bool& hasCollectable);
    /// A walker claims the top item: stackCount − 1.
    void ReserveCollectable() { --stackCount; }
    /// Takes the top item without touching stackCount.
    Collectable* RemoveReservedCollectable();
    /// Any item present.
    bool HasCollectable() const { return GetCount() > 0; }
    /// Items present.
    int GetCount() const;
    /// The item at `index` (0 = first to arrive), or null.
    Collectable* Get(int index) const;
    /// Replaces the main kind (the old one leaves acceptableTypes, the new one is appended).
    void SetStackType(CollectableType type);
    /// Appends a kind to acceptableTypes.
    void AddStackType(CollectableType type) { acceptableTypes.push_back(type); }
    /// rowCount = columnCount = n.
    void SetStackRowColumn(int n) { rowCount = columnCount = n; }
    /// Where walkers stand to use the pile.
    Engine::Transform* GetPoint() const;
    /// Parent of the lying items.
    Engine::Transform* Parent() const;

    /// Slot of `item` at `index`, local to the pile's parent: a flat grid or layers.
    static glm::vec3 GetStackPosition(const Collectable* item, int index, const glm::vec3& offset,
                                      int rowCount, int columnCount, bool is3D);

    /// Creation step: appends collectableType to acceptableTypes.
    void Awake() override;

protected:
    /// Lists `item` and reparents it; returns the slot it goes to.
    glm::vec3 Take(Collectable* item);
    /// The arc flight to `slot` over `time`; returns the item to its pool at the end with destroyOnCollect.
    void Fly(Collectable* item, const glm::vec3& slot, float time);
    std::shared_ptr<CollectableHolder> _collectables;
};

}  // namespace ArcadeIdle::Scripts::Stack
