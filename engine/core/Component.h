#pragma once
// Behaviour attached to a game object. The World calls the lifecycle hooks in this order: Awake (when
// the object is first active), OnEnable, Start (before the first Update, on the next frame's start
// pass), Update, LateUpdate (each frame while active and enabled), OnDisable, OnDestroy.

#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class World;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to; set before Awake and never changed.
    GameObject* gameObject = nullptr;
    /// Shortcut to gameObject's transform.
    Transform* transform = nullptr;

    /// The component's own enabled flag (true by default).
    bool Enabled() const { return _enabled; }
    /// Enables or disables the component; OnEnable/OnDisable run when the effective state changes.
    void SetEnabled(bool value);
    /// True when enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// The world this component lives in.
    World& GetWorld() const;
    /// The name of the component's game object.
    const std::string& Name() const override;
    /// The registered type name (from reflection), or the compiler's name when unregistered.
    std::string_view TypeName() const;

    /// Same as gameObject->GetComponent<T>().
    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Called every frame; a component that does not override it is never called again after once.
    virtual void Update();
    /// Called every frame after Update, tweens and routines; opt-in by overriding, like Update.
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A trigger contact began between a collider of this object and `other` (after the physics step).
    virtual void OnTriggerEnter(Collider& other) {}
    /// A trigger contact ended.
    virtual void OnTriggerExit(Collider& other) {}

private:
    friend class World;
    friend class GameObject;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false;  // OnEnable has run and OnDisable has not
    bool _noUpdate = false;
    bool _noLateUpdate = false;
    bool _destroyRequested = false;
    int _updateSlot = -1;
    int _lateSlot = -1;
};

}  // namespace Engine
