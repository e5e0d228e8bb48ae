#pragma once
// The game's event bus: one static multicast event per notification, each with a fixed argument list
// and a raise method named On + the event's name, all declared from the list in game/BusEvents.h.
//
// Delivery is synchronous on the raiser's thread, in subscription order; a raise with no handler does
// nothing. A raise walks the handler list as it was when the raise began, so a handler subscribed
// during a raise runs from the next raise on and one unsubscribed during a raise still runs in it.
// Subscribing the same handler twice makes it run twice; unsubscribing removes its last occurrence.
// Handlers bound to a component are skipped once that component is destroyed.
//
// Every raise is also recorded (name, arguments, game time) in the World's EventLog.
//
// All events are reset when the World ends.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/BusEvents.h"
#include "game/GameTypes.h"

namespace Game {

class EventManager {
public:
    EventManager() = delete;

    using UpgradeType = ArcadeIdle::Scripts::Upgrade::UpgradeType;
    using ArcadeUpgradeData = ArcadeIdle::Upgrade::Scripts::ArcadeUpgradeData;
    /// The continuation a fade handler calls once the screen is covered.
    using FadeCallback = std::function<void()>;

    // ---------------------------------------------------------------- events and raise methods
    // One Engine::Event and one On<Name> raise method per entry of game/BusEvents.h.

#define MM_BUS_DECLARE0(N)    \
    static Engine::Event<> N; \
    static void On##N();
#define MM_BUS_DECLARE1(N, T1, a1) \
    static Engine::Event<T1> N;    \
    static void On##N(T1 a1);
#define MM_BUS_DECLARE2(N, T1, a1, T2, a2) \
    static Engine::Event<T1, T2> N;        \
    static void On##N(T1 a1, T2 a2);
#define MM_BUS_DECLARE3(N, T1, a1, T2, a2, T3, a3) \
    static Engine::Event<T1, T2, T3> N;            \
    static void On##N(T1 a1, T2 a2, T3 a3);
#define MM_BUS_DECLARE4(N, T1, a1, T2, a2, T3, a3, T4, a4) \
    static Engine::Event<T1, T2, T3, T4> N;                \
    static void On##N(T1 a1, T2 a2, T3 a3, T4 a4);
    MM_BUS_EVENTS(MM_BUS_DECLARE0, MM_BUS_DECLARE1, MM_BUS_DECLARE2, MM_BUS_DECLARE3, MM_BUS_DECLARE4)
#undef MM_BUS_DECLARE0
#undef MM_BUS_DECLARE1
#undef MM_BUS_DECLARE2
#undef MM_BUS_DECLARE3
#undef MM_BUS_DECLARE4
};

}  // namespace Game
