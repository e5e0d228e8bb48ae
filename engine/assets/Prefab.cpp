/*
 * Turns JSON object trees into live GameObjects, and captures a live tree back into the same JSON
 * so that it can be copied. Prefabs, copies and scene files all pass through one Builder: it walks
 * the document recursively, creating objects and setting plain fields at once while queueing
 * reference fields. Its Finish step must follow the walk, since it resolves the queue and only
 * then activates the build's roots. While a build runs, a thread-local pointer names the World
 * being built into, so prefab paths read from field values load through that World's Assets. Bad
 * input is mostly logged and skipped, so one faulty node does not stop its siblings.
 */
#include "engine/assets/Prefab.h"

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {
using nlohmann::json;

namespace {

/// Nested prefab instances deeper than this are refused (a cycle the name check did not catch).
constexpr int kMaxNesting = 32;

/// The World an instantiation is building into, so that PrefabRef fields load through its Assets.
thread_local World* g_buildingWorld = nullptr;

// Sets g_buildingWorld for the lifetime of a scope. It saves and restores the previous value
// because builds can nest: an Awake run by Finish may instantiate into another World, and the
// outer build must get its own World back afterwards.
class BuildingWorld {
public:
    explicit BuildingWorld(World& world) : _previous(g_buildingWorld) { g_buildingWorld = &world; }
    ~BuildingWorld() { g_buildingWorld = _previous; }
    BuildingWorld(const BuildingWorld&) = delete;
    BuildingWorld& operator=(const BuildingWorld&) = delete;

private:
    World* _previous;
};

// Picks the Assets for code that is handed no World, such as from_json. The World under
// construction comes first because it need not be the current one.
Assets& CurrentAssets() {
    if (g_buildingWorld) return g_buildingWorld->Get<Assets>();
    if (World* world = World::Current()) return world->Get<Assets>();
    static Assets fallback;  // tools reading data without a World
    return fallback;
}

// Cuts the directory and the last extension: "Stages/Gate.json" gives "Gate" and "a.b.json" gives
// "a.b". A dot in first place is kept, so ".json" does not become an empty name.
std::string Stem(std::string_view source) {
    const size_t slash = source.find_last_of('/');
    std::string name(slash == std::string_view::npos ? source : source.substr(slash + 1));
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// typeid on the reference gives the component's dynamic type, so a derived component is looked up
// as itself and not as Component. The callers treat null as a type that is not registered.
const TypeInfo* TypeOf(const Component& c) {
    return TypeRegistry::Instance().Find(std::type_index(typeid(c)));
}

/// How the object paths of one document are resolved, and the file its errors name.
struct Scope {
    std::string source;
    GameObject* root = nullptr;  // a prefab's root ("" names it)
    Scene* scene = nullptr;      // a scene document: paths start at the scene's roots
};

/// A reference field waiting for every object of the build to exist.
struct PendingReference {
    Component* component;
    const TypeInfo* type;
    const FieldInfo* field;
    // Points into the document instead of copying it, so the JSON has to stay alive and unchanged
    // until Finish has run. The caller holds the outer document; _keepAlive holds nested prefabs.
    const json* value;
    const Scope* scope;
    GameObject* object;
};

// Plain creates a new object, Instance edits the root a nested prefab has just built, and Override
// edits an object already inside an instance. The last two change existing components before
// adding new ones, and only Instance accepts the "prefab" and "overrides" keys.
enum class NodeKind { Plain, Instance, Override };

// Holds the state of one build. Call BuildDocument or BuildSceneRoots first and Finish once after
// it: until then the roots are inactive and reference fields are unset.
class Builder {
public:
    Builder(World& world, Transform* parent, Scene* scene)
        : _world(world), _assets(world.Get<Assets>()), _parent(parent), _scene(scene) {}

    /// Builds a prefab document's tree under the build's parent (or `parent`); returns its root.
    GameObject* BuildDocument(const json& document, const std::string& source, Transform* parent,
                              const std::string* nameOverride) {
        Scope& scope = NewScope(source, nullptr);
        if (!document.is_object()) {
            Log::Error(source, ": a prefab is a JSON object, got ", document.type_name());
            return nullptr;
        }
        // The source stays on the stack just while its tree is being expanded. A prefab may
        // therefore appear many times side by side, but not inside itself.
        _building.push_back(source);
        GameObject* root = BuildObject(document, parent, scope, true, nameOverride);
        _building.pop_back();
        return root;
    }

    /// Builds the root objects of a scene document.
    void BuildSceneRoots(const json& objects, const std::string& source, Scene& scene) {
        // This scope's root stays null, which makes Lookup resolve relative paths from the scene's
        // roots instead of from one object.
        Scope& scope = NewScope(source, &scene);
        _building.push_back(source);
        for (size_t i = 0; i < objects.size(); ++i) {
            if (!objects[i].is_object()) {
                Log::Error(source, ": objects[", i, "]: expected an object, got ", objects[i].type_name());
                continue;
            }
            BuildObject(objects[i], nullptr, scope, false, nullptr);
        }
        _building.pop_back();
    }

    /// Resolves references, places the first root and activates the roots with their authored flags.
    void Finish(const InstantiateOptions& options) {
        // References run in the order they were queued. When a prefab sets a reference field and
        // an enclosing document overrides it, the override was queued later and wins.
        for (const PendingReference& ref : _references)
            Resolve(ref);
        // These world-space setters replace what ApplyPose set from the document. An option that
        // is not given leaves its part of the authored pose alone. _tops is empty if the root
        // could not be built.
        if (!_tops.empty()) {
            Transform* t = _tops.front().first->transform;
            if (options.position && options.rotation)
                t->SetPositionAndRotation(*options.position, *options.rotation);
            else if (options.position)
                t->SetPosition(*options.position);
            else if (options.rotation)
                t->SetRotation(*options.rotation);
        }
        // Handles, not pointers: an Awake woken by one root may destroy another.
        std::vector<std::pair<Handle, bool>> tops;
        for (auto& [go, active] : _tops)
            tops.emplace_back(go->GetHandle(), active);
        // A root destroyed by an earlier root's activation no longer resolves and is skipped.
        for (auto& [handle, active] : tops)
            if (auto* go = static_cast<GameObject*>(Object::Resolve(handle))) go->SetActive(active);
    }

private:
    // The returned reference stays valid while nested documents add more scopes, because push_back
    // on a deque does not move its elements. With a vector, both the callers' references and the
    // queued scope pointers would dangle.
    Scope& NewScope(const std::string& source, Scene* scene) {
        _scopes.push_back(Scope{source, nullptr, scene});
        return _scopes.back();
    }

    /// The object's path from the top of the build ("Gate/Left"), for error lines.
    std::string PathOf(const GameObject* go) const {
        // Walks up and stops at the build's parent, so the path matches the document and not the
        // World: an object built under "Level" is reported as "Gate/Left", not "Level/Gate/Left".
        std::string path = go->Name();
        for (const Transform* t = go->transform->Parent(); t && t != _parent; t = t->Parent())
            path = t->gameObject->Name() + "/" + path;
        return path;
    }
    // Gives the path of an object that does not exist yet, for errors raised before or instead of
    // its creation. Directly under the build's parent, the path is just the name.
    std::string ChildPath(const Transform* parent, const std::string& name) const {
        return parent && parent != _parent ? PathOf(parent->gameObject) + "/" + name : name;
    }

    template <class... A>
    void Report(const Scope& scope, const std::string& path, const A&... what) {
        Log::Error(scope.source, ": object '", path, "': ", what...);
    }

    // The test against _parent finds the roots of the build at any nesting depth. In a scene build
    // both are null, so each top-level object counts as a root. Objects deeper down need no such
    // step, as their inactive root already keeps them from waking.
    GameObject* Create(const std::string& name, Transform* parent) {
        GameObject* go =
            parent ? _world.CreateGameObject(name, parent) : _world.CreateGameObject(name, _scene);
        if (parent == _parent) {
            // A root of the build: kept inactive until every field and reference is in place.
            go->SetActive(false);
            _tops.emplace_back(go, true);
        }
        return go;
    }

    // For a root of the build, the flag is just recorded for Finish; activating it here would wake
    // it before its references are set. Later calls overwrite earlier ones: if a nested prefab's
    // root says false and the node that instances it says true, the flag ends as true, because the
    // outer node is applied last.
    void SetAuthoredActive(GameObject* go, bool active) {
        for (auto& [top, flag] : _tops)
            if (top == go) {
                flag = active;
                return;
            }
        go->SetActive(active);
    }

    // Builds one node and its subtree. The name comes from nameOverride if given, else from
    // "name", else from the stem of the prefab path or of the document's own file, else it is
    // "GameObject". Returns null only when a nested prefab could not be built, and then the node's
    // children and overrides are left out too.
    GameObject* BuildObject(const json& node, Transform* parent, Scope& scope, bool documentRoot,
                            const std::string* nameOverride) {
        const auto prefabIt = node.find("prefab");
        std::string name = documentRoot ? Stem(scope.source)
                           : prefabIt != node.end() && prefabIt->is_string()
                               ? Stem(prefabIt->get<std::string>())
                               : "GameObject";
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                Report(scope, ChildPath(parent, name), "\"name\": expected a string, got ", it->type_name());
        }
        if (nameOverride) name = *nameOverride;

        GameObject* go = nullptr;
        NodeKind kind = NodeKind::Plain;
        if (prefabIt != node.end()) {
            kind = NodeKind::Instance;
            // The last argument tells whether this node chose a name. If not, the nested document
            // names its own root, and the stem found above serves just for error lines.
            go = BuildInstance(*prefabIt, parent, scope, name, node.contains("name") || nameOverride);
            if (!go) return nullptr;
        } else {
            go = Create(name, parent);
        }
        // Relative reference paths in this document start here. When the document's root is itself
        // a prefab instance, this is the same object as the nested document's root, reached
        // through two scopes.
        if (documentRoot) scope.root = go;
        ApplyNode(node, go, scope, kind);
        return go;
    }

    // Loads a nested prefab and builds it under `parent` as a document with its own scope, so its
    // references resolve from its own root and its errors name its own file.
    GameObject* BuildInstance(const json& prefabPath, Transform* parent, Scope& scope,
                              const std::string& name, bool renamed) {
        const std::string where = ChildPath(parent, name);
        if (!prefabPath.is_string()) {
            Report(scope, where, "\"prefab\": expected a resource path, got ", prefabPath.type_name());
            return nullptr;
        }
        const std::string path = prefabPath.get<std::string>();
        std::string error;
        std::shared_ptr<const Prefab> prefab = _assets.LoadPrefab(path, &error);
        if (!prefab) {
            Report(scope, where, "prefab '", path, "' is left out: ", error);
            return nullptr;
        }
        // With A containing B and B containing A, _building is [A, B] when A comes up again, so
        // the inner A is refused and the rest of B is still built. The depth limit also ends
        // chains whose sources all differ.
        if (std::find(_building.begin(), _building.end(), prefab->Source()) != _building.end() ||
            static_cast<int>(_building.size()) >= kMaxNesting) {
            Report(scope, where, "prefab '", path, "' is left out: it contains itself");
            return nullptr;
        }
        // Queued references point into this prefab's JSON, and the local shared_ptr ends with this
        // call, so the builder keeps its own share.
        _keepAlive.push_back(prefab);
        return BuildDocument(prefab->Document(), prefab->Source(), parent, renamed ? &name : nullptr);
    }

    // Applies a node's keys to an object that already exists, whether just created, built by a
    // nested prefab or picked by an override. Keys absent from the node leave the object as it is,
    // which is what lets instances and overrides list just their differences.
    void ApplyNode(const json& node, GameObject* go, Scope& scope, NodeKind kind) {
        static const char* const kPlainKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                                 "rotation", "scale", "components", "children"};
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            const bool known = std::find_if(std::begin(kPlainKeys), std::end(kPlainKeys),
                                            [&](const char* k) { return key == k; }) != std::end(kPlainKeys);
            const bool instanceKey = key == "prefab" || key == "overrides";
            if (!known && !(instanceKey && kind == NodeKind::Instance))
                Report(scope, PathOf(go), "unknown key \"", key, "\"",
                       instanceKey ? " (only a prefab instance takes it)" : "");
        }
        // A plain object already got its name in Create. For an instance, names are applied from
        // the inside out: if a prefab's root is an instance named "B" and the outer node names it
        // "A", the inner call sets "B" and the outer call then sets "A".
        if (kind != NodeKind::Plain)
            if (auto it = node.find("name"); it != node.end() && it->is_string())
                go->SetName(it->get<std::string>());
        if (auto it = node.find("tag"); it != node.end()) {
            if (it->is_string())
                go->SetTag(it->get<std::string>());
            else
                Report(scope, PathOf(go), "\"tag\": expected a string, got ", it->type_name());
        }
        if (auto it = node.find("layer"); it != node.end()) {
            // The range is checked in 64 bits before narrowing to int, so 4294967297 is rejected
            // instead of wrapping to layer 1. A number written as 3.0 is rejected as well, because
            // it parses as floating point.
            if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31)
                go->SetLayer(it->get<int>());
            else
                Report(scope, PathOf(go), "\"layer\": expected a whole number from 0 to 31, got ",
                       it->dump());
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean())
                SetAuthoredActive(go, it->get<bool>());
            else
                Report(scope, PathOf(go), "\"active\": expected true or false, got ", it->type_name());
        }
        ApplyPose(node, go, scope);
        if (auto it = node.find("components"); it != node.end())
            AddComponents(*it, go, scope, kind != NodeKind::Plain);
        // On an instance or override, these children are added next to the ones the prefab already
        // has; they never replace or edit them.
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                Report(scope, PathOf(go), "\"children\": expected a list of objects, got ", it->type_name());
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    if ((*it)[i].is_object())
                        BuildObject((*it)[i], go->transform, scope, false, nullptr);
                    else
                        Report(scope, PathOf(go), "children[", i, "]: expected an object, got ",
                               (*it)[i].type_name());
                }
            }
        }
        // Runs last, so override paths can also reach children that this same node has just added.
        if (kind == NodeKind::Instance)
            if (auto it = node.find("overrides"); it != node.end()) ApplyOverrides(*it, go, scope);
    }

    // Each key is read in its own try block, since the JSON conversions throw on a wrong shape. A
    // bad "position" is logged and leaves the position alone, while "rotation" and "scale" still
    // apply.
    void ApplyPose(const json& node, GameObject* go, Scope& scope) {
        auto read = [&](const char* key, auto apply) {
            auto it = node.find(key);
            if (it == node.end()) return;
            try {
                apply(*it);
            } catch (const std::exception& e) {
                Report(scope, PathOf(go), "\"", key, "\": ", e.what());
            }
        };
        read("position", [&](const json& v) { go->transform->SetLocalPosition(v.get<glm::vec3>()); });
        read("rotation", [&](const json& v) { go->transform->SetLocalRotation(v.get<glm::quat>()); });
        read("scale", [&](const json& v) {
            // A single number scales evenly: 2 becomes (2, 2, 2).
            go->transform->SetLocalScale(v.is_number() ? glm::vec3(v.get<float>()) : v.get<glm::vec3>());
        });
    }

    void ApplyOverrides(const json& overrides, GameObject* instance, Scope& scope) {
        if (!overrides.is_object()) {
            Report(scope, PathOf(instance), "\"overrides\": expected an object of object paths, got ",
                   overrides.type_name());
            return;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            // Keys are paths from the instance's root, and "" is the root itself. Each is looked
            // up when its turn comes, after the earlier overrides were applied, so it meets any
            // names those have changed.
            Transform* target = it.key().empty() ? instance->transform : instance->transform->Find(it.key());
            if (!target) {
                Report(scope, PathOf(instance), "override: no object '", it.key(), "' in the instance");
                continue;
            }
            if (!it->is_object()) {
                Report(scope, PathOf(target->gameObject), "override: expected an object, got ",
                       it->type_name());
                continue;
            }
            // Passes the scope of the document that wrote the override, not that of the nested
            // prefab. Reference paths inside an override therefore start at the outer document's
            // root, and errors name the outer file.
            ApplyNode(*it, target->gameObject, scope, NodeKind::Override);
        }
    }

    /// The `index`-th component of `go` that is of type `info` (or derives from it), or null.
    static Component* NthComponent(GameObject* go, const TypeInfo& info, int index) {
        for (const auto& c : go->Components()) {
            const TypeInfo* t = TypeOf(*c);
            // The order of the tests matters: `index` drops only on a match. For components Box,
            // Sphere, Box and index 1, the first Box lowers it to 0, Sphere is passed over and the
            // second Box is returned.
            if (t && t->IsA(info) && index-- == 0) return c.get();
        }
        return nullptr;
    }

    void AddComponents(const json& list, GameObject* go, Scope& scope, bool editExisting) {
        if (!list.is_array()) {
            Report(scope, PathOf(go), "\"components\": expected a list, got ", list.type_name());
            return;
        }
        // Counts the entries per listed type, so the n-th entry of a type edits the n-th such
        // component. With one Box on the instance and two Box entries, the first edits the
        // existing Box, and the second finds none at index 1 and adds one. On plain nodes each
        // valid entry adds a component.
        std::unordered_map<const TypeInfo*, int> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            const auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
            if (!entry.is_object() || typeIt == entry.end() || !typeIt->is_string()) {
                Report(scope, PathOf(go), "components[", i, "]: expected an object with a \"type\" name");
                continue;
            }
            const std::string typeName = typeIt->get<std::string>();
            const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
            // A type can be registered without being a component; a missing findComponent marks
            // that case.
            if (!info || !info->findComponent) {
                Report(scope, PathOf(go),
                       info ? "'" + typeName + "' is not a component type"
                            : "unknown component type '" + typeName + "'");
                continue;
            }
            Component* component = editExisting ? NthComponent(go, *info, seen[info]++) : nullptr;
            if (!component) {
                // Checked only when a component has to be added, so an existing component can
                // still be edited through a type that cannot be added, such as an abstract base it
                // derives from.
                if (!info->addComponent) {
                    Report(scope, PathOf(go), "component type '", typeName,
                           "' cannot be added (it is abstract or has no default constructor)");
                    continue;
                }
                component = info->addComponent(*go);
            }
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                if (it.key() == "type") continue;
                if (it.key() == "enabled") {
                    if (it->is_boolean())
                        component->SetEnabled(it->get<bool>());
                    else
                        Report(scope, PathOf(go), typeName, ": \"enabled\": expected true or false, got ",
                               it->type_name());
                } else if (it.key() == "fields") {
                    ApplyFields(*it, component, *info, go, scope);
                } else {
                    Report(scope, PathOf(go), typeName, ": unknown key \"", it.key(),
                           "\" (fields go in \"fields\")");
                }
            }
        }
    }

    void ApplyFields(const json& fields, Component* component, const TypeInfo& info, GameObject* go,
                     Scope& scope) {
        if (!fields.is_object()) {
            Report(scope, PathOf(go), info.name, ": \"fields\": expected an object, got ",
                   fields.type_name());
            return;
        }
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldInfo* field = info.FindField(it.key());
            if (!field) {
                Report(scope, PathOf(go), "field '", it.key(), "' of ", info.name, ": no such field");
                continue;
            }
            if (field->isReference) {
                // The target may not exist yet, so the value is kept by address together with this
                // document's scope, and Resolve handles it in Finish.
                _references.push_back({component, &info, field, &*it, &scope, go});
                continue;
            }
            std::string error;
            if (!field->set(component, *it, error))
                Report(scope, PathOf(go), "field '", it.key(), "' of ", info.name, ": ", error);
        }
    }

    /// The object an authored path names, or null with `error` set.
    Object* Lookup(const json& value, const Scope& scope, std::string& error) const {
        // Null is a valid value and returns null without an error, so callers must test `error`
        // and not the result. A leading slash searches the whole World: "/Level/Gate" looks for
        // "Level/Gate". Other paths start at the prefab's root, where "" is the root itself, or at
        // the scene's roots, where "" is an error.
        if (value.is_null()) return nullptr;
        if (!value.is_string()) {
            error = std::string("expected an object path, got ") + value.type_name();
            return nullptr;
        }
        const std::string path = value.get<std::string>();
        GameObject* target = nullptr;
        if (!path.empty() && path.front() == '/') {
            target = _world.Find(std::string_view(path).substr(1));
        } else if (scope.root) {
            Transform* t = path.empty() ? scope.root->transform : scope.root->transform->Find(path);
            target = t ? t->gameObject : nullptr;
        } else if (scope.scene && !path.empty()) {
            target = scope.scene->Find(path);
        }
        if (!target) error = "no object at '" + path + "'";
        return target;
    }

    // Turns one queued value into target objects and hands them to the field. If any path fails,
    // setReferences is not called, so a list is never passed on half resolved.
    void Resolve(const PendingReference& ref) {
        std::vector<Object*> targets;
        std::string error;
        const json& value = *ref.value;
        // Tests whether the type name starts with "list<". For a list field, null passes on an
        // empty list; for a single field, it passes one null target.
        if (ref.field->typeName.rfind("list<", 0) == 0) {
            if (value.is_array()) {
                for (size_t i = 0; i < value.size() && error.empty(); ++i) {
                    Object* target = Lookup(value[i], *ref.scope, error);
                    if (!error.empty()) error = "element " + std::to_string(i) + ": " + error;
                    targets.push_back(target);
                }
            } else if (!value.is_null()) {
                error = std::string("expected a list of object paths, got ") + value.type_name();
            }
        } else {
            targets.push_back(Lookup(value, *ref.scope, error));
        }
        if (error.empty()) ref.field->setReferences(ref.component, targets, error);
        if (!error.empty())
            Report(*ref.scope, PathOf(ref.object), "field '", ref.field->name, "' of ", ref.type->name, ": ",
                   error);
    }

    World& _world;
    Assets& _assets;
    // Create compares against this to recognize the build's roots, and PathOf stops at it.
    Transform* _parent;
    Scene* _scene;
    std::deque<Scope> _scopes;           // stable addresses: pending references point at them
    std::vector<std::string> _building;  // sources being expanded, outermost first
    std::vector<std::shared_ptr<const Prefab>> _keepAlive;
    std::vector<PendingReference> _references;
    std::vector<std::pair<GameObject*, bool>> _tops;  // roots of the build and their authored active flags
};

// Reads a value from the document's root without building anything. A missing key, a value of the
// wrong shape or a document that is not an object gives `fallback`, with nothing logged.
template <class T>
T ReadRoot(const json& document, const char* key, T fallback) {
    auto it = document.find(key);
    if (it == document.end()) return fallback;
    try {
        if constexpr (std::is_same_v<T, glm::vec3>)
            if (it->is_number()) return glm::vec3(it->get<float>());
        return it->get<T>();
    } catch (const std::exception&) {
        return fallback;
    }
}

// ---------------------------------------------------------------- capture

std::string RelativePath(const std::string& path, const std::string& rootPath) {
    // Produces the path forms that Lookup reads. With the root at "Level/Gate", "Level/Gate"
    // becomes "" and "Level/Gate/Left" becomes "Left". "Level/Gate2" becomes "/Level/Gate2": the
    // slash test after the prefix keeps it from passing as a child.
    if (path == rootPath) return "";
    if (path.size() > rootPath.size() && path.compare(0, rootPath.size(), rootPath) == 0 &&
        path[rootPath.size()] == '/')
        return path.substr(rootPath.size() + 1);
    return "/" + path;
}

// Writes just what differs from a default, relying on new objects starting with those same
// defaults. The recursion passes the same rootPath all the way down, so references at any depth
// are relative to the top of the copied tree.
json CaptureNode(const GameObject& go, const std::string& rootPath) {
    json node = json::object();
    node["name"] = go.Name();
    if (go.Tag() != "Untagged") node["tag"] = go.Tag();
    if (go.Layer() != 0) node["layer"] = go.Layer();
    if (!go.ActiveSelf()) node["active"] = false;
    const Transform& t = *go.transform;
    if (t.LocalPosition() != glm::vec3(0.0f)) node["position"] = t.LocalPosition();
    if (t.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        const glm::quat& q = t.LocalRotation();
        // glm's constructor above takes w first, while the array is written as x, y, z, w.
        node["rotation"] = json::array({q.x, q.y, q.z, q.w});  // exact, unlike Euler angles
    }
    if (t.LocalScale() != glm::vec3(1.0f)) node["scale"] = t.LocalScale();
    json components = json::array();
    for (const auto& c : go.Components()) {
        const TypeInfo* info = TypeOf(*c);
        if (!info || !info->addComponent) {
            Log::Error("Instantiate: the copy of '", go.Path(), "' leaves out its ", c->TypeName(),
                       info ? ", which cannot be added" : ", which is not registered for reflection");
            continue;
        }
        json entry = {{"type", info->name}};
        if (!c->Enabled()) entry["enabled"] = false;
        json fields = json::object();
        info->ForEachField([&](const FieldInfo& f) {
            if (f.flags & FieldStatic) return;  // shared by every instance: not the copy's to set
            // A reference field reads as a path or a list of paths from the World's roots, which
            // the code below makes relative to the copied tree. Null entries are not strings and
            // stay null.
            json value = f.get(c.get());
            if (f.isReference) {
                if (value.is_string()) value = RelativePath(value.get<std::string>(), rootPath);
                if (value.is_array())
                    for (json& e : value)
                        if (e.is_string()) e = RelativePath(e.get<std::string>(), rootPath);
            }
            fields[f.name] = std::move(value);
        });
        if (!fields.empty()) entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) node["components"] = std::move(components);
    json children = json::array();
    for (const auto& child : go.transform->Children())
        children.push_back(CaptureNode(*child, rootPath));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

// ---------------------------------------------------------------- Prefab

Prefab::Prefab(std::string source, std::shared_ptr<const json> document)
    : _source(std::move(source)), _document(std::move(document)) {}

std::string Prefab::RootName() const {
    auto it = _document->find("name");
    return it != _document->end() && it->is_string() ? it->get<std::string>() : std::string();
}

glm::vec3 Prefab::LocalPosition() const {
    return ReadRoot(*_document, "position", glm::vec3(0.0f));
}

glm::quat Prefab::LocalRotation() const {
    return ReadRoot(*_document, "rotation", glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

glm::vec3 Prefab::LocalScale() const {
    return ReadRoot(*_document, "scale", glm::vec3(1.0f));
}

GameObject* Prefab::Instantiate(World& world, const InstantiateOptions& options) const {
    // Passing _source along lets the builder notice when this prefab turns up again inside its own
    // tree.
    return Engine::Instantiate(world, *_document, _source, options);
}

// ---------------------------------------------------------------- PrefabRef

std::shared_ptr<const Prefab> PrefabRef::Get() const {
    // A successful load is kept for later calls. A failed one leaves _prefab null, so the next
    // call tries again.
    if (!_prefab && !_path.empty()) _prefab = CurrentAssets().LoadPrefab(_path);
    return _prefab;
}

GameObject* PrefabRef::Instantiate(World& world, const InstantiateOptions& options) const {
    if (_path.empty()) {
        Log::Error("PrefabRef.Instantiate: no prefab is set");
        return nullptr;
    }
    // Loads through the Assets of the target World, where Get uses the World being built or the
    // current one. A prefab that is already held is used as it is.
    if (!_prefab) _prefab = world.Get<Assets>().LoadPrefab(_path);
    return _prefab ? _prefab->Instantiate(world, options) : nullptr;
}

void to_json(json& j, const PrefabRef& ref) {
    if (ref.Empty())
        j = nullptr;
    else
        j = ref.Path();
}

void from_json(const json& j, PrefabRef& ref) {
    // `ref` changes only here or after a successful load below; when this function throws, it
    // keeps its old value.
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        ref = PrefabRef();
        return;
    }
    if (!j.is_string()) throw std::runtime_error(std::string("expected a prefab path, got ") + j.type_name());
    std::string error;
    std::shared_ptr<const Prefab> prefab = CurrentAssets().LoadPrefab(j.get<std::string>(), &error);
    if (!prefab) throw std::runtime_error(error);
    ref = PrefabRef(j.get<std::string>(), std::move(prefab));
}

// ---------------------------------------------------------------- instantiation

GameObject* Instantiate(World& world, std::string_view resourcePath, const InstantiateOptions& options) {
    std::shared_ptr<const Prefab> prefab = world.Get<Assets>().LoadPrefab(resourcePath);
    return prefab ? prefab->Instantiate(world, options) : nullptr;
}

GameObject* Instantiate(World& world, const json& document, std::string_view source,
                        const InstantiateOptions& options) {
    // Must stay in scope through Finish as well as the build, so that prefab fields read at either
    // stage load through this World.
    BuildingWorld building(world);
    Scene* scene = options.scene ? options.scene : world.ActiveScene();
    Builder builder(world, options.parent, scene);
    GameObject* root = builder.BuildDocument(document, std::string(source), options.parent, nullptr);
    // Taken before Finish, because activation runs user code that may destroy the root. The result
    // is then null instead of a dangling pointer.
    const Handle handle = root ? root->GetHandle() : 0;
    builder.Finish(options);
    return handle ? static_cast<GameObject*>(Object::Resolve(handle)) : nullptr;
}

json CapturePrefab(const GameObject& root) {
    return CaptureNode(root, root.Path());
}

GameObject* Instantiate(const GameObject& original, const InstantiateOptions& options) {
    // The local document must outlive the call below, as queued references point into it. The
    // captured pose is local, so a copy made without a parent has it relative to the scene's root,
    // even if the original sat under another object.
    const json document = CapturePrefab(original);
    return Instantiate(original.GetWorld(), document, "copy of '" + original.Path() + "'", options);
}

// ---------------------------------------------------------------- scenes

bool BuildScene(World& world, Scene& scene, const json& document, std::string_view source) {
    // A document that is not an object gives end() here, so it shares the error below with a
    // missing or wrongly typed list. Unknown top-level keys are logged but do not stop the build.
    const auto objects = document.is_object() ? document.find("objects") : document.end();
    if (objects == document.end() || !objects->is_array()) {
        Log::Error(source, ": a scene file is an object with a list \"objects\"");
        return false;
    }
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "objects") Log::Error(source, ": unknown key \"", it.key(), "\"");
    BuildingWorld building(world);
    Builder builder(world, nullptr, &scene);
    builder.BuildSceneRoots(*objects, std::string(source), scene);
    // Without position or rotation options, each root keeps its authored pose.
    builder.Finish({});
    return true;
}

bool LoadSceneFile(World& world, Scene& scene) {
    Assets& assets = world.Get<Assets>();
    const std::string path = "Scenes/" + scene.Name();
    std::shared_ptr<const json> document = assets.LoadJson(path);
    if (!document) return false;
    // `document` keeps the JSON alive until BuildScene has resolved its references.
    return BuildScene(world, scene, *document, assets.DisplayName(path));
}

void InstallSceneLoader(World& world) {
    world.SetDefaultSceneBuilder(
        [](World& w, Scene& scene, const std::string&) { return LoadSceneFile(w, scene); });
}

}  // namespace Engine
