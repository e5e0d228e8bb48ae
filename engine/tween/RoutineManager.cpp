/*
 * Runs coroutines in steps, once per frame, and destroys their frames when they end, fail, are
 * stopped or lose their owner. Start links a frame to a heap-allocated entry and resumes it; each
 * wait then records its condition and the innermost coroutine in the entry's RoutineState. Update
 * tests that condition in later frames and resumes the recorded coroutine. Finish destroys the
 * frame, but waits while the routine is running, and entries are erased only when no pass or
 * resume is active. Handles carry ids instead of pointers, so they can outlive both routine and
 * manager.
 */
#include "engine/tween/RoutineManager.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Engine {

// What the leaf of a started routine waits for. Shared by the routine and every routine it awaits.
struct RoutineState {
    enum class Wait { None, GameTime, RealTime, Frame, Until, While };
    World* world = nullptr;
    Wait wait = Wait::None;
    // Deadline on the clock chosen by `wait`: time.time for GameTime, time.unscaledTime for
    // RealTime. Other waits leave it alone.
    double until = 0.0;
    const uint64_t* stepsBegun = nullptr;  // the manager's count of frames begun
    uint64_t frame = 0;                    // stepsBegun when the wait began; it ends in a later frame
    std::function<bool()> predicate;
    std::coroutine_handle<> leaf;  // the innermost routine, suspended at the wait
    bool failed = false;           // an exception escaped; the routine is stopped
};

namespace {

// Tolerance in seconds for deadlines, so that rounding in the summed frame times does not delay a
// wait by a whole frame.
constexpr double kTimeEpsilon = 1e-6;

// Maps manager ids to living managers. A handle whose manager is gone finds no match here instead
// of following a dangling pointer.
std::vector<std::pair<uint32_t, RoutineManager*>>& Registry() {
    static std::vector<std::pair<uint32_t, RoutineManager*>> registry;
    return registry;
}
// Starts at 1 because 0 marks an empty handle.
uint32_t g_nextManagerId = 1;

// Stores the condition in the state shared by the whole await chain. Recording `h` as the leaf
// matters when a parent waits again after its child has ended: the leaf would otherwise still name
// the child.
void BeginWait(std::coroutine_handle<Routine::promise_type> h, RoutineState::Wait wait, double seconds,
               std::function<bool()> predicate) {
    RoutineState* s = h.promise().state;
    if (!s) return;  // never happens for a started routine
    s->wait = wait;
    s->leaf = h;
    s->frame = *s->stepsBegun;
    s->predicate = std::move(predicate);
    if (wait == RoutineState::Wait::GameTime) s->until = s->world->time.time + seconds;
    if (wait == RoutineState::Wait::RealTime) s->until = s->world->time.unscaledTime + seconds;
}

}  // namespace

// ---------------------------------------------------------------- Routine and waits

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    promise_type& p = self.promise();
    // A finished child passes control straight to the routine awaiting it. After a failure, or at
    // the root, control returns to RoutineManager::Resume instead, so a parent never continues
    // past a child that threw.
    if (p.continuation && !(p.state && p.state->failed)) return p.continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; it does not leave this function, so the coroutine goes
        // on to its final suspend point.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an exception: ", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception of unknown type");
    }
    if (state) state->failed = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// Gives the child its parent's state, so waits at any depth end up in the one entry the manager
// checks. Returning the child's handle starts it immediately. The child's Routine object keeps
// owning the frame.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    _handle.promise().state = parent.promise().state;
    _handle.promise().continuation = parent;
    if (RoutineState* s = parent.promise().state) s->leaf = _handle;
    return _handle;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    BeginWait(h, RoutineState::Wait::GameTime, seconds, nullptr);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    BeginWait(h, RoutineState::Wait::RealTime, seconds, nullptr);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    BeginWait(h, RoutineState::Wait::Frame, 0.0, nullptr);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    // The predicate is copied into the shared state, where Update calls it in later frames; the
    // check made now was await_ready.
    BeginWait(h, RoutineState::Wait::Until, 0.0, predicate);
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    BeginWait(h, RoutineState::Wait::While, 0.0, predicate);
}

// ---------------------------------------------------------------- manager

struct RoutineManager::Entry {
    // Handed out in rising order from the manager's counter, so an old handle does not match a
    // newer routine.
    uint64_t id = 0;
    Handle owner = 0;
    std::coroutine_handle<Routine::promise_type> root;
    RoutineState state;
    bool running = false;  // inside resume(): its frame must not be destroyed now
    bool stopped = false;  // ended or stopped; the frame is destroyed (or about to be)
};

RoutineManager::RoutineManager(World& world) : _world(world), _managerId(g_nextManagerId++) {
    Registry().emplace_back(_managerId, this);
    _systemId = _world.AddSystem(Phase::Routines, [this] { Update(); });
    // Counting frames at their first phase tells a wait begun in this frame from one begun before it
    // (between frames, or before the first); only the latter may end in this frame's routine pass.
    _inputSystemId = _world.AddSystem(
        Phase::Input, [this] { ++_stepsBegun; }, std::numeric_limits<int>::min());
}

// The systems go first, since their callbacks capture this manager.
RoutineManager::~RoutineManager() {
    _world.RemoveSystem(_systemId);
    _world.RemoveSystem(_inputSystemId);
    std::erase_if(Registry(), [this](const auto& p) { return p.second == this; });
    // Frames are destroyed newest first; a destructor running now finds this manager unregistered.
    std::vector<std::unique_ptr<Entry>> entries;
    entries.swap(_entries);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if ((*it)->root) {
            (*it)->root.destroy();
            (*it)->root = nullptr;
        }
}

RoutineManager* RoutineManager::FromId(uint32_t id) {
    if (id == 0) return nullptr;
    for (const auto& [i, m] : Registry())
        if (i == id) return m;
    return nullptr;
}

// May return an entry that has already stopped but is not yet erased, so callers check `stopped`
// themselves. The pointer is good until Compact erases the entry.
RoutineManager::Entry* RoutineManager::Find(uint64_t id) const {
    if (id == 0) return nullptr;
    for (const auto& e : _entries)
        if (e->id == id) return e.get();
    return nullptr;
}

RoutineHandle RoutineManager::Start(const Object* owner, Routine routine) {
    if (!routine.Valid()) {
        Log::Error("StartRoutine: the routine is empty (already started or moved from); nothing started");
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->owner = owner ? owner->GetHandle() : 0;
    entry->root = routine.Release();
    entry->state.world = &_world;
    entry->state.stepsBegun = &_stepsBegun;
    entry->state.frame = _stepsBegun;
    entry->state.leaf = entry->root;
    // Must be set before the first resume, because a wait reached there writes through this
    // pointer. The entry sits on the heap, so the address survives growth of _entries.
    entry->root.promise().state = &entry->state;
    Entry& e = *entry;
    _entries.push_back(std::move(entry));
    // Taken before Resume, which may finish and erase the entry. A routine without waits has
    // already ended when its handle is returned.
    const RoutineHandle handle(_managerId, e.id);
    Resume(e);
    return handle;
}

void RoutineManager::Resume(Entry& e) {
    e.state.wait = RoutineState::Wait::None;
    e.state.predicate = nullptr;
    e.running = true;
    // Holds off Compact while the coroutine runs, so that routines it starts or stops cannot cause
    // this entry to be erased.
    ++_passDepth;
    e.state.leaf.resume();
    --_passDepth;
    e.running = false;
    // Handles a stop requested during the resume, when Finish could only set the flag. The entry
    // may be gone after this call.
    if (e.stopped || e.state.failed || e.root.done()) Finish(e);
}

void RoutineManager::Finish(Entry& e) {
    e.stopped = true;
    if (e.running || !e.root) return;  // destroyed when its resume returns
    auto root = e.root;
    // Cleared before destroy(), because destructors of the routine's locals may call back into the
    // manager, and a nested stop may even erase this entry. Destroying the root also destroys
    // awaited children, whose Routine objects live in their parents' frames.
    e.root = nullptr;
    root.destroy();
    if (_passDepth == 0) Compact();
}

void RoutineManager::Compact() {
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->root; });
}

bool RoutineManager::Stop(const RoutineHandle& handle) {
    Entry* e = Find(handle.Id());
    if (!e || e->stopped) return false;
    Finish(*e);
    return true;
}

// Ids are collected first because Finish can erase entries or run destructors that stop further
// routines; each id is therefore looked up again. A null owner stops nothing, not even the unbound
// routines.
int RoutineManager::StopAll(const Object* owner) {
    if (!owner) return 0;
    const Handle h = owner->GetHandle();
    std::vector<uint64_t> ids;
    for (const auto& e : _entries)
        if (!e->stopped && e->owner == h) ids.push_back(e->id);
    int n = 0;
    for (uint64_t id : ids)
        if (Entry* e = Find(id); e && !e->stopped) {
            Finish(*e);
            ++n;
        }
    return n;
}

bool RoutineManager::IsRunning(const RoutineHandle& handle) const {
    const Entry* e = Find(handle.Id());
    // A destroyed owner counts as ended at once, although the frame remains until the next Update.
    return e && !e->stopped && (e->owner == 0 || Object::Resolve(e->owner));
}

int RoutineManager::RunningCount() const {
    int n = 0;
    for (const auto& e : _entries)
        if (!e->stopped && (e->owner == 0 || Object::Resolve(e->owner))) ++n;
    return n;
}

void RoutineManager::Update() {
    ++_passDepth;
    const TimeState& time = _world.time;
    const size_t count = _entries.size();  // routines started during the pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
        // Indexed access tolerates _entries growing when a resumed routine starts another; the
        // entry itself stays put while _passDepth is above 0.
        Entry* e = _entries[i].get();
        if (e->stopped || e->running) continue;
        if (e->owner && !Object::Resolve(e->owner)) {
            Finish(*e);
            continue;
        }
        // A wait begun while the count was 5 is skipped as long as the count is 5 and is first
        // tested at 6. This makes even a zero-second wait last until a later frame.
        if (e->state.frame >= _stepsBegun) continue;
        bool ready = false;
        switch (e->state.wait) {
            case RoutineState::Wait::None:
            case RoutineState::Wait::Frame:
                ready = true;
                break;
            case RoutineState::Wait::GameTime:
                // WaitForSeconds{0.5f} begun at time 2.0 stores 2.5 and ends in the first eligible
                // pass whose time is at least 2.499999.
                ready = time.time + kTimeEpsilon >= e->state.until;
                break;
            case RoutineState::Wait::RealTime:
                ready = time.unscaledTime + kTimeEpsilon >= e->state.until;
                break;
            case RoutineState::Wait::Until:
                ready = !e->state.predicate || e->state.predicate();
                break;
            case RoutineState::Wait::While:
                ready = !e->state.predicate || !e->state.predicate();
                break;
        }
        // Finish has destroyed the frame in that case, so the recorded leaf must not be resumed.
        if (e->stopped) continue;  // the predicate stopped it
        if (ready) Resume(*e);
    }
    --_passDepth;
    // Erases what finished during the pass, unless this pass is nested in another resume, whose
    // outer level cleans up later.
    if (_passDepth == 0) Compact();
}

// ---------------------------------------------------------------- free functions

namespace {
RoutineManager* CurrentRoutines(const char* what) {
    World* world = World::Current();
    if (!world) {
        Log::Error(what, ": no World exists; nothing done");
        return nullptr;
    }
    return &world->Get<RoutineManager>();
}
}  // namespace

bool RoutineHandle::IsRunning() const {
    RoutineManager* m = RoutineManager::FromId(_manager);
    return m && m->IsRunning(*this);
}

void RoutineHandle::Stop() {
    if (RoutineManager* m = RoutineManager::FromId(_manager)) m->Stop(*this);
}

RoutineHandle StartRoutine(const Object* owner, Routine routine) {
    RoutineManager* m = CurrentRoutines("StartRoutine");
    // Without a World the routine parameter still owns its frame and destroys it on return,
    // without having run any of its body.
    return m ? m->Start(owner, std::move(routine)) : RoutineHandle{};
}

void StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

int StopAllRoutines(const Object* owner) {
    RoutineManager* m = CurrentRoutines("StopAllRoutines");
    return m ? m->StopAll(owner) : 0;
}

}  // namespace Engine
