/*
 * Turns a typed number of hours into a clock shift: each skip wraps the feature's clock callable
 * in another that adds its own shift.
 */
#include "daily/ClockSkip.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

namespace Daily {

std::optional<double> ParseSkipHours(const std::vector<std::string>& args) {
    if (args.size() != 1) return std::nullopt;
    const std::string& text = args[0];
    const char* end = text.data() + text.size();
    double hours = 0.0;
    // The end pointer check rejects trailing text such as "5h"; from_chars accepts "inf" and
    // "nan", hence the finite check.
    if (std::from_chars(text.data(), end, hours).ptr != end || !std::isfinite(hours) ||
        std::abs(hours) > kMaxSkipHours)
        return std::nullopt;
    return hours;
}

double ClampSkipSeconds(double seconds) {
    if (!std::isfinite(seconds)) return 0.0;
    const double limit = kMaxTotalSkipHours * 3600.0;
    return std::clamp(seconds, -limit, limit);
}

void SkipClock(std::function<Game::DateTime()>& clock, double hours) {
    const auto shift = std::chrono::duration_cast<Game::Ticks>(
        std::chrono::duration<double, std::ratio<3600>>(std::clamp(hours, -kMaxSkipHours, kMaxSkipHours)));
    // Copies the old clock before overwriting it, so skips stack: 24 then -1 reads 23 hours ahead.
    clock = [base = clock, shift] {
        const Game::DateTime now = Game::Dates::Now();
        const auto limit = std::chrono::duration_cast<Game::Ticks>(
            std::chrono::duration<double, std::ratio<3600>>(kMaxTotalSkipHours));
        // Ten skips of kMaxSkipHours reach this limit; an eleventh adds nothing.
        return std::clamp((base ? base() : now) + shift, now - limit, now + limit);
    };
}

}  // namespace Daily
