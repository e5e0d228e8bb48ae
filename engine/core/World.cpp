/*
 * Runs one game world: it owns the scenes and services, calls the component hooks and advances
 * everything a frame at a time from Step. Attaching a component leads to Activate, which runs
 * Awake and OnEnable and queues Start; RunStarts then enters the component in the lists that
 * RunUpdates walks. Destroy calls and scene requests are queued as well and carried out at fixed
 * points of a frame, so hooks can make them while lists are being walked. Of the queues, just the
 * posted work is guarded by a mutex.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace Engine {
namespace {
// Shared by every World in the process. Each World remembers the one it displaced and restores it
// on destruction.
World* g_current = nullptr;
}

// The main scene is marked loaded without running a builder and takes index 0, where MainScene()
// and the Single-mode unload expect it.
World::World(WorldOptions options) : random(options.seed), _previousCurrent(g_current) {
    g_current = this;
    _scenes.push_back(std::make_unique<Scene>(*this, options.mainSceneName));
    _scenes.front()->_loaded = true;
    _activeScene = _scenes.front().get();
}

World::~World() {
    _shuttingDown = true;
    // Objects first (their OnDestroy may still talk to services), newest scenes first.
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it)
        UnloadScene(it->get());
    _scenes.clear();
    // Popped from the back: a service that created another through Get() in its constructor was
    // added after it, so it goes first and can still use the other.
    while (!_services.empty())
        _services.pop_back();
    StaticState::ResetAll();
    Object::RestartHandles();
    if (g_current == this) g_current = _previousCurrent;
}

World* World::Current() {
    return g_current;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    if (parent) {
        auto go = std::make_unique<GameObject>(*this, parent->gameObject->GetScene(), std::move(name));
        GameObject* raw = go.get();
        raw->transform->AttachTo(parent, std::move(go));
        raw->_activeInHierarchy = parent->gameObject->ActiveInHierarchy();
        return raw;
    }
    return CreateGameObject(std::move(name), _activeScene);
}

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    if (!scene) scene = _activeScene;
    auto go = std::make_unique<GameObject>(*this, scene, std::move(name));
    GameObject* raw = go.get();
    scene->_roots.push_back(std::move(go));
    return raw;
}

// Marks and queues the object; DestroyNow does the work later, from ProcessDestruction. The mark
// makes a second request return early and stops Activate from switching on a doomed component. A
// handle is queued because the object may be gone by then.
void World::Destroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->_destroyRequested) return;
        go->_destroyRequested = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->_destroyRequested) return;
        c->_destroyRequested = true;
    }
    _pendingDestroy.push_back(object->GetHandle());
}

// The deadline is in scaled game time, so a time scale of 0 holds it back. At time 2.0 a delay of
// 0.5 gives 2.5, reached by the first frame whose clock is at least that.
void World::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay <= 0.0f) {
        Destroy(object);
        return;
    }
    _timedDestroy.push_back({object->GetHandle(), time.time + delay});
}

void World::DestroyImmediate(Object* object) {
    if (object) DestroyNow(object);
}

// A game object's hooks run while it is still attached to its owner; DetachFromOwner then hands
// over the owning pointer, and the reset frees the object.
void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectTree(go);
        std::unique_ptr<GameObject> owned = go->transform->DetachFromOwner();
        owned.reset();
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) return;
    c->_destroyRequested = true;
    Deactivate(*c);
    if (c->_awoken) c->OnDestroy();
    auto& list = c->gameObject->_components;
    // Searched after the hooks, since they may have changed the list. The pointer is moved out
    // before the erase, so the destructor runs once the list no longer holds the component.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            std::unique_ptr<Component> owned = std::move(list[i]);
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
}

// Runs the hooks for a subtree but frees nothing; callers drop the owning pointer afterwards.
// Handles are kept because a hook may destroy another object of the tree, and the index loops
// allow hooks to add components.
void World::DestroyObjectTree(GameObject* go) {
    // OnDisable for the whole tree, then OnDestroy, so no destroy hook sees a half-disabled sibling.
    std::vector<Handle> tree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* cur = stack.back();
        stack.pop_back();
        cur->_destroyRequested = true;
        tree.push_back(cur->GetHandle());
        // Pushed in reverse so the first child is popped first: children A and B go on as B, A and
        // are listed as A, B.
        for (auto it = cur->transform->Children().rbegin(); it != cur->transform->Children().rend(); ++it)
            stack.push_back(it->get());
    }
    for (Handle h : tree)
        if (auto* cur = static_cast<GameObject*>(Object::Resolve(h)))
            for (size_t i = 0; i < cur->_components.size(); ++i) {
                cur->_components[i]->_destroyRequested = true;
                Deactivate(*cur->_components[i]);
            }
    for (Handle h : tree)
        if (auto* cur = static_cast<GameObject*>(Object::Resolve(h)))
            for (size_t i = 0; i < cur->_components.size(); ++i)
                if (cur->_components[i]->_awoken) {
                    // Cleared before the call, so a nested destroy of the same component does not
                    // run OnDestroy twice.
                    cur->_components[i]->_awoken = false;
                    cur->_components[i]->OnDestroy();
                }
}

GameObject* World::Find(std::string_view path) const {
    for (const auto& scene : _scenes)
        if (GameObject* go = scene->Find(path)) return go;
    return nullptr;
}

// Sizes are read again on each turn, so objects that `visit` appends to a list being walked are
// visited too.
void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        visit(go);
        for (size_t i = 0; i < go.transform->Children().size(); ++i)
            walk(*go.transform->Children()[i]);
    };
    for (const auto& scene : _scenes)
        for (size_t i = 0; i < scene->Roots().size(); ++i)
            walk(*scene->Roots()[i]);
}

std::vector<std::string> World::FindPaths(std::string_view text) const {
    std::vector<std::string> out;
    ForEachObject([&](GameObject& go) {
        if (go.Name().find(text) != std::string::npos) out.push_back(go.Path());
    });
    return out;
}

// ---------------------------------------------------------------- lifecycle

void World::ComponentAttached(Component& c) {
    if (onComponentAdded) onComponentAdded(c);
    if (c.gameObject->ActiveInHierarchy()) Activate(c);
}

// Awake runs once, even for a disabled component; OnEnable also needs it enabled. Either hook may
// disable or destroy the component, so its state is checked again after each call. `_live` is set
// before OnEnable so that a component disabling itself there still gets its OnDisable.
void World::Activate(Component& c) {
    if (c._destroyRequested) return;
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
        if (c._destroyRequested || !c.gameObject->ActiveInHierarchy()) return;
    }
    if (!c._enabled || c._live) return;
    c._live = true;
    c.OnEnable();
    if (!c._live) return;  // disabled itself in OnEnable
    if (!c._started) {
        // Switching a component off and on before its Start leaves one queue entry.
        if (!c._startQueued) {
            c._startQueued = true;
            _startQueue.push_back(c.GetHandle());
        }
    } else {
        AddToUpdateLists(c);
    }
}

// The component leaves the update lists before its hook runs. Returning early when it is not live
// keeps OnDisable from running without an OnEnable before it.
void World::Deactivate(Component& c) {
    if (!c._live) return;
    c._live = false;
    RemoveFromUpdateLists(c);
    c.OnDisable();
}

// A negative slot means not listed. The check matters when Start switches the component off and
// on: Activate adds it, then RunStarts tries again.
void World::AddToUpdateLists(Component& c) {
    if (!c._noUpdate && c._updateSlot < 0) {
        c._updateSlot = static_cast<int>(_updaters.size());
        _updaters.push_back(&c);
    }
    if (!c._noLateUpdate && c._lateSlot < 0) {
        c._lateSlot = static_cast<int>(_lateUpdaters.size());
        _lateUpdaters.push_back(&c);
    }
}

// Entries are nulled, not erased, because RunUpdates may be walking the list and other components
// hold indices into it. RunUpdates closes the gaps after its pass.
void World::RemoveFromUpdateLists(Component& c) {
    if (c._updateSlot >= 0) {
        _updaters[static_cast<size_t>(c._updateSlot)] = nullptr;
        c._updateSlot = -1;
        _updatersHaveHoles = true;
    }
    if (c._lateSlot >= 0) {
        _lateUpdaters[static_cast<size_t>(c._lateSlot)] = nullptr;
        c._lateSlot = -1;
        _lateHaveHoles = true;
    }
}

// The queue is swapped out first, so components activated by a Start hook wait for the next pass.
void World::RunStarts() {
    std::vector<Handle> queue;
    queue.swap(_startQueue);
    for (Handle h : queue) {
        auto* c = static_cast<Component*>(Object::Resolve(h));
        if (!c) continue;
        c->_startQueued = false;
        // A component switched off while waiting is dropped here; Activate can queue it again
        // because `_started` is still false.
        if (c->_started || !c->_live) continue;
        c->_started = true;
        c->Start();
        if (c->_live) AddToUpdateLists(*c);
    }
}

// Start hooks may use World::Current(), and this can be called outside Step, so the pointer is
// switched for the pass and then put back.
void World::StartPending() {
    if (_startQueue.empty()) return;
    World* previous = g_current;
    g_current = this;
    RunStarts();
    g_current = previous;
}

// The count is fixed up front, so components added during the pass wait for the next one. Indexing
// is needed because such additions can reallocate the vector.
void World::RunUpdates(bool late) {
    std::vector<Component*>& list = late ? _lateUpdaters : _updaters;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (late) {
            c->LateUpdate();
            if (c->_noLateUpdate && c->_lateSlot >= 0) {
                list[static_cast<size_t>(c->_lateSlot)] = nullptr;
                c->_lateSlot = -1;
                _lateHaveHoles = true;
            }
        } else {
            c->Update();
            if (c->_noUpdate && c->_updateSlot >= 0) {
                list[static_cast<size_t>(c->_updateSlot)] = nullptr;
                c->_updateSlot = -1;
                _updatersHaveHoles = true;
            }
        }
    }
    bool& holes = late ? _lateHaveHoles : _updatersHaveHoles;
    if (!holes) return;
    holes = false;
    // Closes the gaps in order: [A, null, B] becomes [A, B] and B's slot goes from 2 to 1. Without
    // the new slot, RemoveFromUpdateLists would null the wrong entry.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        Component* c = list[r];
        if (!c) continue;
        list[w] = c;
        (late ? c->_lateSlot : c->_updateSlot) = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
}

void World::ProcessDestruction() {
    // Expired timers go through Destroy and so join the queue emptied below in this same frame.
    // After an erase, `i` already points at the next entry.
    if (!_timedDestroy.empty()) {
        for (size_t i = 0; i < _timedDestroy.size();) {
            if (_timedDestroy[i].at <= time.time) {
                if (Object* o = Object::Resolve(_timedDestroy[i].handle)) Destroy(o);
                _timedDestroy.erase(_timedDestroy.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    // OnDestroy hooks may ask for more destruction; keep going until nothing is pending.
    while (!_pendingDestroy.empty()) {
        std::vector<Handle> batch;
        batch.swap(_pendingDestroy);
        for (Handle h : batch)
            if (Object* o = Object::Resolve(h)) DestroyNow(o);
    }
}

// ---------------------------------------------------------------- frame

int World::AddSystem(Phase phase, std::function<void()> run, int order) {
    auto& list = _systems[static_cast<int>(phase)];
    const int id = _nextSystemId++;
    System s{id, order, std::move(run)};
    auto it = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const System& other) { return o < other.order; });
    list.insert(it, std::move(s));
    return id;
}

void World::RemoveSystem(int id) {
    for (auto& list : _systems)
        for (auto& s : list)
            if (s.id == id) s.run = nullptr;  // removed lazily so a running phase is never invalidated
}

void World::RunPhase(Phase phase) {
    auto& list = _systems[static_cast<int>(phase)];
    bool holes = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].run)
            list[i].run();
        else
            holes = true;
    }
    if (holes) std::erase_if(list, [](const System& s) { return !s.run; });
}

void World::Post(std::function<void()> work) {
    std::lock_guard lock(_postMutex);
    _posts.push_back(std::move(work));
}

// Systems, posts and scene builders that run before the clock update see the previous frame's
// time. Destruction precedes Render, so objects destroyed this frame are gone before it.
void World::Step(float realDeltaSeconds) {
    g_current = this;
    _requestedStep = realDeltaSeconds;
    RunPhase(Phase::FrameStart);
    {
        // Taken under the lock but run without it, because a posted function may call Post and
        // would lock the same mutex again. Its new work runs next frame.
        std::vector<std::function<void()>> posts;
        {
            std::lock_guard lock(_postMutex);
            posts.swap(_posts);
        }
        for (auto& work : posts)
            work();
    }
    ProcessSceneOps();
    RunPhase(Phase::Input);

    // Negative steps count as 0 and long ones are cut: with a maximum of 0.1 and a time scale of
    // 0.5, a 2-second stall adds 0.1 to unscaled time and 0.05 to game time.
    float real = realDeltaSeconds < 0.0f ? 0.0f : realDeltaSeconds;
    if (real > time.maximumDeltaTime) real = time.maximumDeltaTime;
    time.unscaledDeltaTime = real;
    time.deltaTime = real * time.timeScale;
    time.unscaledTime += real;
    time.time += time.deltaTime;

    RunStarts();
    RunPhase(Phase::Physics);
    RunUpdates(false);
    RunPhase(Phase::Routines);
    RunPhase(Phase::Tweens);
    RunUpdates(true);
    RunPhase(Phase::Camera);
    RunPhase(Phase::Animation);
    ProcessDestruction();
    RunPhase(Phase::Render);
    ++time.frameCount;
}

void World::Advance(double seconds, float frame) {
    if (frame <= 0.0f) frame = 1.0f / 60.0f;
    // Rounds to the nearest whole frame: 1 second in frames of 0.3 gives 3.33, so 3 steps.
    const auto frames = static_cast<long>(seconds / frame + 0.5);
    for (long i = 0; i < frames; ++i)
        Step(frame);
}

// ---------------------------------------------------------------- scenes

Scene* World::GetScene(std::string_view name) const {
    for (const auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    for (auto& [n, b] : _builders)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    _builders.emplace_back(std::move(name), std::move(builder));
}

void World::SetDefaultSceneBuilder(std::function<bool(World&, Scene&, const std::string&)> builder) {
    _defaultBuilder = std::move(builder);
}

bool World::BuildScene(Scene& scene) {
    for (auto& [n, b] : _builders)
        if (n == scene.Name()) return b(*this, scene);
    if (_defaultBuilder) return _defaultBuilder(*this, scene, scene.Name());
    Log::Error("Scene '", scene.Name(), "' has no builder and no scene file loader is installed");
    return false;
}

// An existing scene of this name is reused, so the builder adds to what it holds. A failed build
// returns null, but the scene stays in the list.
Scene* World::LoadSceneNow(const std::string& name) {
    Scene* scene = GetScene(name);
    if (!scene) {
        _scenes.push_back(std::make_unique<Scene>(*this, name));
        scene = _scenes.back().get();
    }
    Scene* previousActive = _activeScene;
    _activeScene = scene;  // objects created by the builder land in the new scene
    const bool ok = BuildScene(*scene);
    _activeScene = previousActive;
    scene->_loaded = true;
    return ok ? scene : nullptr;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::move(name);
    _sceneOps.push_back({op, false, mode, 0});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::move(name);
    _sceneOps.push_back({op, true, LoadSceneMode::Additive, 0});
    return op;
}

// Repeats until no roots remain, which covers roots created by destroy hooks. The Scene object
// stays; callers remove it from `_scenes`.
void World::UnloadScene(Scene* scene) {
    while (!scene->_roots.empty()) {
        GameObject* root = scene->_roots.back().get();
        DestroyObjectTree(root);
        // A destroy hook may have reshuffled the roots; remove this exact root.
        for (size_t i = scene->_roots.size(); i-- > 0;)
            if (scene->_roots[i].get() == root) {
                std::unique_ptr<GameObject> owned = std::move(scene->_roots[i]);
                scene->_roots.erase(scene->_roots.begin() + static_cast<long>(i));
                break;
            }
    }
    scene->_loaded = false;
}

// Each operation takes two passes: the first does the work and sets progress to 0.9, the second
// marks it done and calls `completed`. A request from frame 5's Update is carried out in frame 6
// and reported in frame 7, failed ones included.
void World::ProcessSceneOps() {
    if (_sceneOps.empty()) return;
    std::vector<PendingLoad> ops;
    ops.swap(_sceneOps);
    std::vector<PendingLoad> keep;
    for (PendingLoad& p : ops) {
        AsyncOperation& op = *p.op;
        if (p.stage == 1) {
            op.progress = 1.0f;
            op.isDone = true;
            if (op.completed) op.completed(op);
            continue;
        }
        if (p.unload) {
            Scene* scene = GetScene(op.sceneName);
            if (!scene || scene == MainScene()) {
                Log::Error("UnloadSceneAsync: scene '", op.sceneName,
                           scene ? "' is the main scene and stays loaded" : "' is not loaded");
                op.failed = true;
            } else {
                UnloadScene(scene);
                // Must happen before the erase below frees the scene, or the active pointer would
                // dangle.
                if (_activeScene == scene) _activeScene = MainScene();
                std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
            }
        } else {
            if (p.mode == LoadSceneMode::Single)
                for (size_t i = _scenes.size(); i-- > 1;) {
                    UnloadScene(_scenes[i].get());
                    _scenes.erase(_scenes.begin() + static_cast<long>(i));
                }
            if (GetScene(op.sceneName) && GetScene(op.sceneName)->IsLoaded()) {
                Log::Warning("LoadSceneAsync: scene '", op.sceneName,
                             "' is already loaded; loading it again");
            }
            op.failed = LoadSceneNow(op.sceneName) == nullptr;
        }
        op.progress = 0.9f;
        p.stage = 1;
        keep.push_back(std::move(p));
    }
    // Requests made by completion callbacks this frame were queued into _sceneOps meanwhile.
    for (auto& p : _sceneOps)
        keep.push_back(std::move(p));
    _sceneOps = std::move(keep);
}

// ---------------------------------------------------------------- services

Service* World::FindService(std::type_index type) const {
    // A type's name pointer is the same wherever one binary names it, so the cheap pointer match finds
    // nearly every lookup; the full comparison (by name text) covers types named from two places.
    for (const auto& [t, s] : _services)
        if (t.name() == type.name()) return s.get();
    for (const auto& [t, s] : _services)
        if (t == type) return s.get();
    return nullptr;
}

// Replacing a service destroys the old one and keeps its position, and with it the destruction
// order.
void World::AddService(std::type_index type, std::unique_ptr<Service> service) {
    for (auto& [t, s] : _services)
        if (t == type) {
            s = std::move(service);
            return;
        }
    _services.emplace_back(type, std::move(service));
}

}  // namespace Engine
