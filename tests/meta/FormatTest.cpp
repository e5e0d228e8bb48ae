/*
 * Checks the short text forms of big numbers and remaining times against tables of input and exact
 * output, and that input outside the valid range is logged and shown as zero.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "meta/BigNumberConverter.h"
#include "meta/TimeFormatter.h"

namespace {

using Tools::BigNumberConverter;
using Tools::TimeFormatter;

struct BigCase {
    float number;
    const char* text;
};

TEST(BigNumberConverter, ShortFormTable) {
    // The suffix is chosen from the unrounded value, and the quotient is then rounded to at most
    // two decimals: 999999 / 1000 = 999.999 keeps K and prints as 1000K, not 1M. The last suffix
    // has no upper end, so 3.4e38, close to the largest float, prints as 340Duo.
    const BigCase cases[] = {
        {0.0f, "0"},
        {999.0f, "999"},
        {999.4f, "999"},   // 0.6 below 1000
        {999.6f, "1000"},  // 0.4 below 1000: rounded, still below the K range
        {0.5f, "1"},       // halves away from zero
        {-0.5f, "-1"},
        {-0.4f, "0"},  // no negative zero
        {-999.0f, "-999"},
        {1000.0f, "1K"},
        {1500.0f, "1.5K"},
        {1005.0f, "1.01K"},  // the decimal is rounded, not the float's binary value
        {2345.0f, "2.35K"},
        {999999.0f, "1000K"},
        {1000000.0f, "1M"},
        {1234567.0f, "1.23M"},
        {2350000.0f, "2.35M"},
        {2.0e9f, "2B"},
        {7.5e12f, "7.5T"},
        {1.0e15f, "1Qa"},
        {4.2e18f, "4.2Qi"},
        {1.0e21f, "1Sex"},
        {1.0e24f, "1Sep"},
        {1.0e27f, "1Oct"},
        {1.0e30f, "1Non"},
        {1.0e33f, "1Und"},
        {1.0e36f, "1Duo"},
        {3.4e38f, "340Duo"},
        {-1500.0f, "-1500"},  // at -1000 or less the power stays 0
        {-1234.567f, "-1234.57"},
    };
    for (const BigCase& c : cases)
        EXPECT_EQ(BigNumberConverter::ConvertBigNumber(c.number, "", ""), c.text) << "number " << c.number;
}

TEST(BigNumberConverter, PrefixAndPostfixWrapTheNumber) {
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(1500.0f, "$", ""), "$1.5K");
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(12.0f, "$", "!"), "$12!");
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(-2000.0f, "x", " left"), "x-2000 left");
}

TEST(BigNumberConverter, NonFiniteIsLoggedAndShownAsZero) {
    // The capture must exist before the calls, since the log line is searched for in it.
    Engine::LogCapture log;
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(std::numeric_limits<float>::quiet_NaN(), "$", ""), "$0");
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(std::numeric_limits<float>::infinity()), "0");
    EXPECT_TRUE(log.Contains("BigNumberConverter"));
}

TEST(TimeFormatter, RemainingTimeTable) {
    struct Case {
        double seconds;
        bool capitalize;
        const char* text;
    };
    // Fractions of a second are cut, so 59.9 gives 59s. From 3600 s on the form changes to hours
    // and minutes and drops the seconds, and hours do not roll over into days: 90061 = 25 × 3600 +
    // 61 gives 25h 1m.
    const Case cases[] = {
        {0.0, false, "0m 0s"},      {59.9, false, "0m 59s"},  {249.0, false, "4m 9s"},
        {3599.0, false, "59m 59s"}, {3600.0, false, "1h 0m"}, {7500.0, false, "2h 5m"},
        {7500.0, true, "2H 5M"},    {249.0, true, "4M 9S"},   {90061.0, false, "25h 1m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeFormatter::FormatTime(c.seconds, c.capitalize), c.text) << "seconds " << c.seconds;
}

TEST(TimeFormatter, NegativeTimeIsLoggedAndShownAsZero) {
    Engine::LogCapture log;
    EXPECT_EQ(TimeFormatter::FormatTime(-5.0, false), "0m 0s");
    EXPECT_TRUE(log.Contains("TimeFormatter"));
}

}  // namespace
