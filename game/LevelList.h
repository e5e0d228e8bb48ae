#pragma once
// The comma-separated level id lists of the remote configuration ("501, 502,503").

#include <string_view>
#include <vector>

namespace Game {

/// Appends every whole-number id of `rawLevels` to `list`, in order; blanks and entries that are not
/// whole numbers are skipped.
void ParseLevelList(std::string_view rawLevels, std::vector<int>& list);

/// `a` modulo `b` in 0..b-1 (0 when `b` is not positive): level indices wrap around their list.
inline int WrapIndex(int a, int b) {
    return b <= 0 ? 0 : ((a % b) + b) % b;
}

}  // namespace Game
