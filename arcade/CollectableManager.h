#pragma once
// The arcade's item catalogue (one per arcade scene, reached through `Instance`): for every item kind its
// template, its pool and its icon; the money note materials by denomination; and the measured size of
// every kind, taken once when the component is created.
//
// The catalogue must list every CollectableType, Money included: a kind without an entry is logged
// when the catalogue is created and has no pool (GetCollectable answers null) and zero bounds.

#include <map>
#include <memory>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "game/GameTypes.h"

namespace Engine {
class Material;
class Texture;
}  // namespace Engine

namespace ArcadeIdle::Scripts::Stack {

class Collectable;
class CollectablePool;

/// The denominations of money notes.
enum class MoneyType : int32_t { Default = 0, Hundered = 1, K = 2, M = 3, Ten = 4 };

/// The denomination whose note shows `amount`: 10, 100, 1000 and 1000000 exactly, else Default.
MoneyType MoneyTypeOf(float amount);

/// One kind of the catalogue.
struct CollectableData {
    /// The kind's model template, used only to measure the kind's size.
    Engine::PrefabRef model;
    /// The pool that makes instances of the kind.
    Engine::Ref<CollectablePool> pool;
    /// The sprite shown for the kind on pads (may be empty).
    std::shared_ptr<Engine::Texture> icon;
};

/// A kind's measured size.
struct BoundData {
    /// Centre and extents of the union of the template's render bounds, world space.
    Engine::Bounds bounds;
    /// Template position minus the bounds' minimum corner.
    glm::vec3 offset{0.0f};
};

class CollectableManager : public Engine::Component {
public:
    using CollectableType = Game::CollectableType;

    /// The catalogue of the running arcade scene; null without one.
    static CollectableManager* Instance;

    /// Every kind's template, pool and icon.
    std::map<CollectableType, CollectableData> collectableDataDictionary;
    /// The note material of each denomination.
    std::map<MoneyType, std::shared_ptr<Engine::Material>> moneyDictionary;

    /// An active instance of `type` from its pool (collider on), or null when the kind has no pool.
    Collectable* GetCollectable(CollectableType type);
    /// Returns an instance to its kind's pool with its transform reset (destroyed when it has none).
    void SendCollectable(Collectable* item);
    /// One money note of value `amount`.
    Collectable* GetMoney(float amount);
    /// Notes whose values add up to the integer part of `amount`, largest first (millions, thousands,
    /// hundreds, tens, ones).
    std::vector<Collectable*> GetAllMoneys(float amount);
    /// The kind's icon (may be null).
    std::shared_ptr<Engine::Texture> GetCollectableIcon(CollectableType type) const;
    /// The kind's measured size (zero bounds for a kind the catalogue does not list).
    BoundData GetPredefinedBounds(CollectableType type) const;
    /// The note material of a denomination, or null when the catalogue has none.
    std::shared_ptr<Engine::Material> MoneyMaterial(MoneyType type) const;

    /// Registers as Instance and measures every kind.
    void Awake() override;
    /// Clears Instance when it still points here.
    void OnDestroy() override;

    /// Measures `model` as instantiated at the world origin: the union of its renderers' bounds.
    static BoundData Measure(Engine::World& world, const Engine::PrefabRef& model);

private:
    std::map<CollectableType, BoundData> _bounds;
};

/// Every CollectableType value, in numeric order.
const std::vector<Game::CollectableType>& AllCollectableTypes();

}  // namespace ArcadeIdle::Scripts::Stack
