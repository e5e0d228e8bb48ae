#pragma once
// Dates as the preference store keeps them. A DateTime is an instant with 100-nanosecond resolution
// that covers every date from year 1 on. Two text forms exist:
//
// - Tick form: a signed 64-bit number in decimal. Bits 0-61 hold 100-ns ticks since 0001-01-01, bits
//   62-63 the kind (0 unspecified: local wall-clock ticks, 1 UTC ticks, 2 local: UTC ticks with the top
//   bit set, so the text is usually negative). Writing always uses the local kind.
// - Text form: the local wall-clock time as "MM/dd/yyyy HH:mm:ss" (whole seconds), read back the same way.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Game {

/// 100-nanosecond ticks.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
/// An instant on the system clock, in ticks.
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

namespace Dates {

/// The current instant.
DateTime Now();
/// The earliest date: 0001-01-01 00:00:00 on the local wall clock.
DateTime MinValue();

/// The tick form of `date` (local kind).
int64_t ToBinary(DateTime date);
/// The instant a tick-form number stands for, whatever its kind.
DateTime FromBinary(int64_t data);

/// The text form of `date`: local wall-clock time, "MM/dd/yyyy HH:mm:ss".
std::string ToText(DateTime date);
/// Reads the text form; nullopt when `text` is not in that form.
std::optional<DateTime> ParseText(std::string_view text);

/// Seconds from `from` to `to` (negative when `to` is earlier).
double SecondsBetween(DateTime from, DateTime to);

}  // namespace Dates
}  // namespace Game
