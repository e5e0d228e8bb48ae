/*
 * Turns a number of seconds into a two-part label, choosing the parts by whether a full hour
 * remains.
 */
#include "meta/TimeFormatter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

namespace Tools {

std::string TimeFormatter::FormatTime(double time, bool capitalize) {
    // Converting NaN or infinity to an integer is undefined, so such values are replaced before
    // the cast below.
    if (!std::isfinite(time) || time < 0.0) {
        Engine::Log::Error("TimeFormatter: cannot write a remaining time of ", time, " s, showing 0");
        time = 0.0;
    }
    // Whole seconds first: the parts are cut toward zero, so the fraction never carries into them.
    const int64_t total = static_cast<int64_t>(std::min(time, 9.0e15));
    const int64_t hours = total / 3600;
    // 7500 s gives 2 hours with 300 s left over, so 5 minutes and "2h 5m".
    const int64_t minutes = (total % 3600) / 60;
    const int64_t seconds = total % 60;
    std::string text = hours >= 1 ? std::to_string(hours) + "h " + std::to_string(minutes) + "m"
                                  : std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
    if (capitalize)
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace Tools
