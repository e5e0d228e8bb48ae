/*
 * Moves the fields of saveable components between memory and the save file, driven by the two
 * SaveData events. The reflection registry supplies the list of fields, the type name of a field
 * picks its storage form, and JSON is the common form between a field's getter or setter and the
 * typed calls of the file. Loading also fills in missing keys, and a problem with one field is
 * logged without stopping the others. The SaveField and LoadField calls bypass reflection and work
 * on a single key.
 */
#include "game/SaveManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/store/StoreService.h"

namespace Save {

SaveManager* SaveManager::Instance = nullptr;
MM_STATIC_RESET(SaveManager::Instance);

MM_REFLECT(SaveManager, "SaveManager") {
    type.Base<Engine::Component>();
}

namespace {

using nlohmann::json;

// How a field of a reflected type is kept in the save file.
enum class Storage { Int, Float, Bool, String, FloatList, IntList, BoolList, StringList, Json };

// Picks the storage form from the registered type name alone. Enums share the integer form, and
// vectors, colors and rotations are kept as flat lists of floats. A name not listed here falls
// through to raw JSON, so a new field type works without a change here as long as its getter and
// setter handle JSON.
Storage StorageOf(const std::string& typeName) {
    if (typeName == "int" || typeName == "enum") return Storage::Int;
    if (typeName == "float") return Storage::Float;
    if (typeName == "bool") return Storage::Bool;
    if (typeName == "string") return Storage::String;
    if (typeName == "vec2" || typeName == "vec3" || typeName == "color" || typeName == "rotation" ||
        typeName == "list<float>")
        return Storage::FloatList;
    if (typeName == "list<int>" || typeName == "list<enum>") return Storage::IntList;
    if (typeName == "list<bool>") return Storage::BoolList;
    if (typeName == "list<string>") return Storage::StringList;
    return Storage::Json;
}

// LoadSaveData compares this result with the type found in the file, so each case has to name the
// type that Write stores for the same Storage. A new Storage value needs a case here, in Write and
// in Read.
Engine::SaveValueType ValueTypeOf(Storage storage) {
    switch (storage) {
        case Storage::Int:
            return Engine::SaveValueType::Int;
        case Storage::Float:
            return Engine::SaveValueType::Float;
        case Storage::Bool:
            return Engine::SaveValueType::Bool;
        case Storage::String:
            return Engine::SaveValueType::String;
        case Storage::FloatList:
            return Engine::SaveValueType::FloatList;
        case Storage::IntList:
            return Engine::SaveValueType::IntList;
        case Storage::BoolList:
            return Engine::SaveValueType::BoolList;
        case Storage::StringList:
            return Engine::SaveValueType::StringList;
        case Storage::Json:
            return Engine::SaveValueType::Json;
    }
    return Engine::SaveValueType::Json;
}

// `value.get<T>()` throws when the JSON value cannot be converted, for example a string where an
// int is needed. Nothing is caught here; both callers wrap the call in a try block for each field.
void Write(Engine::SaveFile& file, const std::string& key, Storage storage, const json& value) {
    switch (storage) {
        case Storage::Int:
            file.SetInt(key, value.get<int>());
            break;
        case Storage::Float:
            file.SetFloat(key, value.get<float>());
            break;
        case Storage::Bool:
            file.SetBool(key, value.get<bool>());
            break;
        case Storage::String:
            file.SetString(key, value.get<std::string>());
            break;
        case Storage::FloatList:
            file.SetFloatList(key, value.get<std::vector<float>>());
            break;
        case Storage::IntList:
            file.SetIntList(key, value.get<std::vector<int>>());
            break;
        case Storage::BoolList:
            file.SetBoolList(key, value.get<std::vector<bool>>());
            break;
        case Storage::StringList:
            file.SetStringList(key, value.get<std::vector<std::string>>());
            break;
        case Storage::Json:
            file.SetJson(key, value);
            break;
    }
}

// Uses the getter that matches the setter in Write and wraps the result as JSON for the field's
// setter. The caller checks the stored type first, so the getter is not used on a key of another
// type.
json Read(const Engine::SaveFile& file, const std::string& key, Storage storage) {
    switch (storage) {
        case Storage::Int:
            return file.GetInt(key);
        case Storage::Float:
            return file.GetFloat(key);
        case Storage::Bool:
            return file.GetBool(key);
        case Storage::String:
            return file.GetString(key);
        case Storage::FloatList:
            return file.GetFloatList(key);
        case Storage::IntList:
            return file.GetIntList(key);
        case Storage::BoolList:
            return file.GetBoolList(key);
        case Storage::StringList:
            return file.GetStringList(key);
        case Storage::Json:
            return file.GetJson(key);
    }
    return nullptr;
}

// The stored fields of `saveData`'s own registered type, in declaration order (null when the type
// was never registered, after one logged line).
std::vector<const Engine::FieldInfo*> StoredFields(Save::SaveData& saveData) {
    std::vector<const Engine::FieldInfo*> fields;
    // SaveData has virtual methods, so `typeid` on the reference gives the type of the actual
    // object, not SaveData. The derived class itself must therefore be registered for its fields
    // to be found.
    const Engine::TypeInfo* type = Engine::TypeRegistry::Instance().Find(std::type_index(typeid(saveData)));
    if (!type) {
        Engine::Log::Error("SaveManager: '", saveData.Name(),
                           "' has a saveable type that is not registered; nothing saved");
        return fields;
    }
    type->ForEachField([&](const Engine::FieldInfo& f) {
        // A field counts as the type's own when its address lies in the type's own list. Comparing
        // addresses rather than names keeps an inherited static apart from an own field of the
        // same name.
        const bool own =
            std::find_if(type->fields.begin(), type->fields.end(),
                         [&](const Engine::FieldInfo& o) { return &o == &f; }) != type->fields.end();
        if ((f.flags & Engine::FieldStatic) && !own) return;  // inherited statics belong to the base
        if (!f.Saved()) return;
        if (f.isReference) {
            Engine::Log::Error("SaveManager: field '", f.name, "' of '", saveData.Name(),
                               "' is a reference and cannot be saved; mark it NotSaved");
            return;
        }
        // The pointers refer to the registry's own records, so the list is cheap to build but must
        // not outlive them; the callers use it at once.
        fields.push_back(&f);
    });
    return fields;
}

}  // namespace

Engine::SaveFile& SaveManager::File() {
    // The file is fetched from the World's store service on each call, so no pointer to it is kept
    // in this component.
    return GetWorld().Get<Engine::StoreService>().Save();
}

void SaveManager::Awake() {
    Instance = this;
    // Creation leads to a load and OnDestroyed to a write. SaveData::Save() raises OnDestroyed as
    // well, so an explicit save runs through the same handler as destruction.
    Save::SaveData::OnCreated.Subscribe(this, &SaveManager::LoadSaveData);
    Save::SaveData::OnDestroyed.Subscribe(this, &SaveManager::SaveData);
}

void SaveManager::OnDestroy() {
    // The pointer is cleared only if it still names this manager; one that has since taken over
    // Instance stays reachable.
    if (Instance == this) Instance = nullptr;
}

void SaveManager::SaveData(Save::SaveData* saveData) {
    if (!saveData) return;
    Engine::SaveFile& file = File();
    const std::string& objectName = saveData->Name();
    for (const Engine::FieldInfo* f : StoredFields(*saveData)) {
        // The two names are joined without a separator: object "Shop" and field "level" give the
        // key "Shoplevel". Renaming the object or the field changes the key, and the value stored
        // under the old one is no longer found.
        const std::string key = objectName + f->name;
        // The try block sits inside the loop so that one field that fails to convert is logged and
        // the remaining fields are still written.
        try {
            Write(file, key, StorageOf(f->typeName), f->get(saveData));
        } catch (const std::exception& e) {
            Engine::Log::Error("SaveManager: cannot save field '", f->name, "' of '", objectName,
                               "': ", e.what());
        }
    }
}

void SaveManager::LoadSaveData(Save::SaveData* saveData) {
    if (!saveData) return;
    Engine::SaveFile& file = File();
    const std::string& objectName = saveData->Name();
    for (const Engine::FieldInfo* f : StoredFields(*saveData)) {
        const std::string key = objectName + f->name;
        const Storage storage = StorageOf(f->typeName);
        Engine::SaveValueType stored;
        try {
            // A missing key is not an error: the field's current value, normally its default on a
            // first run, is written so that the key exists from then on.
            if (!file.TryGetType(key, stored)) {
                Write(file, key, storage, f->get(saveData));
                continue;
            }
            // A type mismatch, for example a stored string for an int field, leaves both the field
            // and the stored entry as they are. The check has to come before Read, which picks its
            // getter from the field's type and not from the stored one.
            if (stored != ValueTypeOf(storage)) {
                Engine::Log::Error("SaveManager: key '", key, "' holds a ", Engine::SaveValueTypeName(stored),
                                   " but field '", f->name, "' needs a ",
                                   Engine::SaveValueTypeName(ValueTypeOf(storage)),
                                   "; the field keeps its value");
                continue;
            }
            std::string error;
            // The setter reports a rejected value by returning false and filling `error`, while
            // the catch below deals with exceptions. Either way the loop goes on to the next
            // field.
            if (!f->set(saveData, Read(file, key, storage), error))
                Engine::Log::Error("SaveManager: cannot load key '", key, "' into field '", f->name,
                                   "': ", error);
        } catch (const std::exception& e) {
            Engine::Log::Error("SaveManager: cannot load field '", f->name, "' of '", objectName,
                               "': ", e.what());
        }
    }
}

// The name is used as the whole key, with no object name in front. To reach a component's stored
// field through these calls, pass the joined key that SaveData builds.
void SaveManager::SaveField(std::string_view name, int value) {
    File().SetInt(name, value);
}
void SaveManager::SaveField(std::string_view name, float value) {
    File().SetFloat(name, value);
}
void SaveManager::SaveField(std::string_view name, bool value) {
    File().SetBool(name, value);
}
void SaveManager::SaveField(std::string_view name, std::string_view value) {
    File().SetString(name, value);
}

namespace {
// Shared body of the LoadField overloads. `stored` has a value only after TryGetType succeeds, so
// that call must stay on the left of the `&&`. The types must match exactly: a key stored as Int
// is not read into a float.
template <class T, class Get>
void LoadTyped(Engine::SaveFile& file, std::string_view name, Engine::SaveValueType type, T& reference,
               Get get) {
    Engine::SaveValueType stored;
    if (file.TryGetType(name, stored) && stored == type) reference = get(file);
}
}  // namespace

// The lambda captures `name` by reference, which holds because LoadTyped calls it before returning
// and does not keep it.
void SaveManager::LoadField(std::string_view name, int& reference) {
    LoadTyped(File(), name, Engine::SaveValueType::Int, reference,
              [&](Engine::SaveFile& f) { return f.GetInt(name); });
}
void SaveManager::LoadField(std::string_view name, float& reference) {
    LoadTyped(File(), name, Engine::SaveValueType::Float, reference,
              [&](Engine::SaveFile& f) { return f.GetFloat(name); });
}
void SaveManager::LoadField(std::string_view name, bool& reference) {
    LoadTyped(File(), name, Engine::SaveValueType::Bool, reference,
              [&](Engine::SaveFile& f) { return f.GetBool(name); });
}
void SaveManager::LoadField(std::string_view name, std::string& reference) {
    LoadTyped(File(), name, Engine::SaveValueType::String, reference,
              [&](Engine::SaveFile& f) { return f.GetString(name); });
}

}  // namespace Save
