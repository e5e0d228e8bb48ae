#pragma once
// The pile a character carries: the player's, and the same class for carriers and the salesman. Items
// stack in one column on `stackPoint` (their parent while carried), each flying there along a height
// curve; money is never counted or listed: it flies into the carrier and becomes `moneyCollected`.
//
// Capacity = maxCollectableCount + extra size (upgrades) + bonusSize (glove) + skinBonusSize. A lower
// capacity never drops what is already carried; only new pick-ups are refused.
//
// Every flight is a tween bound to the item (or note) it moves; an item taken over by someone else
// (OnCollected) stops its flight at once.

#include <memory>

#include <glm/vec2.hpp>

#include "arcade/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Data {
struct PlayerData;
}

namespace ArcadeIdle::Scripts::Stack {

class Collectable;
class CollectableHolder;

class PlayerStack : public Engine::Component {
public:
    using CollectableType = Game::CollectableType;

    /// Once per money note that reaches the carrier, with its value truncated to int.
    Engine::Event<int> moneyCollected;
    /// Arcade money is being spent (RemoveMoney with a covering balance).
    Engine::Event<int> moneySpent;
    /// The number of carried items changed; carries the new number.
    Engine::Event<int> stackCountChanged;

    /// Anchor of the pile; carried items are its children (the pile's own object when unset).
    Engine::Ref<Engine::Transform> stackPoint;
    /// Where the settings come from; loaded from "Arcade/PlayerData" when the component is created
    /// without one.
    std::shared_ptr<const Data::PlayerData> playerSettings;
    /// Height profile of an item's flight (replaced by the settings' curve when created).
    Data::AnimationCurve collectableMoveCurve;
    /// Base flight time of an item, seconds (replaced by the settings when created).
    float duration = 0.5f;
    /// Stored only.
    int columnCount = 1;
    /// Flight times stretch by 15 % per item carried, starting over every rowCount items.
    int rowCount = 5;
    /// Vertical gap between carried items.
    float collectableOffset = 0.06f;
    /// Base capacity (replaced by the settings when created).
    int maxCollectableCount = 6;
    /// Pick-ups give a light haptic at once and a click 0.5 s later.
    bool collectHaptic = false;
    /// Spin rate of thrown notes, degrees per second per unit of spin axis.
    float throwRationMultiplier = 200.0f;
    /// Launch speed factor of thrown notes.
    float throwForceMultiplier = 1.0f;
    /// Spread of the throw direction about x: (min, max) degrees.
    glm::vec2 rotationXRange{-60.0f, -30.0f};
    /// Spread of the throw direction about y: (min, max) degrees.
    glm::vec2 rotationYRange{-20.0f, 20.0f};
    /// Fall rate of thrown notes.
    float throwGravity = 1.4f;
    /// Seconds of free flight of a thrown note.
    float throwDuration = 0.5f;
    /// Seconds for a thrown note to sink into its target.
    float throwCollectDuration = 0.5f;
    /// Capacity bonus of an active glove bonus.
    int bonusSize = 0;
    /// Capacity bonus of the selected skin.
    int skinBonusSize = 0;
    /// Per-frame distance profile of money flying into the carrier (negative values push it away first).
    Data::AnimationCurve ease{{{0.0f, -0.06f}, {0.2f, -0.02f}, {0.5f, 0.25f}, {1.0f, 0.9f}}};

    /// Takes an item: money always (it flies in and pays out); other kinds only while there is space.
    bool AddCollectable(Collectable* item);
    /// Carried count below capacity.
    bool HasSpace() const;
    /// Number of carried items.
    int GetCount() const;
    /// The current capacity.
    int Capacity() const;
    /// The bottom item, or null.
    Collectable* GetFirstCollectable() const;
    /// The carried item at `index` (0 = bottom), or null.
    Collectable* Get(int index) const;
    /// Hands over the topmost item of `type` and closes the gap at once; null with `isNull` set when
    /// none is carried. The caller takes over its parenting and motion.
    Collectable* RemoveCollectable(CollectableType type, bool& isNull);
    /// Hands over the top item without re-placing the rest; null when empty.
    Collectable* RemoveLast();
    /// Throws one note of value `amount` at `target`, where it sinks in and returns to its pool.
    void SendMoney(Engine::Transform* target, float amount);
    /// Raises moneySpent when the saved arcade money covers `amount`; nothing otherwise.
    void RemoveMoney(int amount);
    /// Capacity bonus of the arcade upgrades.
    void SetExtraStack(int level) { _extraSize = level; }
    /// Capacity bonus of the selected skin.
    void SetSkinStackSize(int size) { skinBonusSize = size; }
    /// Bus ActivateBonus: a glove bonus sets bonusSize to its amount (truncated).
    void SetBonusSize(Game::BonusItemType type, const Game::BonusItemDataContainer& data);
    /// Bus DeactivateBonus: the glove bonus ends.
    void ResetBonusSize(Game::BonusItemType type);
    /// Largest item depth over all kinds, measured when the pile was created.
    float MaxSize() const { return _maxSize; }

    /// Copies the settings, subscribes to the bonus events and measures the kinds.
    void Awake() override;
    /// Drops the bus subscriptions.
    void OnDestroy() override;

private:
    Engine::Transform* Anchor() const;
    void MoveCollectable(Collectable* item, int index, bool isStatic, int carriedBefore);
    void MoveToLocalPosition(Collectable* item, const glm::vec3& target, float time, bool isStatic);
    void CollectMoney(Collectable* note);
    static void PlayPickupFeedback(const Engine::Object* owner);

    float _maxSize = 0.0f;
    int _extraSize = 0;
    std::shared_ptr<CollectableHolder> _collectables;
};

}  // namespace ArcadeIdle::Scripts::Stack
