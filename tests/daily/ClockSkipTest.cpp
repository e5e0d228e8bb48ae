// The console's clock skips stay within range however many are added up.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "daily/ClockSkip.h"
#include "daily/missions/MissionClock.h"
#include "game/DateTime.h"

namespace {

TEST(ClockSkip, RepeatedSkipsStayWithinACenturyOfTheDeviceClock) {
    const auto century = std::chrono::duration_cast<Game::Ticks>(
        std::chrono::duration<double, std::ratio<3600>>(Daily::kMaxTotalSkipHours));
    for (double hours : {Daily::kMaxSkipHours, -Daily::kMaxSkipHours}) {
        SCOPED_TRACE(hours);
        std::function<Game::DateTime()> clock;
        for (int i = 0; i < 100; ++i)
            Daily::SkipClock(clock, hours);
        const auto offset = clock() - Game::Dates::Now();
        EXPECT_LE(std::chrono::abs(offset), century + std::chrono::seconds(5));
        EXPECT_GE(std::chrono::abs(offset), century - std::chrono::seconds(5));

        Daily::MissionClock missions;
        for (int i = 0; i < 100; ++i)
            missions.Advance(hours * 3600.0 * 1e10);  // far past any date
        EXPECT_LE(std::chrono::abs(missions.Now() - Game::Dates::Now()), century + std::chrono::seconds(5));
    }
    EXPECT_FALSE(Daily::ParseSkipHours({"1e300"}));
    EXPECT_FALSE(Daily::ParseSkipHours({"nan"}));
    EXPECT_EQ(Daily::ClampSkipSeconds(1e300), Daily::kMaxTotalSkipHours * 3600.0);
}

}  // namespace
