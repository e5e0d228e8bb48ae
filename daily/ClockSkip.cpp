/*
 * Parses the single hours argument of a skip command and shifts a replaceable clock by wrapping
 * its old function in a new one.
 */
#include "daily/ClockSkip.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace Daily {

std::optional<double> ParseSkipHours(const std::vector<std::string>& args) {
    if (args.size() != 1) return std::nullopt;
    const std::string& text = args[0];
    const char* end = text.data() + text.size();
    double hours = 0.0;
    if (std::from_chars(text.data(), end, hours).ptr != end || !std::isfinite(hours) ||
        std::abs(hours) > kMaxSkipHours)
        return std::nullopt;
    return hours;
}

void SkipClock(std::function<Game::DateTime()>& clock, double hours) {
    const auto shift =
        std::chrono::duration_cast<Game::Ticks>(std::chrono::duration<double, std::ratio<3600>>(hours));
    // The previous clock is captured by copy, so skips add up: 5 and then -2 reads 3 hours ahead.
    clock = [base = clock, shift] { return (base ? base() : Game::Dates::Now()) + shift; };
}

}  // namespace Daily
