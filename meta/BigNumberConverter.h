#pragma once
// The short number form of every money text in the game: 999, 1.5K, 2.35M, ... up to the suffix Duo.
//
// A float is read as the shortest decimal that turns back into the same float (1005 is 1005, 2.345 is
// 2.345), and all rounding is done on that decimal, halves away from zero, so a text never shows the
// binary noise of the float (1005 gives 1.01K, not 1K). The decimal separator is always '.'.

#include <string>
#include <string_view>

namespace Tools {

class BigNumberConverter {
public:
    BigNumberConverter() = delete;

    /// The suffixes of the short form; each value is the power of ten the suffix stands for.
    enum class BigNumberPrefix : int {
        N = 0,
        K = 3,
        M = 6,
        B = 9,
        T = 12,
        Qa = 15,
        Qi = 18,
        Sex = 21,
        Sep = 24,
        Oct = 27,
        Non = 30,
        Und = 33,
        Duo = 36,
    };

    /// Above -1000 and below 1000: prefix, the number rounded to a whole number, postfix. Otherwise the
    /// number is divided by the power of its suffix (the largest one not above its order of magnitude,
    /// capped at 38; numbers of -1000 or less keep the power 0) and written with at most two decimals,
    /// followed by the suffix's name and postfix ("1.5K", "1000K" for 999,999, "-1500" for -1500).
    /// A number that is not finite is logged and written as 0.
    static std::string ConvertBigNumber(float number, std::string_view prefix = {},
                                        std::string_view postfix = {});

    /// The suffix's name ("K"); "" for a value outside the enumeration. N is never written in a text.
    static std::string_view SuffixName(BigNumberPrefix prefix);
};

}  // namespace Tools
