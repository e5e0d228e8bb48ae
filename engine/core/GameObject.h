#pragma once
// A named node of the scene graph: tag, layer, active flag, a transform and owned components.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    GameObject(World& world, Scene* scene, std::string name);
    ~GameObject() override;

    /// The object's transform; lives exactly as long as the object.
    Transform* const transform;

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Layer 0..31 (used by physics contacts and cameras).
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    /// True when this object and all its ancestors are active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activates or deactivates; components get OnEnable/OnDisable when their effective state changes.
    void SetActive(bool value);

    World& GetWorld() const { return _world; }
    Scene* GetScene() const { return _scene; }
    /// Path of names from the root, separated by '/'.
    std::string Path() const;
    /// True once Destroy has been asked for this object or an ancestor (it still exists this frame).
    bool IsDestroying() const;

    /// Creates a component of type T, attaches it and runs Awake/OnEnable if the object is active.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    /// Attaches an already created component (used by prefab loading through reflection).
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyRequested) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyRequested) out.push_back(t);
        return out;
    }
    /// First T on this object or a descendant (depth first); inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene* scene);

    World& _world;
    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _transform.Children())
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (const auto& child : _transform.Children())
        for (T* t : child->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (T* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace Engine

namespace Engine {

/// A reference to a transform: holds its game object's handle, so it reads as null once the object is
/// destroyed.
template <>
class Ref<Transform> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(Transform* t) : _handle(t ? t->gameObject->GetHandle() : 0) {}
    Transform* Get() const {
        auto* go = static_cast<GameObject*>(_handle ? Object::Resolve(_handle) : nullptr);
        return go ? go->transform : nullptr;
    }
    Transform* operator->() const { return Get(); }
    Transform& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator Transform*() const { return Get(); }
    Handle GetHandle() const { return _handle; }
    void Reset() { _handle = 0; }
    friend bool operator==(const Ref& a, const Ref& b) { return a._handle == b._handle; }

private:
    Handle _handle = 0;
};

}  // namespace Engine
