#pragma once
// Prefabs and scene files: JSON object trees with components, field values and references by object
// path (the format is described in engine/assets/README.md), instantiated into a World.
//
// An instance is built under an inactive root: objects are created, components added and their plain
// fields set, then references are resolved once every object exists, and only then is the root
// activated (with the authored active flags), so Awake and OnEnable see every field already set.
// Bad data is logged as "<file>: object '<path>': <what>" and skipped; the rest still builds.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Scene;
class Transform;
class World;

/// Where and how an instance is placed.
struct InstantiateOptions {
    /// The instance root's parent; null puts it at the roots of `scene`.
    Transform* parent = nullptr;
    /// The scene of a root instance; null means the World's active scene. Ignored with a parent.
    Scene* scene = nullptr;
    /// World position of the instance root; without it the authored position is local to the parent.
    std::optional<glm::vec3> position = std::nullopt;
    /// World rotation of the instance root; without it the authored rotation is local to the parent.
    std::optional<glm::quat> rotation = std::nullopt;
};

/// A loaded prefab document. Immutable and shared: Assets::LoadPrefab hands out the cached one.
class Prefab {
public:
    /// `source` names the document in error lines ("Stages/Gate.json"); `document` must not be null.
    Prefab(std::string source, std::shared_ptr<const nlohmann::json> document);

    /// The file name used in error lines.
    const std::string& Source() const { return _source; }
    /// The JSON object tree.
    const nlohmann::json& Document() const { return *_document; }
    /// The root's authored name ("" when the document gives none: instances then take the file's stem).
    std::string RootName() const;
    /// The root's authored local position, rotation and scale (pools restore a template's scale).
    glm::vec3 LocalPosition() const;
    glm::quat LocalRotation() const;
    glm::vec3 LocalScale() const;

    /// Builds an instance into `world`; returns its root, or null when the document has no object.
    GameObject* Instantiate(World& world, const InstantiateOptions& options = {}) const;

private:
    std::string _source;
    std::shared_ptr<const nlohmann::json> _document;
};

/// A prefab asset named by resource path, for component fields ("finishPrefab": "Prefabs/Finish"). Reads
/// and writes as its path; null or "" is no prefab.
class PrefabRef {
public:
    PrefabRef() = default;
    /// Names the prefab by resource path; it is loaded on first use unless `prefab` is given.
    explicit PrefabRef(std::string path, std::shared_ptr<const Prefab> prefab = nullptr)
        : _path(std::move(path)), _prefab(std::move(prefab)) {}

    const std::string& Path() const { return _path; }
    bool Empty() const { return _path.empty(); }
    explicit operator bool() const { return !Empty(); }
    /// The prefab, loaded through the current World's Assets on first use; null (logged) when it fails.
    std::shared_ptr<const Prefab> Get() const;
    /// Instantiates the prefab; null (logged) when there is none or it fails to load.
    GameObject* Instantiate(World& world, const InstantiateOptions& options = {}) const;

    friend bool operator==(const PrefabRef& a, const PrefabRef& b) { return a._path == b._path; }

private:
    std::string _path;
    mutable std::shared_ptr<const Prefab> _prefab;
};

/// A PrefabRef field reads as its resource path (null when empty).
void to_json(nlohmann::json& json, const PrefabRef& ref);
/// A PrefabRef field is written from a resource path and loaded at once, so a wrong path is reported as
/// a bad field value (std::runtime_error with the reason); null or "" clears it.
void from_json(const nlohmann::json& json, PrefabRef& ref);

/// Instantiates the prefab at `resourcePath` (loaded through the World's Assets); null (logged) on failure.
GameObject* Instantiate(World& world, std::string_view resourcePath, const InstantiateOptions& options = {});
/// Instantiates a prefab given as a document; `source` names it in error lines. Nested prefab instances
/// load through the World's Assets.
GameObject* Instantiate(World& world, const nlohmann::json& document, std::string_view source,
                        const InstantiateOptions& options = {});
/// Copies an existing object tree: its names, tags, layers, active flags, local poses and the reflected
/// fields of its registered components. References inside the tree point at the copy's objects, those
/// outside it at the same objects as the original's. Unregistered components are logged and left out.
GameObject* Instantiate(const GameObject& original, const InstantiateOptions& options = {});
/// The prefab document describing an existing object tree (what Instantiate(original) builds from).
nlohmann::json CapturePrefab(const GameObject& root);

/// Builds the objects of a scene document ({"objects": [...]}) into `scene`; `source` names it in error
/// lines. References are paths from the scene's roots ("Root/Child"). Returns false when the document is
/// not a scene (nothing is built); bad objects, fields and references are logged and skipped.
bool BuildScene(World& world, Scene& scene, const nlohmann::json& document, std::string_view source);
/// Builds the scene file "Scenes/<scene name>" into `scene`; false (logged) when it cannot be loaded.
bool LoadSceneFile(World& world, Scene& scene);
/// Installs LoadSceneFile as the World's builder for scenes that have no registered builder.
void InstallSceneLoader(World& world);

}  // namespace Engine
