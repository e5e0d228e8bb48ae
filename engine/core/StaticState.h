#pragma once
// Registry of the game's process-wide state (static events, Instance pointers, static fields). When a
// World is destroyed every registered item is reset, so a new World starts from a clean slate.

#include <functional>

namespace Engine {

class StaticState {
public:
    /// Registers a reset action; returns true so it can initialise a static flag at namespace scope.
    static bool Register(std::function<void()> reset);
    /// Runs every reset action (World's destructor calls this).
    static void ResetAll();
};

/// Registers `*variable` to be reset to `T{}` (or to `initial`) when a World ends.
template <class T>
bool ResetOnWorldEnd(T* variable) {
    return StaticState::Register([variable] { *variable = T{}; });
}
template <class T, class V>
bool ResetOnWorldEnd(T* variable, V initial) {
    return StaticState::Register([variable, initial] { *variable = initial; });
}

}  // namespace Engine

#define MM_CONCAT_INNER(a, b) a##b
#define MM_CONCAT(a, b) MM_CONCAT_INNER(a, b)
/// At namespace scope in a .cpp: resets the given static variable when a World ends.
#define MM_STATIC_RESET(variable) \
    static const bool MM_CONCAT(mm_static_reset_, __LINE__) = ::Engine::ResetOnWorldEnd(&(variable))
