#pragma once
// The time the daily missions read: the device's clock unless a test fixes it, moved by an offset
// that the console's "missions skip" adds to. The reset timer reads nothing else, so a test sets the
// whole period logic through this one object. (The stored last clearing that a new player reads, three
// days before its first read, is written by the preference keys from the device's clock; a fixed time
// near the device's keeps that first clearing due.)

#include "game/DateTime.h"

namespace Daily {

class MissionClock {
public:
    /// The current time: the fixed time when one is set, else the device's clock, plus the offset.
    Game::DateTime Now() const;
    /// Fixes the clock at `now` (the offset is cleared); it moves only through Advance from then on.
    void Set(Game::DateTime now);
    /// Moves the clock `seconds` forward (backward when negative); the offset from the clock it follows
    /// stays within about a century however many moves are added up.
    void Advance(double seconds);
    /// Follows the device's clock again, with no offset.
    void UseDeviceClock();
    /// True while the clock is fixed.
    bool IsFixed() const { return _fixed; }

private:
    bool _fixed = false;
    Game::DateTime _fixedNow{};
    Game::Ticks _offset{0};
};

}  // namespace Daily
