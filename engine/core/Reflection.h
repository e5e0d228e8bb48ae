#pragma once
// Registry of serialised fields. Each component or data type registers its fields once (name, type
// name, flags, accessors through JSON values); prefab and scene loading, the save manager, the remote
// configuration and the console's get/set all read and write fields through this one registry.
// Registration code lives in .cpp files and includes engine/core/ReflectionBuilder.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Object;
class World;

/// Field flags.
enum FieldFlags : uint32_t {
    FieldNone = 0,
    FieldNotSaved = 1u << 0,  ///< skipped by the save manager
    FieldStatic = 1u << 1,    ///< a static variable: the object pointer is ignored
    /// A reference the game needs connected once its scene is built: MissingReferences names it.
    FieldRequired = 1u << 2,
};

/// How a serialised field is read and written.
struct FieldInfo {
    std::string name;
    std::string typeName;  ///< "int", "float", "bool", "string", "vec3", "list<int>", "ref", ...
    uint32_t flags = FieldNone;
    /// Reads the field of `object` as a JSON value (a reference reads as its target's path or null).
    std::function<nlohmann::json(const void* object)> get;
    /// Writes the field from a JSON value; returns false and fills `error` when the value does not fit.
    std::function<bool(void* object, const nlohmann::json& value, std::string& error)> set;
    /// For reference fields (Ref<T>, T*, lists of them): true, and setReferences assigns resolved
    /// targets (one for a single reference, in order for a list). A target may be a GameObject, in which
    /// case the field's type is looked up on it.
    bool isReference = false;
    std::function<bool(void* object, const std::vector<Object*>& targets, std::string& error)> setReferences;

    bool Saved() const { return (flags & FieldNotSaved) == 0; }
    bool Required() const { return (flags & FieldRequired) != 0; }
};

/// A registered type: its name, base type, fields and, for components, how to add one to an object.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;  ///< own fields only, in declaration order
    /// For components: adds a new instance to `go`. Empty for plain data types.
    std::function<Component*(GameObject& go)> addComponent;
    /// For components: the first component of this type (or a subtype) on `go`, or nullptr.
    std::function<Component*(const GameObject& go)> findComponent;

    /// Looks a field up by name in this type and its bases.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// Visits the fields of the bases first, then this type's own, in declaration order.
    void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;
    /// True when this type is `other` or derives from it.
    bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    /// Creates (or returns the existing) record for type `type` named `name`.
    TypeInfo& Add(std::string name, std::type_index type);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    /// Every registered type, in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& All() const { return _types; }

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
};

/// The registered name of a type, or its readable C++ name when it is not registered.
std::string DisplayTypeName(std::type_index type);

/// One line per required reference field (FieldRequired) that is empty on a component of the World's
/// scenes, active or not: "<object path>: <Type>.<field> is not connected", in scene order.
std::vector<std::string> MissingReferences(const World& world);

/// Reads every saved field of `object` (of type `info`) into a JSON object.
nlohmann::json SerializeFields(const TypeInfo& info, const void* object, bool savedOnly = false);
/// Writes the fields present in `values`; unknown names and bad values are reported into `errors`
/// (one entry each) and skipped, the rest are applied.
void DeserializeFields(const TypeInfo& info, void* object, const nlohmann::json& values,
                       std::vector<std::string>& errors, bool savedOnly = false);

}  // namespace Engine
