/*
 * Turns a float into short money text by working on its decimal digits instead of doing float
 * arithmetic. ToDecimal splits the number into sign, digits and point position, ConvertBigNumber
 * picks the suffix from that position, and Format shifts the point, rounds the digit string and
 * trims it.
 */
#include "meta/BigNumberConverter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace Tools {
namespace {

using Prefix = BigNumberConverter::BigNumberPrefix;

constexpr std::array<Prefix, 13> kPrefixes = {Prefix::N,   Prefix::K,   Prefix::M,   Prefix::B,   Prefix::T,
                                              Prefix::Qa,  Prefix::Qi,  Prefix::Sex, Prefix::Sep, Prefix::Oct,
                                              Prefix::Non, Prefix::Und, Prefix::Duo};
// Finite floats reach about 3.4e38, so 38 is the highest order of magnitude that can occur.
constexpr int kMaxPower = 38;

// |value| as decimal digits d1 d2 ... dn with `intDigits` of them before the point (it may be zero or
// negative: 0.05 is digits "5" with intDigits -1).
struct Decimal {
    bool negative = false;
    std::string digits;
    int intDigits = 0;
};

// The shortest decimal that reads back as `value` (finite).
Decimal ToDecimal(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    Decimal d;
    size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const size_t e = text.find('e');
    for (; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    // The exponent counts from the first digit, hence the + 1: 1005 is written "1.005e+03" and
    // gives digits "1005" with intDigits 4.
    d.intDigits = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    // Negative zero would otherwise keep its sign.
    if (d.digits == "0") d.negative = false;
    return d;
}

// `d` divided by 10^shift, rounded to `decimals` places (halves away from zero), without trailing
// zeros in the fraction.
std::string Format(const Decimal& d, int shift, int decimals) {
    // Dividing by a power of ten only moves the point. For 1005 with shift 3 and 2 decimals,
    // intDigits is 1 and kept is 3; units starts as "100", the next digit 5 rounds it up to "101",
    // and the result is "1.01".
    const int intDigits = d.intDigits - shift;
    const int kept = intDigits + decimals;  // digits of the rounded number, in units of 10^-decimals
    std::string units;
    if (kept > 0) {
        units = d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(kept)));
        units.append(static_cast<size_t>(kept) - units.size(), '0');
    }
    // With kept at 0 the first digit alone decides, so 0.5 rounds to 1 at no decimals. A negative
    // kept means the number is below a tenth of the last place, so it cannot round up.
    const bool roundUp = kept >= 0 && static_cast<size_t>(kept) < d.digits.size() &&
                         d.digits[static_cast<size_t>(kept)] >= '5';
    if (roundUp) {
        // The carry runs left through the nines. 999999 with shift 3 and 2 decimals has units
        // "99999", which become "00000" and gain a leading 1, giving "1000".
        int i = static_cast<int>(units.size()) - 1;
        while (i >= 0 && units[static_cast<size_t>(i)] == '9')
            units[static_cast<size_t>(i--)] = '0';
        if (i >= 0)
            ++units[static_cast<size_t>(i)];
        else
            units.insert(units.begin(), '1');
    }
    // Pads on the left so that at least one digit remains before the point once the decimals are
    // split off.
    if (units.size() < static_cast<size_t>(decimals) + 1)
        units.insert(0, static_cast<size_t>(decimals) + 1 - units.size(), '0');

    std::string whole = units.substr(0, units.size() - static_cast<size_t>(decimals));
    std::string fraction = units.substr(units.size() - static_cast<size_t>(decimals));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);

    // A negative number that rounds to zero, such as -0.4 at no decimals, is written "0" without a
    // sign.
    const bool isZero = whole == "0" && fraction.empty();
    std::string out = (d.negative && !isZero) ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

}  // namespace

std::string_view BigNumberConverter::SuffixName(BigNumberPrefix prefix) {
    switch (prefix) {
        case Prefix::N:
            return "N";
        case Prefix::K:
            return "K";
        case Prefix::M:
            return "M";
        case Prefix::B:
            return "B";
        case Prefix::T:
            return "T";
        case Prefix::Qa:
            return "Qa";
        case Prefix::Qi:
            return "Qi";
        case Prefix::Sex:
            return "Sex";
        case Prefix::Sep:
            return "Sep";
        case Prefix::Oct:
            return "Oct";
        case Prefix::Non:
            return "Non";
        case Prefix::Und:
            return "Und";
        case Prefix::Duo:
            return "Duo";
    }
    return "";
}

std::string BigNumberConverter::ConvertBigNumber(float number, std::string_view prefix,
                                                 std::string_view postfix) {
    if (!std::isfinite(number)) {
        Engine::Log::Error("BigNumberConverter: cannot write ", number, ", showing 0");
        number = 0.0f;
    }
    const Decimal d = ToDecimal(number);
    std::string out(prefix);
    // The range is tested before rounding, so 999.5 takes this branch and is shown as 1000 with no
    // suffix.
    if (number > -1000.0f && number < 1000.0f) {
        out += Format(d, 0, 0);
        out += postfix;
        return out;
    }
    // The order of magnitude of the decimal; the logarithm of a negative number is not a number.
    const int e = d.negative ? 0 : std::min(d.intDigits - 1, kMaxPower);
    Prefix chosen = Prefix::N;
    // The powers are 3 apart, so at most one range holds e: 2,350,000 has e = 6 and picks M.
    // Negative numbers have e = 0 and pick N.
    for (Prefix p : kPrefixes) {
        const int power = static_cast<int>(p);
        if (power > e || power + 3 <= e) continue;
        chosen = p;
        break;
    }
    out += Format(d, static_cast<int>(chosen), 2);
    if (chosen != Prefix::N) out += SuffixName(chosen);
    out += postfix;
    return out;
}

}  // namespace Tools
