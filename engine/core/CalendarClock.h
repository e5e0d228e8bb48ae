#pragma once
// The calendar clock as the game reads it (login days, wheel cooldowns, notification times). Normally
// it is the system clock read at each call. A session recorder latches it once per frame, so every
// read within a frame sees one instant that the recording keeps; a replay latches the recorded
// instants, so clock-dependent features see exactly what the recorded session saw.

#include <chrono>
#include <optional>

#include "engine/core/World.h"

namespace Engine {

class CalendarClock : public Service {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// The latched instant, or the system clock's when none is latched.
    TimePoint Now() const { return _latched ? *_latched : std::chrono::system_clock::now(); }
    /// Every read answers `instant` until the next Latch or Release.
    void Latch(TimePoint instant) { _latched = instant; }
    /// Reads follow the system clock again.
    void Release() { _latched.reset(); }
    bool IsLatched() const { return _latched.has_value(); }

    /// The clock of World::Current(), or the system clock when no World exists or none was created.
    static TimePoint CurrentNow();

private:
    std::optional<TimePoint> _latched;
};

}  // namespace Engine
