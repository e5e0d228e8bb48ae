#pragma once
// The persisted runner level counter under the preference key "Level". It starts at 1 (stored on the
// first read), grows by one for each won or skipped level and never goes below 1 when stepping back.
// Stepping on saturates at MaxLevel and stepping back at 1, so no counter wraps to a negative number.

#include <string_view>

namespace Save {

class LevelSaveData {
public:
    LevelSaveData() = delete;

    /// The preference key of the counter.
    static constexpr std::string_view Key = "Level";

    /// The stored counter; when missing, stores 1 and returns 1.
    static int GetLevel();
    /// The highest counter (the int range; it is not reached in play).
    static constexpr int MaxLevel = 2147483647;

    /// Stores `level` unchanged.
    static void SetLevel(int level);
    /// Stores counter + 1 (at most MaxLevel) and returns it.
    static int IncreaseLevel();
    /// Stores max(counter - 1, 1) and returns it.
    static int DecreaseLevel();
};

}  // namespace Save
