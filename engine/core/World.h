#pragma once
// The World owns everything that lives for one game: scenes and their objects, services, the frame
// clock, the random source and the static-state registry (reset when the World is destroyed).
//
// Frame order of Step():
//   FrameStart systems (before anything of the frame reads input or the clock) -> main-thread posts and
//   scene-load completions -> Input systems -> time -> Start for new components
//   -> Physics systems (contacts dispatched after the step) -> Update -> Routines systems -> Tweens
//   systems (game time, then real time) -> LateUpdate -> Camera systems -> Animation systems
//   -> destruction (deferred Destroy calls) -> Render systems.
// Components switched on after the frame's Start pass (during Update, a tween, a state change) start on
// the next frame, unless the frame is drawn first: whatever draws or describes the picture calls
// StartPending() before it looks, so no frame shows an object that has not set itself up.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {

/// Points of the frame where engine modules hook their per-frame work.
enum class Phase { FrameStart, Input, Physics, Routines, Tweens, Camera, Animation, Render, Count };

enum class LoadSceneMode { Single, Additive };

/// Progress of an asynchronous scene load or unload. Completion is reported on a later frame than the
/// request, on the main thread.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
    bool failed = false;  ///< the scene could not be built (its error has been logged)
    /// Runs once when the operation completes.
    std::function<void(AsyncOperation&)> completed;
};

/// Base of services owned by the World (destroyed in reverse order of creation).
class Service {
public:
    virtual ~Service() = default;
};

struct WorldOptions {
    uint32_t seed = 1;
    std::string mainSceneName = "Main";
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The most recently created World that is still alive (game code's static accessors use it).
    static World* Current();

    // ---------------------------------------------------------------- objects
    /// Creates an active object under `parent`, or at the roots of the active scene.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Creates an active object at the roots of `scene`.
    GameObject* CreateGameObject(std::string name, Scene* scene);
    /// Destroys a game object (with its children) or a component at the end of the frame.
    void Destroy(Object* object);
    /// Destroys after `delay` seconds of game time.
    void Destroy(Object* object, float delay);
    /// Destroys now, running OnDisable/OnDestroy; never call on an object whose hook is running.
    void DestroyImmediate(Object* object);
    /// Finds an object by path ("Root/Child") in every loaded scene, active or not.
    GameObject* Find(std::string_view path) const;
    /// Every object whose name contains `text`, as paths.
    std::vector<std::string> FindPaths(std::string_view text) const;
    /// Visits every object of every scene depth first, inactive ones included.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    /// First component of type T on an active object (or any when includeInactive).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // ---------------------------------------------------------------- scenes
    Scene* MainScene() const { return _scenes.front().get(); }
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene) { _activeScene = scene; }
    Scene* GetScene(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    /// Builds the content of a scene by name; returns false (after logging) when it cannot.
    using SceneBuilder = std::function<bool(World&, Scene&)>;
    /// Registers how the scene `name` is built (code-built scenes of the game).
    void RegisterScene(std::string name, SceneBuilder builder);
    /// Used for names with no registered builder (the asset module loads scenes from files).
    void SetDefaultSceneBuilder(std::function<bool(World&, Scene&, const std::string&)> builder);
    /// Starts loading `name`; it is built at the start of the next frame and reported done on the
    /// frame after. Single mode unloads every other scene but the main one first.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    /// Starts unloading `name`; its objects are destroyed on the next frame, completion on the one after.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string name);
    /// Builds a scene synchronously (the main scene at start-up, tests).
    Scene* LoadSceneNow(const std::string& name);

    // ---------------------------------------------------------------- frame
    /// Advances one frame by `realDeltaSeconds` of real time.
    void Step(float realDeltaSeconds);
    /// Advances `seconds` of real time in fixed frames of `frame` seconds (headless runs).
    void Advance(double seconds, float frame = 1.0f / 60.0f);
    /// Runs Start for the components switched on since the last Start pass (they would start at the
    /// next frame's). Called before a frame is drawn or its layout is read; a no-op when none wait.
    void StartPending();
    /// The real step the running (or last) Step was asked for, before clamping; FrameStart systems
    /// read it to record a frame.
    float RequestedStep() const { return _requestedStep; }
    TimeState time;
    RandomSource random;

    /// Registers per-frame work at `phase`; lower `order` runs first. Returns an id for RemoveSystem.
    int AddSystem(Phase phase, std::function<void()> run, int order = 0);
    void RemoveSystem(int id);

    /// Queues work for the main thread from any thread; it runs at the start of the next frame.
    void Post(std::function<void()> work);

    // ---------------------------------------------------------------- services
    /// The service of type T, created on first use from `T(World&)` or `T()`.
    template <class T>
    T& Get();
    /// The service of type T, or nullptr if none has been created or installed.
    template <class T>
    T* Find() const;
    /// Installs `service` as the service of type T (replacing an earlier one).
    template <class T>
    T& Install(std::unique_ptr<T> service);

    /// Called for every component after it is created and attached (used by modules that track
    /// components of their own types, such as physics colliders).
    std::function<void(Component&)> onComponentAdded;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    struct System {
        int id;
        int order;
        std::function<void()> run;
    };
    struct PendingLoad {
        std::shared_ptr<AsyncOperation> op;
        bool unload;
        LoadSceneMode mode;
        int stage;  // 0: not started, 1: built, waiting to report
    };
    struct TimedDestroy {
        Handle handle;
        double at;
    };

    void RunPhase(Phase phase);
    void RunStarts();
    void RunUpdates(bool late);
    void ProcessDestruction();
    void ProcessSceneOps();
    bool BuildScene(Scene& scene);
    void DestroyNow(Object* object);
    void DestroyObjectTree(GameObject* go);
    void UnloadScene(Scene* scene);

    // Lifecycle plumbing called by GameObject and Component.
    void ComponentAttached(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void AddToUpdateLists(Component& c);
    void RemoveFromUpdateLists(Component& c);

    template <class T>
    static void CollectOfType(const GameObject& go, bool includeInactive, std::vector<T*>& out, bool first);

    Service* FindService(std::type_index type) const;
    void AddService(std::type_index type, std::unique_ptr<Service> service);

    World* _previousCurrent;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    std::vector<std::pair<std::string, SceneBuilder>> _builders;
    std::function<bool(World&, Scene&, const std::string&)> _defaultBuilder;
    std::vector<PendingLoad> _sceneOps;

    std::vector<System> _systems[static_cast<int>(Phase::Count)];
    int _nextSystemId = 1;

    std::vector<Handle> _startQueue;
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    bool _updatersHaveHoles = false;
    bool _lateHaveHoles = false;

    std::vector<Handle> _pendingDestroy;
    std::vector<TimedDestroy> _timedDestroy;

    std::mutex _postMutex;
    std::vector<std::function<void()>> _posts;

    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> _services;
    bool _shuttingDown = false;
    float _requestedStep = 0.0f;
};

// ---------------------------------------------------------------- template bodies

template <class T>
T& World::Get() {
    if (Service* s = FindService(typeid(T))) return *static_cast<T*>(s);
    std::unique_ptr<T> created;
    if constexpr (std::is_constructible_v<T, World&>)
        created = std::make_unique<T>(*this);
    else
        created = std::make_unique<T>();
    T& ref = *created;
    AddService(typeid(T), std::move(created));
    return ref;
}

template <class T>
T* World::Find() const {
    return static_cast<T*>(FindService(typeid(T)));
}

template <class T>
T& World::Install(std::unique_ptr<T> service) {
    T& ref = *service;
    AddService(typeid(T), std::move(service));
    return ref;
}

template <class T>
void World::CollectOfType(const GameObject& go, bool includeInactive, std::vector<T*>& out, bool first) {
    if (!includeInactive && !go.ActiveInHierarchy()) return;
    for (const auto& c : go.Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (first) return;
        }
    }
    for (const auto& child : go.transform->Children()) {
        CollectOfType(*child, includeInactive, out, first);
        if (first && !out.empty()) return;
    }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& scene : _scenes)
        for (const auto& root : scene->Roots()) {
            CollectOfType(*root, includeInactive, out, true);
            if (!out.empty()) return out.front();
        }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& scene : _scenes)
        for (const auto& root : scene->Roots())
            CollectOfType(*root, includeInactive, out, false);
    return out;
}

}  // namespace Engine
