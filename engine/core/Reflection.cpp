/*
 * Keeps one TypeInfo per C++ type and moves field values between objects and JSON through the
 * accessors stored in it. Field lookups and visits follow the base chain, since a record lists
 * only its own fields. SerializeFields, DeserializeFields and MissingReferences hand those
 * accessors an untyped pointer, so the record passed in must describe the object it is used on.
 */
#include "engine/core/Reflection.h"

#include <cxxabi.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The walk starts at the most derived type, so a field there hides one of the same name in a
    // base.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
    if (base) base->ForEachField(visit);
    for (const FieldInfo& f : fields)
        visit(f);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Comparing addresses is enough because Add keeps a single record per type.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// The type is the key, not the name: adding a type again returns its existing record with the
// fields already in it.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    for (auto& t : _types)
        if (t->type == type) {
            // A base declared before its own registration got a placeholder under the compiler's name.
            if (t->name == type.name() && name != type.name()) t->name = std::move(name);
            return *t;
        }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    // Each record has its own heap allocation, so base pointers and returned references stay valid
    // when the vector grows.
    _types.push_back(std::move(info));
    return *_types.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& t : _types)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (const auto& t : _types)
        if (t->type == type) return t.get();
    return nullptr;
}

std::string DisplayTypeName(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type); info && info->name != type.name())
        return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is freed here after the copy; free
    // accepts the null left by a failure.
    std::free(demangled);
    return out;
}

std::vector<std::string> MissingReferences(const World& world) {
    std::vector<std::string> missing;
    world.ForEachObject([&](GameObject& go) {
        for (const auto& component : go.Components()) {
            // Dereferencing gives the component's dynamic type; if that exact type is not
            // registered, the component is skipped even when a base is.
            const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(*component)));
            if (!info) continue;
            info->ForEachField([&](const FieldInfo& field) {
                if (!field.Required() || !field.isReference) return;
                const nlohmann::json value = field.get(component.get());
                // A single reference reads as null when unset, while an unfilled list reads as an
                // empty array, so both forms are tested.
                if (value.is_null() || (value.is_array() && value.empty()))
                    missing.push_back(go.Path() + ": " + info->name + "." + field.name + " is not connected");
            });
        }
    });
    return missing;
}

nlohmann::json SerializeFields(const TypeInfo& info, const void* object, bool savedOnly) {
    // Starting from an object makes a type without fields give {} instead of null.
    nlohmann::json out = nlohmann::json::object();
    info.ForEachField([&](const FieldInfo& f) {
        if (savedOnly && !f.Saved()) return;
        // Bases are visited first, so on a shared name the derived field's value overwrites the
        // base's, matching FindField.
        out[f.name] = f.get(object);
    });
    return out;
}

void DeserializeFields(const TypeInfo& info, void* object, const nlohmann::json& values,
                       std::vector<std::string>& errors, bool savedOnly) {
    if (!values.is_object()) {
        errors.push_back(info.name + ": expected an object of fields");
        return;
    }
    // Values are written as they are met, so an error leaves the object partly updated, with no
    // rollback.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            errors.push_back(info.name + "." + it.key() + ": no such field");
            continue;
        }
        // Unsaved fields are passed over without an error, unlike unknown names.
        if (savedOnly && !f->Saved()) continue;
        if (f->isReference) continue;  // references are resolved by the loader, by path
        std::string error;
        if (!f->set(object, it.value(), error)) errors.push_back(info.name + "." + it.key() + ": " + error);
    }
}

}  // namespace Engine
