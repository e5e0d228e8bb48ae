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

/// The hours of a skip command's arguments: exactly one finite number, at most kMaxSkipHours either
/// way (fractions and negative numbers allowed); nothing when the arguments are not that.
std::optional<double> ParseSkipHours(const std::vector<std::string>& args);

/// Makes `clock` read `hours` later than it did (earlier when negative); an empty clock stands for the
/// system clock.
void SkipClock(std::function<Game::DateTime()>& clock, double hours);

}  // namespace Daily
