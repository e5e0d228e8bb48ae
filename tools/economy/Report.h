#pragma once
// The economy picture: a header with one summary row per seed, the difficulty and the profile's targets,
// then six charts over the level counter (the mask's price at the finish, the best offer, the gold held,
// the sum of the runner upgrade levels, and the factory's arcade money and unlock index, which move at
// the arcade visits), each with a
// title, labelled axes, grid lines and a legend naming every seed's colour. A chart whose values span
// two decades or more uses a logarithmic value axis, and says so in its axis label. Beside the seed rows
// stand the difficulty (win rate per block of ten levels, fail causes) and the profile's targets.

#include <cstdint>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/render/Image.h"

namespace Economy {

/// The levels the bot played for one seed.
struct SeedRun {
    uint32_t seed = 0;
    /// Every reported level in the order played.
    std::vector<App::LevelReport> levels;
    /// True when the bot stopped before playing every level it was asked for.
    bool endedEarly = false;
};

/// Where DrawReport takes its fonts from.
struct ReportFonts {
    std::string regular;
    std::string bold;
};

struct Difficulty;
struct TargetRow;

/// Draws the picture for `runs` (`levelsAsked` levels each, played by the bot `profile`), with the
/// difficulty measured over them and its targets. When a font cannot be read the charts are drawn without
/// text, after one line on stderr.
Engine::Image DrawReport(const std::vector<SeedRun>& runs, int levelsAsked, const std::string& profile,
                         const Difficulty& difficulty, const std::vector<TargetRow>& targets,
                         const ReportFonts& fonts);

}  // namespace Economy
