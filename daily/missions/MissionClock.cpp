/*
 * Computes the missions' time as a base, either fixed or read from the device at each call, plus
 * one offset that lasts until a base is chosen again.
 */
#include "daily/missions/MissionClock.h"

#include <chrono>
#include <cmath>

#include "daily/ClockSkip.h"

namespace Daily {

Game::DateTime MissionClock::Now() const {
    return (_fixed ? _fixedNow : Game::Dates::Now()) + _offset;
}

void MissionClock::Set(Game::DateTime now) {
    _fixed = true;
    _fixedNow = now;
    _offset = Game::Ticks{0};
}

void MissionClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    // The offset stays within ClampSkipSeconds however many skips are added up.
    const double total = static_cast<double>(_offset.count()) / 1e7 + ClampSkipSeconds(seconds);
    // One second is 10,000,000 ticks, so skipping 1.5 seconds adds 15,000,000 to the offset.
    _offset = Game::Ticks{static_cast<int64_t>(std::llround(ClampSkipSeconds(total) * 1e7))};
}

void MissionClock::UseDeviceClock() {
    _fixed = false;
    _offset = Game::Ticks{0};
}

}  // namespace Daily
