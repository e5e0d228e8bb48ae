#pragma once
// The shared part of the daily features' `<feature> skip HOURS` console commands: reading the hours and
// moving a feature's clock by them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/DateTime.h"

namespace Daily {

/// The most hours a skip may move a clock at once (about ten years).
inline constexpr double kMaxSkipHours = 24.0 * 3660.0;

/// The most a clock may be moved from the device's clock by skips added together (about a century), so
/// that repeated skips never carry a date out of range.
inline constexpr double kMaxTotalSkipHours = 24.0 * 36600.0;

/// `seconds` clamped to ±kMaxTotalSkipHours (0 for a value that is not a number).
double ClampSkipSeconds(double seconds);

/// The hours of a skip command's arguments: exactly one finite number, at most kMaxSkipHours either
/// way (fractions and negative numbers allowed); nothing when the arguments are not that.
std::optional<double> ParseSkipHours(const std::vector<std::string>& args);

/// Makes `clock` read `hours` later than it did (earlier when negative); an empty clock stands for the
/// system clock. The result never reads more than kMaxTotalSkipHours from the system clock.
void SkipClock(std::function<Game::DateTime()>& clock, double hours);

}  // namespace Daily
