#pragma once
// Pools of reusable instances of a template, so that objects spawned often (flying icons, thrown notes,
// customers, carried items, particle bursts) are not created and destroyed each time.
//
// One family serves two kinds of template: a live object of the scene that is copied
// (BasicPool<T>, `poolObject` a reference), and an asset template that is instantiated
// (BasicPool<T, Engine::PrefabRef>, `poolObject` a prefab path).
//
// Contracts shared by every pool:
// - Idle instances sit on a last-in first-out stack. Taking from an empty stack makes a new instance
//   (a copy of the live template, or an instance of the asset) under the pool's parent, so a pool with
//   a template never runs dry. The pool never destroys an instance it handed out.
// - The template's local scale is captured when the pool is created (or at its first instance, when
//   the template is set later) and given back to reused instances.
// - An idle instance destroyed by other code is dropped when it reaches the top of the stack.
// - An instance is never on the stack twice. Take/Return refuse a second return with an error; the
//   feature pools built on Pop/Push (notes, carried items) accept it quietly, as their callers may
//   return an instance from two paths.
// - A timed return (a resend time, a particle burst) takes the instance back only if it has not been
//   returned, and possibly taken again, in the meantime. Timed returns run in real time and die with
//   the pool.
// - Without `poolParent` the pool's own object is the parent of its instances.

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Tools {

/// How a pool is used in its scene; informational, the algorithms are the same for both.
enum class PoolType : int32_t { Dynamic = 0, Static = 1 };

namespace PoolDetail {
/// A copy of `original` under `parent` (logged and null when the copy fails).
Engine::GameObject* Copy(const Engine::GameObject& original, Engine::Transform* parent);
/// Runs `action` after `seconds` of real time unless `owner` is destroyed first.
void AfterRealSeconds(const Engine::Component& owner, float seconds, std::function<void()> action);
/// One error line naming the pool's object path and `what`.
void LogError(const Engine::Component& pool, std::string_view what);
/// The readable name of a pooled type, for error lines.
std::string TypeName(const std::type_info& type);
}  // namespace PoolDetail

/// The stack and the taking and returning rules of every pool. `Instance` is Engine::GameObject or a
/// component type; a component's instance is the new object's root component of that type. `Source` is
/// Engine::Ref<Instance> (a live object is copied) or Engine::PrefabRef (an asset is instantiated).
template <class Instance, class Source = Engine::Ref<Instance>>
class BasicPool : public Engine::Component {
    static constexpr bool kFromAsset = std::is_same_v<Source, Engine::PrefabRef>;
    static_assert(kFromAsset || std::is_same_v<Source, Engine::Ref<Instance>>,
                  "a pool copies a live object or instantiates a prefab");

public:
    using PoolType = Tools::PoolType;

    // Serialised fields.
    PoolType poolType = PoolType::Dynamic;
    /// Instances made in advance when the pool is created.
    int poolSize = 0;
    /// What is copied or instantiated.
    Source poolObject;
    /// Parent of every new and idle instance (the pool's own object when unset).
    Engine::Ref<Engine::Transform> poolParent;

    /// Number of idle instances still alive.
    size_t IdleCount() const {
        size_t n = 0;
        for (const Engine::Ref<Instance>& r : pool)
            if (r) ++n;
        return n;
    }
    /// True when `instance` is on the idle stack.
    bool IsIdle(const Instance* instance) const {
        if (!instance) return false;
        const Engine::Handle h = HandleOf(instance);
        for (const Engine::Ref<Instance>& r : pool)
            if (r.GetHandle() == h) return true;
        return false;
    }
    /// The template's local scale as captured.
    const glm::vec3& Scale() const { return scale; }
    /// Instances made so far.
    int CreatedCount() const { return _created; }

    /// Captures the template's scale and makes `poolSize` idle instances.
    void Awake() override {
        // Checked here rather than on the class, so a pool may be declared with its type incomplete.
        static_assert(
            std::is_same_v<Instance, Engine::GameObject> || std::is_base_of_v<Engine::Component, Instance>,
            "a pool holds game objects or components");
        if (HasTemplate()) CaptureScale();
        if (poolSize <= 0) return;
        if (!HasTemplate()) {
            PoolDetail::LogError(*this,
                                 "poolSize " + std::to_string(poolSize) + " but no poolObject to copy");
            return;
        }
        for (int i = 0; i < poolSize; ++i) {
            Instance* instance = Create();
            if (!instance) break;
            Hide(*instance);
            pool.push_back(Engine::Ref<Instance>(instance));
        }
    }

protected:
    /// The idle instances; the top is the back.
    std::vector<Engine::Ref<Instance>> pool;
    /// The template's local scale, given back on reuse.
    glm::vec3 scale{1.0f};

    /// The top live idle instance, taken off the stack as it is (not shown), or null when none is idle.
    Instance* Pop() {
        while (!pool.empty()) {
            Instance* instance = pool.back().Get();
            pool.pop_back();
            if (!instance || ObjectOf(*instance).IsDestroying()) continue;
            ++_leases[HandleOf(instance)];
            return instance;
        }
        return nullptr;
    }

    /// Puts `instance` on the stack as it is (not hidden); false when it is already there.
    bool Push(Instance* instance) {
        if (IsIdle(instance)) return false;
        pool.push_back(Engine::Ref<Instance>(instance));
        ++_leases[HandleOf(instance)];
        return true;
    }

    /// Pops the top live instance (its scale restored when `restoreScale`) and shows it, or makes a new
    /// one when none is idle. Null only when there is no template or making one failed.
    Instance* Take(bool restoreScale) {
        if (Instance* instance = Pop()) {
            if (restoreScale) ObjectOf(*instance).transform->SetLocalScale(scale);
            Show(*instance);
            return instance;
        }
        Instance* created = Create();
        if (created) ++_leases[HandleOf(created)];
        return created;
    }

    /// Hides `instance`, pushes it and moves it back under the pool's parent.
    void Return(Instance* instance) {
        if (!instance) {
            PoolDetail::LogError(*this, "SendToPool was given no instance");
            return;
        }
        Engine::GameObject& go = ObjectOf(*instance);
        if (go.IsDestroying()) {
            PoolDetail::LogError(*this, "SendToPool was given '" + go.Name() + "', which is being destroyed");
            return;
        }
        if (IsIdle(instance)) {
            PoolDetail::LogError(*this,
                                 "SendToPool was given '" + go.Name() + "', which is already in the pool");
            return;
        }
        Hide(*instance);
        Push(instance);
        go.transform->SetParent(ParentTransform(), true);
    }

    /// Returns `instance` after `seconds` of real time, unless it was returned (or returned and taken
    /// again) before then.
    void ReturnAfter(Instance* instance, float seconds) {
        if (!instance) return;
        const Engine::Handle h = HandleOf(instance);
        const uint64_t lease = _leases[h];
        Engine::Ref<Instance> ref(instance);
        PoolDetail::AfterRealSeconds(*this, seconds, [this, ref, h, lease] {
            Instance* live = ref.Get();
            if (!live || IsIdle(live) || _leases[h] != lease) return;
            Return(live);
        });
    }

    /// A new instance of the template under `parent` (the pool's parent when null): a copy of the live
    /// template, activated, or an instance of the asset as it was authored. Null (logged) when there
    /// is no template, or its root lacks the pooled component.
    Instance* Create(Engine::Transform* parent = nullptr) {
        if (!parent) parent = ParentTransform();
        if (!HasTemplate()) {
            PoolDetail::LogError(*this, "no poolObject to copy");
            return nullptr;
        }
        if (!_scaleCaptured) CaptureScale();
        Engine::GameObject* made = nullptr;
        if constexpr (kFromAsset) {
            made = poolObject.Instantiate(GetWorld(), {.parent = parent});
            if (!made) return nullptr;  // logged by the prefab reference
        } else {
            made = PoolDetail::Copy(ObjectOf(*poolObject.Get()), parent);
            if (!made) return nullptr;
        }
        Instance* instance = nullptr;
        if constexpr (std::is_same_v<Instance, Engine::GameObject>)
            instance = made;
        else
            instance = made->GetComponent<Instance>();
        if (!instance) {
            PoolDetail::LogError(*this, "the template '" + made->Name() + "' has no " +
                                            PoolDetail::TypeName(typeid(Instance)) + " on its root");
            GetWorld().DestroyImmediate(made);
            return nullptr;
        }
        if constexpr (!kFromAsset) made->SetActive(true);
        ++_created;
        OnCreated(*instance);
        return instance;
    }

    /// Called once for every new instance (feature pools wire it up here).
    virtual void OnCreated(Instance& instance) {}

    /// Takes an idle instance out of use (deactivates it; particle pools stop it instead).
    virtual void Hide(Instance& instance) { ObjectOf(instance).SetActive(false); }
    /// Puts a popped instance back in use (activates it; particle pools play it instead).
    virtual void Show(Instance& instance) { ObjectOf(instance).SetActive(true); }

    /// The parent of new and idle instances.
    Engine::Transform* ParentTransform() const {
        Engine::Transform* parent = poolParent.Get();
        return parent ? parent : transform;
    }

    static Engine::GameObject& ObjectOf(Instance& instance) {
        if constexpr (std::is_same_v<Instance, Engine::GameObject>)
            return instance;
        else
            return *instance.gameObject;
    }

private:
    static Engine::Handle HandleOf(const Instance* instance) {
        return static_cast<const Engine::Object*>(instance)->GetHandle();
    }
    bool HasTemplate() const {
        if constexpr (kFromAsset)
            return static_cast<bool>(poolObject);
        else
            return poolObject.Get() != nullptr;
    }
    void CaptureScale() {
        if constexpr (kFromAsset) {
            std::shared_ptr<const Engine::Prefab> prefab = poolObject.Get();
            if (!prefab) return;
            scale = prefab->LocalScale();
        } else {
            scale = ObjectOf(*poolObject.Get()).transform->LocalScale();
        }
        _scaleCaptured = true;
    }

    // Incremented on every take and return: a timed return is void once its lease has moved on.
    std::unordered_map<Engine::Handle, uint64_t> _leases;
    bool _scaleCaptured = false;
    int _created = 0;
};

/// A pool of components of one type: each instance is the root component of a copy of `poolObject`'s
/// object. Other features derive their own pools from it (and register them with
/// util/GenericPoolReflection.h); a derived pool that overrides one GetObjectFromPool brings the others
/// back into view with `using GenericPool<T>::GetObjectFromPool;`.
template <class T>
class GenericPool : public BasicPool<T> {
public:
    /// An idle instance with the template's scale, active; or a new copy.
    virtual T* GetObjectFromPool() { return this->Take(true); }
    /// An idle instance, active, moved under `parent` (world pose kept); the scale is not restored.
    virtual T* GetObjectFromPool(Engine::Transform* parent) {
        T* instance = this->Take(false);
        if (instance) instance->transform->SetParent(parent, true);
        return instance;
    }
    /// As GetObjectFromPool(), and the instance returns itself `resendTime` seconds later (real time).
    virtual T* GetObjectFromPool(float resendTime) {
        T* instance = this->Take(true);
        this->ReturnAfter(instance, resendTime);
        return instance;
    }
    /// Deactivates `obj`, pushes it and moves it under the pool's parent; `resetTransform` is unused.
    virtual void SendToPool(T* obj, bool resetTransform = false) { this->Return(obj); }
};

}  // namespace Tools
