#pragma once
// The remaining-time text of timed rewards: hours and minutes from one hour up ("2h 5m"), else minutes
// and seconds ("4m 9s").

#include <string>

namespace Tools {

class TimeFormatter {
public:
    TimeFormatter() = delete;

    /// `time` seconds as "Hh Mm" when at least one hour, else "Mm Ss", each part cut toward zero;
    /// upper-cased with `capitalize` ("2H 5M"). A negative or non-finite time is logged and read as 0.
    static std::string FormatTime(double time, bool capitalize = false);
};

}  // namespace Tools
