/*
 * Converts instants to and from the two stored forms, a 64-bit tick number and a local wall-clock
 * text. An instant counts ticks from 1970 while the tick form counts from year 1, so kEpochTicks
 * is added on the way out and taken off on the way in. Wall-clock work goes through the device's
 * UTC offset, and the text form also through two calendar routines that undo each other. No state
 * is kept here, but local results depend on the device's time zone.
 */
#include "game/DateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/core/CalendarClock.h"

namespace Game::Dates {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochTicks = 621'355'968'000'000'000;
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
constexpr uint64_t kUtcMask = 0x4000'0000'0000'0000ull;
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so the leap day comes last and January and February belong
    // to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // (153 * month + 2) / 5 gives the days before a month counted from March: 0, 31, 61 for March,
    // April, May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days. For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365; the last term keeps the final day of the 400
    // years in year 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// Rounds down where / rounds toward zero, so ticks before 1970 fall in the right second or day: -1
// tick is in second -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The local clock's offset from UTC, in seconds, at `unixSeconds` (clamped to years 1900..9999, where
// the C library's time zone data is reliable).
int64_t LocalOffsetSeconds(int64_t unixSeconds) {
    constexpr int64_t kMin = -2'208'988'800;   // 1900-01-01
    constexpr int64_t kMax = 253'402'300'799;  // 9999-12-31 23:59:59
    // Writing and reading clamp alike, so a date in year 1 gets the offset of 1900 both ways and
    // the two cancel out.
    if (unixSeconds < kMin) unixSeconds = kMin;
    if (unixSeconds > kMax) unixSeconds = kMax;
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

// Local wall-clock ticks (since 0001-01-01) to an instant.
DateTime FromLocalWallTicks(int64_t wallTicks) {
    const int64_t wallUnixTicks = wallTicks - kEpochTicks;
    const int64_t offset = LocalOffsetSeconds(FloorDiv(wallUnixTicks, kTicksPerSecond));
    return DateTime(Ticks(wallUnixTicks - offset * kTicksPerSecond));
}

// An instant to local wall-clock ticks since 1970-01-01.
int64_t ToLocalWallUnixTicks(DateTime date) {
    const int64_t unixTicks = date.time_since_epoch().count();
    return unixTicks + LocalOffsetSeconds(FloorDiv(unixTicks, kTicksPerSecond)) * kTicksPerSecond;
}

// Needs exactly `digits` characters of number and moves pos only on success; "7/" fails when two
// digits are asked for.
bool ReadNumber(std::string_view text, size_t& pos, size_t digits, int64_t& out) {
    if (pos + digits > text.size()) return false;
    const char* first = text.data() + pos;
    auto [ptr, ec] = std::from_chars(first, first + digits, out);
    if (ec != std::errc{} || ptr != first + digits) return false;
    pos += digits;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime Now() {
    return std::chrono::time_point_cast<Ticks>(Engine::CalendarClock::CurrentNow());
}

DateTime MinValue() {
    return FromLocalWallTicks(0);
}

int64_t ToBinary(DateTime date) {
    int64_t utcTicks = date.time_since_epoch().count() + kEpochTicks;
    // In a zone ahead of UTC, MinValue() lies before year 1 in UTC. At +2 h it is -72'000'000'000
    // ticks, which the ceiling lifts into the last day below 2^62, where FromBinary recognises it.
    if (utcTicks < 0) utcTicks += kTicksCeiling;
    return static_cast<int64_t>((static_cast<uint64_t>(utcTicks) & kTicksMask) | kLocalMask);
}

DateTime FromBinary(int64_t data) {
    const auto bits = static_cast<uint64_t>(data);
    auto ticks = static_cast<int64_t>(bits & kTicksMask);
    if (bits & kLocalMask) {
        // A local date near year 1 was stored as UTC ticks wrapped below the ceiling.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        return DateTime(Ticks(ticks - kEpochTicks));
    }
    if (bits & kUtcMask) return DateTime(Ticks(ticks - kEpochTicks));
    return FromLocalWallTicks(ticks);
}

std::string ToText(DateTime date) {
    const int64_t wall = ToLocalWallUnixTicks(date);
    const int64_t days = FloorDiv(wall, kTicksPerDay);
    // days was rounded down, so the remainder is never negative: a wall time of -1 tick gives day
    // -1 and second 86399, printed as 12/31/1969 23:59:59.
    const int64_t secondsOfDay = (wall - days * kTicksPerDay) / kTicksPerSecond;
    const Civil c = CivilFromDays(days);
    char text[48];
    std::snprintf(text, sizeof text, "%02u/%02u/%04lld %02lld:%02lld:%02lld", c.month, c.day,
                  static_cast<long long>(c.year), static_cast<long long>(secondsOfDay / 3600),
                  static_cast<long long>(secondsOfDay / 60 % 60), static_cast<long long>(secondsOfDay % 60));
    return text;
}

std::optional<DateTime> ParseText(std::string_view text) {
    size_t pos = 0;
    int64_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 2, month) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 2, day) ||
        !Expect(text, pos, '/') || !ReadNumber(text, pos, 4, year) || !Expect(text, pos, ' ') ||
        !ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, second) || pos != text.size())
        return std::nullopt;
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // A day past the month's end runs into the next month: 02/30/2023 comes back as March 2, and 2
    // is not 30.
    if (CivilFromDays(days).day != static_cast<unsigned>(day)) return std::nullopt;  // 02/30 and friends
    const int64_t wallUnixTicks =
        days * kTicksPerDay + (hour * 3600 + minute * 60 + second) * kTicksPerSecond;
    return FromLocalWallTicks(wallUnixTicks + kEpochTicks);
}

double SecondsBetween(DateTime from, DateTime to) {
    // Subtracts as integers first; tick counts of present-day dates are too large for a double to
    // hold exactly.
    return static_cast<double>((to - from).count()) / static_cast<double>(kTicksPerSecond);
}

}  // namespace Game::Dates
