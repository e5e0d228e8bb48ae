/*
 * Turns C++ members into named, type-erased field records that other code can read and write
 * through a void pointer and JSON. The registration macro creates a TypeBuilder during static
 * initialisation, which adds the type to the registry and then runs the braces that follow; each
 * field declared there passes through MakeField. MakeField picks one of three shapes at compile
 * time: a single reference, a list of references, or a plain value. Plain values travel through
 * Read and Assign, while references are read as object paths and written in a separate step from
 * objects that are already resolved.
 */
#pragma once
// Registration side of the reflection registry. Include only from .cpp files: it pulls in the full
// nlohmann/json header.
//
//   MM_REFLECT_COMPONENT(GateController, "GateController") {
//       type.Base<Engine::Component>()
//           .Field("gateCount", &GateController::gateCount)
//           .Field("spawnTime", &GateController::spawnTime, Engine::FieldNotSaved);
//   }

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Reflection.h"
#include "engine/core/StaticState.h"

namespace Engine {
namespace reflection_detail {

// Tells MakeField whether a member type is a link to another object. This primary template answers
// no, and the two specialisations below give both kinds of link the same Get and Set, so the
// accessors need no separate code for each.
template <class M>
struct RefTraits {
    static constexpr bool isRef = false;
};
template <class X>
struct RefTraits<Ref<X>> {
    static constexpr bool isRef = true;
    using Target = X;
    static X* Get(const Ref<X>& r) { return r.Get(); }
    static void Set(Ref<X>& r, X* p) { r = Ref<X>(p); }
};
// A raw pointer counts as a reference only if it points to an Object or a Transform; other
// pointers fall back to the primary template. Transform is named separately because it does not
// derive from Object.
template <class X>
requires(std::is_base_of_v<Object, X> || std::is_same_v<X, Transform>) struct RefTraits<X*> {
    static constexpr bool isRef = true;
    using Target = X;
    static X* Get(X* const& r) { return r; }
    static void Set(X*& r, X* p) { r = p; }
};

// Recognises std::vector alone as a list; other containers are handled as plain values.
template <class M>
struct ListTraits {
    static constexpr bool isList = false;
};
template <class E>
struct ListTraits<std::vector<E>> {
    static constexpr bool isList = true;
    using Element = E;
};

// True for a vector whose elements are references. Such a list needs resolved objects, so
// MakeField tests this before it falls through to the plain JSON route.
template <class M>
struct IsRefList {
    static constexpr bool value = false;
};
template <class E>
struct IsRefList<std::vector<E>> {
    static constexpr bool value = RefTraits<E>::isRef;
};

/// Resolves a loader's target (a GameObject or a Component) to the field's type.
template <class X>
X* Cast(Object* target) {
    // Null is also the result of a failed lookup, so callers compare with the original target to
    // tell "nothing given" from "wrong type".
    if (!target) return nullptr;
    if constexpr (std::is_same_v<X, Transform>) {
        // A Transform is not an Object and cannot be cast to directly, so it is reached through
        // the game object or component that holds it.
        if (auto* go = dynamic_cast<GameObject*>(target)) return go->transform;
        if (auto* c = dynamic_cast<Component*>(target)) return c->transform;
        return nullptr;
    } else if constexpr (std::is_same_v<X, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(target)) return go;
        if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject;
        return nullptr;
    } else {
        // The direct match comes first so that a component passed in explicitly is kept, even when
        // its object carries several of that type. Otherwise the type is looked up on the target's
        // game object: a GateController field given a game object receives the GateController
        // found there.
        if (auto* direct = dynamic_cast<X*>(target)) return direct;
        if (auto* go = dynamic_cast<GameObject*>(target)) return go->GetComponent<X>();
        if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject->GetComponent<X>();
        return nullptr;
    }
}

// Gives the text form of a reference: the object path for game objects, transforms and components,
// and the plain name for other Objects.
template <class X>
nlohmann::json PathOf(X* p) {
    // The null pointer converts to JSON null, which keeps an unset link distinct from the empty
    // string of a component without a game object.
    if (!p) return nullptr;
    if constexpr (std::is_same_v<X, GameObject>)
        return p->Path();
    else if constexpr (std::is_same_v<X, Transform>)
        return p->gameObject->Path();
    else if constexpr (std::is_base_of_v<Component, X>)
        return static_cast<Component*>(p)->gameObject ? static_cast<Component*>(p)->gameObject->Path() : "";
    else
        return p->Name();
}

// Chooses the type label at compile time, and the order of the tests matters: bool is also an
// integral type, so it must be caught before "int". Lists recurse into their element type, so a
// vector of vectors of int gives "list<list<int>>".
template <class M>
std::string TypeNameOf() {
    if constexpr (std::is_same_v<M, bool>)
        return "bool";
    else if constexpr (std::is_enum_v<M>)
        return "enum";
    else if constexpr (std::is_integral_v<M>)
        return "int";
    else if constexpr (std::is_floating_point_v<M>)
        return "float";
    else if constexpr (std::is_same_v<M, std::string>)
        return "string";
    else if constexpr (std::is_same_v<M, glm::vec2>)
        return "vec2";
    else if constexpr (std::is_same_v<M, glm::vec3>)
        return "vec3";
    else if constexpr (std::is_same_v<M, glm::vec4>)
        return "color";
    else if constexpr (std::is_same_v<M, glm::quat>)
        return "rotation";
    else if constexpr (RefTraits<M>::isRef)
        return "ref";
    else if constexpr (ListTraits<M>::isList)
        return "list<" + TypeNameOf<typename ListTraits<M>::Element>() + ">";
    else
        return "object";
}

// Converts JSON into a field and reports failure through the return value and `error` instead of
// an exception. In each branch the field is written only after its conversion has succeeded, so a
// failed call leaves the old value in place.
template <class M>
bool Assign(M& field, const nlohmann::json& value, std::string& error) {
    try {
        if constexpr (std::is_same_v<M, bool>) {
            // Numbers are accepted as well: 0 gives false, 0.5 gives true.
            if (value.is_boolean())
                field = value.get<bool>();
            else if (value.is_number())
                field = value.get<double>() != 0.0;
            else {
                error = "expected a bool, got " + std::string(value.type_name());
                return false;
            }
        } else if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M>) {
            // Booleans pass this check too. For an int field, true becomes 1 and 2.7 is cut to 2.
            if (!value.is_number() && !value.is_boolean()) {
                error = "expected a number, got " + std::string(value.type_name());
                return false;
            }
            // An enum is converted through its underlying number, the same form that Read
            // produces.
            if constexpr (std::is_enum_v<M>)
                field = static_cast<M>(value.get<std::underlying_type_t<M>>());
            else
                field = value.get<M>();
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (!value.is_string()) {
                error = "expected a string, got " + std::string(value.type_name());
                return false;
            }
            field = value.get<std::string>();
        } else if constexpr (ListTraits<M>::isList) {
            if (!value.is_array()) {
                error = "expected a list, got " + std::string(value.type_name());
                return false;
            }
            // Elements are collected in a temporary list, so a bad element halfway through does
            // not leave the field partly replaced.
            M parsed;
            parsed.reserve(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                typename ListTraits<M>::Element e{};
                if (!Assign(e, value[i], error)) {
                    // Each nesting level adds its own prefix, so a bad value in a list of lists
                    // reads like "element 2: element 0: expected a number, got string".
                    error = "element " + std::to_string(i) + ": " + error;
                    return false;
                }
                parsed.push_back(std::move(e));
            }
            field = std::move(parsed);
        } else {
            // Remaining types use their nlohmann from_json, including those defined by
            // MM_JSON_VIA_REFLECTION. That one throws its first field error, which the catch below
            // turns into a normal failure.
            field = value.get<M>();
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// The counterpart of Assign: enums become numbers, lists are read element by element, and the rest
// uses nlohmann's to_json.
template <class M>
nlohmann::json Read(const M& field) {
    if constexpr (std::is_enum_v<M>)
        return static_cast<std::underlying_type_t<M>>(field);
    else if constexpr (ListTraits<M>::isList) {
        // Created explicitly as an array, because a default json value is null and an empty list
        // would otherwise be written as null instead of [].
        nlohmann::json arr = nlohmann::json::array();
        for (const auto& e : field)
            arr.push_back(Read(e));
        return arr;
    } else
        return nlohmann::json(field);
}

// Builds the record for one field. `access` maps an object's address to the address of its field;
// each closure keeps its own copy, so the record does not depend on the builder that made it.
template <class M>
FieldInfo MakeField(std::string name, uint32_t flags, std::function<M*(void*)> access) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = TypeNameOf<M>();
    f.flags = flags;
    if constexpr (RefTraits<M>::isRef) {
        using X = typename RefTraits<M>::Target;
        f.isReference = true;
        // The const_cast is needed only because `access` takes a mutable pointer; the getter does
        // not modify the object.
        f.get = [access](const void* o) {
            return PathOf<X>(RefTraits<M>::Get(*access(const_cast<void*>(o))));
        };
        f.set = [access](void* o, const nlohmann::json& v, std::string& error) {
            // JSON can clear a reference but not set one, since a path has to be resolved to an
            // object first. Resolved objects arrive through setReferences.
            if (v.is_null()) {
                RefTraits<M>::Set(*access(o), nullptr);
                return true;
            }
            error = "a reference is set by object path";
            return false;
        };
        // Uses the first target alone. An empty list or a null first entry clears the link.
        f.setReferences = [access](void* o, const std::vector<Object*>& targets, std::string& error) {
            X* p = targets.empty() ? nullptr : Cast<X>(targets.front());
            // A target that exists but cannot supply the field's type is an error, and the current
            // link is kept.
            if (!targets.empty() && targets.front() && !p) {
                error = "'" + targets.front()->Name() + "' has no " + DisplayTypeName(typeid(X));
                return false;
            }
            RefTraits<M>::Set(*access(o), p);
            return true;
        };
    } else if constexpr (IsRefList<M>::value) {
        using E = typename ListTraits<M>::Element;
        using X = typename RefTraits<E>::Target;
        f.isReference = true;
        f.typeName = "list<ref>";
        f.get = [access](const void* o) {
            nlohmann::json arr = nlohmann::json::array();
            for (const E& e : *access(const_cast<void*>(o)))
                arr.push_back(PathOf<X>(RefTraits<E>::Get(e)));
            return arr;
        };
        f.set = [access](void* o, const nlohmann::json& v, std::string& error) {
            // As with a single reference, JSON may only clear. Here that takes an empty array;
            // null is refused.
            if (v.is_array() && v.empty()) {
                access(o)->clear();
                return true;
            }
            error = "references are set by object path";
            return false;
        };
        f.setReferences = [access](void* o, const std::vector<Object*>& targets, std::string& error) {
            // The new list is completed before it replaces the old one, so one unsuitable target
            // leaves the field untouched. Null targets stay as empty entries: A, null, B gives
            // three elements, with B still at index 2.
            M list;
            for (Object* t : targets) {
                X* p = Cast<X>(t);
                if (t && !p) {
                    error = "'" + t->Name() + "' has no " + DisplayTypeName(typeid(X));
                    return false;
                }
                E e{};
                RefTraits<E>::Set(e, p);
                list.push_back(e);
            }
            *access(o) = std::move(list);
            return true;
        };
    } else {
        f.get = [access](const void* o) { return Read(*access(const_cast<void*>(o))); };
        f.set = [access](void* o, const nlohmann::json& v, std::string& error) {
            return Assign(*access(o), v, error);
        };
    }
    return f;
}

}  // namespace reflection_detail

/// Fluent registration of one type's fields.
template <class T>
class TypeBuilder {
public:
    // Keeps a reference to the registry's own entry, so the fluent calls edit it in place and the
    // builder itself can be short-lived.
    explicit TypeBuilder(std::string name) : _info(TypeRegistry::Instance().Add(std::move(name), typeid(T))) {
        // Creation by type is offered only where AddComponent<T> can construct a T, which leaves
        // out Component itself, abstract types and types without a default constructor.
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T> &&
                      std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            _info.addComponent = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        }
        // Lookup constructs nothing, so abstract component types get it as well.
        if constexpr (std::is_base_of_v<Component, T>) {
            _info.findComponent = [](const GameObject& go) -> Component* { return go.GetComponent<T>(); };
        }
    }
    /// Declares the registered base type (its fields are inherited).
    template <class B>
    TypeBuilder& Base() {
        _info.base = TypeRegistry::Instance().Of<B>();
        // Static initialisation order differs between .cpp files, so the base may not be
        // registered yet. An entry is then added under its typeid name, which lets the link be
        // made in either order.
        if (!_info.base) _info.base = &TypeRegistry::Instance().Add(typeid(B).name(), typeid(B));
        return *this;
    }
    /// A member field.
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member, uint32_t flags = FieldNone) {
        // The cast from void* adjusts nothing, so the address passed in must be that of the T part
        // of the object.
        _info.fields.push_back(reflection_detail::MakeField<M>(
            std::move(name), flags, [member](void* o) { return &(static_cast<T*>(o)->*member); }));
        return *this;
    }
    /// A field of a member struct, shown as a field of this type (a data file keeps it at the top level).
    template <class S, class M>
    TypeBuilder& Field(std::string name, S T::*outer, M S::*inner, uint32_t flags = FieldNone) {
        // Applies the two member pointers in turn, first to reach the struct inside T and then the
        // field inside that struct.
        _info.fields.push_back(reflection_detail::MakeField<M>(
            std::move(name), flags,
            [outer, inner](void* o) { return &((static_cast<T*>(o)->*outer).*inner); }));
        return *this;
    }
    /// A static variable shown as a field of this type.
    template <class M>
    TypeBuilder& Static(std::string name, M* variable, uint32_t flags = FieldNone) {
        // The accessor ignores the object it is given, and FieldStatic is always added to the
        // flags. The variable must outlive the registry entry, as its address is stored.
        _info.fields.push_back(reflection_detail::MakeField<M>(std::move(name), flags | FieldStatic,
                                                               [variable](void*) { return variable; }));
        return *this;
    }
    TypeInfo& Info() { return _info; }

private:
    TypeInfo& _info;
};

}  // namespace Engine

/// Registers type T under `name` at start-up; the braces that follow fill in `type` (a TypeBuilder<T>).
#define MM_REFLECT(T, name)                                                             \
    static void MM_CONCAT(mm_reflect_body_, __LINE__)(::Engine::TypeBuilder<T> & type); \
    static const bool MM_CONCAT(mm_reflect_reg_, __LINE__) = [] {                       \
        ::Engine::TypeBuilder<T> builder(name);                                         \
        MM_CONCAT(mm_reflect_body_, __LINE__)(builder);                                 \
        return true;                                                                    \
    }();                                                                                \
    static void MM_CONCAT(mm_reflect_body_, __LINE__)(::Engine::TypeBuilder<T> & type)

/// Defines nlohmann to_json/from_json for a registered plain data type through its reflected fields,
/// so it can be a field or a list element of another reflected type. Use at namespace scope of T.
#define MM_JSON_VIA_REFLECTION(T)                                                                \
    inline void to_json(nlohmann::json& j, const T& v) {                                         \
        j = ::Engine::SerializeFields(*::Engine::TypeRegistry::Instance().Of<T>(), &v);          \
    }                                                                                            \
    inline void from_json(const nlohmann::json& j, T& v) {                                       \
        std::vector<std::string> errors;                                                         \
        ::Engine::DeserializeFields(*::Engine::TypeRegistry::Instance().Of<T>(), &v, j, errors); \
        if (!errors.empty()) throw std::runtime_error(errors.front());                           \
    }
