/*
 * Connects item kinds with their pools, icons, materials and measured sizes through lookups keyed
 * by kind or denomination. Awake publishes the instance and then measures each listed kind from a
 * temporary copy of its model, so later size queries only read a map. Items go out through
 * GetCollectable and come back through SendCollectable, which detaches them from their pile before
 * the pool gets them. Money takes the same path, with the value set on each note after it leaves
 * the pool.
 */
#include "arcade/CollectableManager.h"

#include <cmath>

#include "arcade/Collectable.h"
#include "arcade/CollectablePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

MM_REFLECT(ArcadeIdle::Scripts::Stack::CollectableManager, "CollectableManager") {
    type.Base<Engine::Component>();
}

namespace ArcadeIdle::Scripts::Stack {

CollectableManager* CollectableManager::Instance = nullptr;
MM_STATIC_RESET(CollectableManager::Instance);

MoneyType MoneyTypeOf(float amount) {
    // Exact comparison works because float holds these four values exactly; 50 or 10.5 falls
    // through to Default.
    if (amount == 10.0f) return MoneyType::Ten;
    if (amount == 100.0f) return MoneyType::Hundered;
    if (amount == 1000.0f) return MoneyType::K;
    if (amount == 1000000.0f) return MoneyType::M;
    return MoneyType::Default;
}

const std::vector<Game::CollectableType>& AllCollectableTypes() {
    static const std::vector<Game::CollectableType> all = [] {
        std::vector<Game::CollectableType> v;
        // Walks the integers from 0 to Mask4C3, so a kind numbered above Mask4C3 is left out
        // unless this bound moves with it.
        for (int i = 0; i <= static_cast<int>(Game::CollectableType::Mask4C3); ++i)
            v.push_back(static_cast<Game::CollectableType>(i));
        return v;
    }();
    return all;
}

BoundData CollectableManager::Measure(Engine::World& world, const Engine::PrefabRef& model) {
    BoundData data;
    Engine::GameObject* go = model ? model.Instantiate(world) : nullptr;
    if (!go) return data;
    go->SetActive(false);  // measured only: it must not take part in contacts
    bool any = false;
    for (Engine::Renderer* r : go->GetComponentsInChildren<Engine::Renderer>(true)) {
        const Engine::Bounds b = r->GetBounds();
        // The first renderer's bounds replace the default value, so the union is built from
        // measured boxes only.
        if (any) {
            data.bounds.Encapsulate(b);
        } else {
            data.bounds = b;
            any = true;
        }
    }
    // With the pivot at y 0 and the lowest point at y -0.5, offset.y is 0.5: how far the pivot
    // must sit above a surface for the model to rest on it. A model without renderers keeps the
    // zero offset.
    if (any) data.offset = go->transform->Position() - data.bounds.Min();
    world.Destroy(go);
    return data;
}

void CollectableManager::Awake() {
    if (Instance && Instance != this)
        Engine::Log::Error("CollectableManager '", gameObject->Path(), "': a second catalogue replaces '",
                           Instance->gameObject->Path(), "'");
    Instance = this;
    _bounds.clear();
    for (Game::CollectableType type : AllCollectableTypes()) {
        const auto it = collectableDataDictionary.find(type);
        if (it == collectableDataDictionary.end()) {
            Engine::Log::Error("CollectableManager '", gameObject->Path(), "': no catalogue entry for ",
                               Game::ToString(type), "; it cannot be measured or pooled");
            continue;
        }
        _bounds[type] = Measure(GetWorld(), it->second.model);
    }
}

void CollectableManager::OnDestroy() {
    // A catalogue that was replaced may be destroyed after its successor has registered, and must
    // not clear the successor's entry.
    if (Instance == this) Instance = nullptr;
}

Collectable* CollectableManager::GetCollectable(CollectableType type) {
    const auto it = collectableDataDictionary.find(type);
    CollectablePool* pool = it == collectableDataDictionary.end() ? nullptr : it->second.pool.Get();
    if (!pool) {
        Engine::Log::Error("CollectableManager: no pool for ", Game::ToString(type));
        return nullptr;
    }
    return pool->GetObjectFromPool();
}

void CollectableManager::SendCollectable(Collectable* item) {
    if (!item) return;
    // Done before pooling, so a waiting item is listed in no pile and its collider is off.
    item->OnCollected(nullptr, false);
    const auto it = collectableDataDictionary.find(item->collectableType);
    if (CollectablePool* pool = it == collectableDataDictionary.end() ? nullptr : it->second.pool.Get()) {
        pool->SendToPool(item, true);
    } else {
        GetWorld().Destroy(item->gameObject);
    }
}

Collectable* CollectableManager::GetMoney(float amount) {
    Collectable* note = GetCollectable(CollectableType::Money);
    if (note) note->SetAmount(amount);
    return note;
}

std::vector<Collectable*> CollectableManager::GetAllMoneys(float amount) {
    std::vector<Collectable*> notes;
    // Written as a negated test so that NaN is refused along with zero and negative amounts.
    if (!(amount > 0.0f)) return notes;
    // Each step takes what the larger one left over: 2345.5 gives 0 millions, 2 thousands, 3
    // hundreds, 4 tens and 5 ones, 14 notes in all, and the .5 is dropped. There is no step
    // between thousands and millions, so up to 999 thousand notes can come out.
    const double a = static_cast<double>(amount);
    const struct {
        double value;
        double count;
    } steps[] = {{1000000.0, std::floor(a / 1000000.0)},
                 {1000.0, std::floor(std::fmod(a, 1000000.0) / 1000.0)},
                 {100.0, std::floor(std::fmod(a, 1000.0) / 100.0)},
                 {10.0, std::floor(std::fmod(a, 100.0) / 10.0)},
                 {1.0, std::floor(std::fmod(a, 10.0))}};
    // A note that cannot be supplied is skipped, so the list may then add up to less than the
    // amount.
    for (const auto& step : steps)
        for (int i = 0; i < static_cast<int>(step.count); ++i)
            if (Collectable* note = GetMoney(static_cast<float>(step.value))) notes.push_back(note);
    return notes;
}

std::shared_ptr<Engine::Texture> CollectableManager::GetCollectableIcon(CollectableType type) const {
    const auto it = collectableDataDictionary.find(type);
    return it == collectableDataDictionary.end() ? nullptr : it->second.icon;
}

BoundData CollectableManager::GetPredefinedBounds(CollectableType type) const {
    const auto it = _bounds.find(type);
    return it == _bounds.end() ? BoundData{} : it->second;
}

std::shared_ptr<Engine::Material> CollectableManager::MoneyMaterial(MoneyType type) const {
    const auto it = moneyDictionary.find(type);
    return it == moneyDictionary.end() ? nullptr : it->second;
}

}  // namespace ArcadeIdle::Scripts::Stack
