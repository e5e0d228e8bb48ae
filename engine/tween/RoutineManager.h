#pragma once
// The World service that runs routines: `world.Get<RoutineManager>()`. It registers itself at
// Phase::Routines and resumes, once per frame, every routine whose wait is over.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Routine.h"

namespace Engine {

class RoutineManager : public Service {
public:
    explicit RoutineManager(World& world);
    /// Destroys every remaining coroutine frame without resuming it.
    ~RoutineManager() override;
    RoutineManager(const RoutineManager&) = delete;
    RoutineManager& operator=(const RoutineManager&) = delete;

    /// Starts `routine` bound to `owner` (may be nullptr) and runs it up to its first wait.
    RoutineHandle Start(const Object* owner, Routine routine);
    /// Stops the routine; false when it had already ended.
    bool Stop(const RoutineHandle& handle);
    /// Stops every routine bound to `owner`; returns how many.
    int StopAll(const Object* owner);
    /// True while the routine runs (see RoutineHandle::IsRunning).
    bool IsRunning(const RoutineHandle& handle) const;
    /// Routines that have neither ended nor been stopped.
    int RunningCount() const;

    /// Resumes every routine whose wait is over (the Phase::Routines system calls this each frame).
    void Update();

    World& GetWorld() const { return _world; }
    /// The manager with this id while it is alive, else nullptr.
    static RoutineManager* FromId(uint32_t id);

private:
    struct Entry;
    Entry* Find(uint64_t id) const;
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Compact();

    World& _world;
    uint32_t _managerId;
    int _systemId;
    int _inputSystemId;
    uint64_t _stepsBegun = 0;
    uint64_t _nextId = 1;
    int _passDepth = 0;
    std::vector<std::unique_ptr<Entry>> _entries;
};

}  // namespace Engine
