#pragma once
// Base of every engine object (game objects and components) and the generational handles that refer
// to them without owning them.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class World;

/// A 64-bit generational handle: low 32 bits are the slot, high 32 bits the slot's generation.
/// A handle to an object that has been destroyed never resolves again, even once the slot is reused.
using Handle = uint64_t;

/// Anything the World owns and others may refer to by Ref<T>. Not copyable or movable: its address is
/// its identity for the whole of its life.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The handle that refers to this object until it is destroyed.
    Handle GetHandle() const { return _handle; }
    /// The object's name (game objects show it in paths; components report their game object's name).
    virtual const std::string& Name() const;

    /// Resolves a handle to its object, or nullptr once that object is gone.
    static Object* Resolve(Handle handle);
    /// Number of live objects (for leak checks and benchmarks).
    static size_t LiveCount();
    /// While no object is live, hands out handles again from the first slot, in creation order, with
    /// generations no earlier handle has; false (nothing changes) while any object lives. Handles order
    /// the physics contacts among other things, so a new World then plays as the first one in the
    /// process did.
    static bool RestartHandles();

private:
    Handle _handle;
};

/// A non-owning reference that reads as null once the object is destroyed. Cheap to copy; resolving
/// costs one table lookup.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _handle(object ? static_cast<const Object*>(object)->GetHandle() : 0) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or nullptr if it has been destroyed (or was never set).
    T* Get() const { return _handle ? static_cast<T*>(Object::Resolve(_handle)) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    Handle GetHandle() const { return _handle; }
    void Reset() { _handle = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a._handle == b._handle; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    Handle _handle = 0;
};

}  // namespace Engine
