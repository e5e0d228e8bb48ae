/*
 * Reads the current World's calendar clock, falling back to the system clock without one.
 */
#include "engine/core/CalendarClock.h"

namespace Engine {

CalendarClock::TimePoint CalendarClock::CurrentNow() {
    if (World* world = World::Current())
        if (const CalendarClock* clock = world->Find<CalendarClock>()) return clock->Now();
    return std::chrono::system_clock::now();
}

}  // namespace Engine
