#pragma once
// The comma-separated level id lists of the remote configuration ("501, 502,503"), and the position
// in the level order that the level counter moves.

#include <string_view>

#include <vector>
#include "engine/core/Random.h"

namespace Game {

/// Appends every whole-number id of `rawLevels` to `list`, in order; blanks and entries that are not
/// whole numbers are skipped.
void ParseLevelList(std::string_view rawLevels, std::vector<int>& list);

/// `a` modulo `b` in 0..b-1 (0 when `b` is not positive): level indices wrap around their list.
inline int WrapIndex(int a, int b) {
    return b <= 0 ? 0 : ((a % b) + b) % b;
}

/// How many levels the order holds: the ordered list, then (with random play on) the repeating pool.
struct LevelOrderSizes {
    int ordered = 0;
    int repeating = 0;
    bool randomActive = false;
};

/// Where the level counter stands in the level order: an index into the ordered list, or into the
/// repeating pool once the counter has passed the ordered levels with random play on (a uniform draw
/// each time the counter moves there). Every level controller keeps one.
struct LevelOrderPosition {
    int index = 0;
    bool isRandom = false;

    /// The position of counter `level` (1 is the first level).
    void Place(int level, const LevelOrderSizes& sizes, Engine::RandomSource& random);
    /// One level on from counter `level` (the counter before it is raised).
    void Advance(int level, const LevelOrderSizes& sizes, Engine::RandomSource& random);
    /// One level back, the index not below 0.
    void StepBack(int level, const LevelOrderSizes& sizes, Engine::RandomSource& random);
};

}  // namespace Game
