#pragma once
// Routines: C++20 coroutines with waits, owned by a component or game object.
//
//   Engine::Routine Blink(Light* light) {
//       for (int i = 0; i < 3; ++i) {
//           light->on = !light->on;
//           co_await Engine::WaitForSeconds{0.5f};
//       }
//   }
//   Engine::StartRoutine(this, Blink(light));
//
// Contracts:
// - StartRoutine runs the routine at once up to its first wait; it is then resumed at
//   Phase::Routines (after Update, before the tweens) of a later frame, once its wait is over.
// - Every wait lasts at least until the next frame, WaitForSeconds{0} included; WaitUntil is checked
//   at once and then once per frame.
// - WaitForSeconds counts game time (follows timeScale), WaitForSecondsRealtime real time.
// - `co_await OtherRoutine(...)` runs the other routine at once as part of this one and continues
//   when it ends; stopping this routine stops it too.
// - A routine stops when it returns, when stopped through its handle or StopAllRoutines(owner), and
//   when its owner is destroyed (it is then never resumed). A stopped routine's coroutine frame (and
//   those of the routines it awaits) is destroyed, running its locals' destructors; a routine stopped
//   while it is running is destroyed as soon as it next suspends.
// - An exception escaping a routine is logged as an error and stops it.
// - A lambda coroutine's captures live in the lambda object, not the frame: prefer a member function
//   or pass what the routine needs as parameters.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace Engine {

class Object;
class World;
struct RoutineState;

/// The return type of a routine coroutine. Move-only; owns its frame until started or awaited.
class Routine {
public:
    /// The coroutine protocol's promise (compiler-facing).
    struct promise_type {
        RoutineState* state = nullptr;         // the wait bookkeeping of the started routine
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    /// An empty routine (starting it logs an error).
    Routine() = default;
    /// Takes over the other routine's frame.
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    /// Destroys the frame held now (if any) and takes over the other's.
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// Destroys a frame that was never handed over.
    ~Routine();

    /// True when this object holds a coroutine that has not been handed over.
    bool Valid() const { return static_cast<bool>(_handle); }

    // Awaiting a routine from another routine runs it as a child.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

    /// Hands the frame over (used by RoutineManager).
    std::coroutine_handle<promise_type> Release() {
        auto h = _handle;
        _handle = nullptr;
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    std::coroutine_handle<promise_type> _handle;
};

// The awaitables below are used only as `co_await X{...}` inside a Routine; their await_* members
// are the coroutine protocol, called by the compiler.

/// Waits `seconds` of game time.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time (ignores timeScale).
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Waits until the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Waits until `predicate` returns true (checked now, then once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Waits while `predicate` returns true (checked now, then once per frame).
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Refers to a started routine; safe to keep after it ended (or after its World is gone).
class RoutineHandle {
public:
    /// An empty handle (not running).
    RoutineHandle() = default;
    /// The handle of routine `id` of the manager with id `manager` (handed out by RoutineManager).
    RoutineHandle(uint32_t manager, uint64_t id) : _manager(manager), _id(id) {}
    /// True while the routine has neither finished nor been stopped (and its owner lives).
    bool IsRunning() const;
    /// Stops the routine (see the contracts above); does nothing when it has ended.
    void Stop();
    /// The routine's id within its manager (0 when empty).
    uint64_t Id() const { return _id; }
    /// Same as IsRunning().
    explicit operator bool() const { return IsRunning(); }
    /// Handles are equal when they refer to the same routine.
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    uint32_t _manager = 0;
    uint64_t _id = 0;
};

/// Starts `routine` on World::Current(), bound to `owner` (component or game object; nullptr: bound
/// to nothing, runs until it ends or is stopped). Logs an error and returns an empty handle when there
/// is no World or the routine is empty.
RoutineHandle StartRoutine(const Object* owner, Routine routine);
/// Stops a routine started earlier (same as handle.Stop()).
void StopRoutine(RoutineHandle& handle);
/// Stops every routine bound to `owner` on World::Current(); returns how many.
int StopAllRoutines(const Object* owner);

}  // namespace Engine
