/*
 * Turns the configured id text into a list of level ids and moves a position through the level
 * order. Place, Advance and StepBack share one test for random play: below it they index the
 * ordered list, past it they draw from the repeating pool.
 */
#include "game/LevelList.h"

#include <algorithm>

#include <charconv>

namespace Game {
namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

void ParseLevelList(std::string_view rawLevels, std::vector<int>& list) {
    std::string_view rest = Trim(rawLevels);
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view piece = Trim(rest.substr(0, comma));
        int id = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // The pointer test rejects a number with a tail, so "501, 5x,,503" appends 501 and 503; an
        // id beyond the int range fails through ec.
        if (!piece.empty() && ec == std::errc{} && ptr == piece.data() + piece.size()) list.push_back(id);
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
}

namespace {
bool PastTheOrder(int level, const LevelOrderSizes& sizes) {
    return sizes.randomActive && level >= sizes.ordered;
}
int Draw(const LevelOrderSizes& sizes, Engine::RandomSource& random) {
    return random.Range(0, sizes.repeating);
}
}  // namespace

void LevelOrderPosition::Place(int level, const LevelOrderSizes& sizes, Engine::RandomSource& random) {
    isRandom = PastTheOrder(level, sizes);
    index = isRandom ? Draw(sizes, random) : WrapIndex(level - 1, sizes.ordered);
}

void LevelOrderPosition::Advance(int level, const LevelOrderSizes& sizes, Engine::RandomSource& random) {
    isRandom = PastTheOrder(level, sizes);
    // Without random play the order repeats: with 3 ordered levels, index 2 goes on to
    // WrapIndex(3, 3), which is 0.
    index = isRandom ? Draw(sizes, random) : WrapIndex(index + 1, sizes.ordered);
}

void LevelOrderPosition::StepBack(int level, const LevelOrderSizes& sizes, Engine::RandomSource& random) {
    index = std::max(index - 1, 0);
    isRandom = PastTheOrder(level, sizes);
    if (isRandom) index = Draw(sizes, random);
}

}  // namespace Game
