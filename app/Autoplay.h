#pragma once
// The autoplay bot: plays runner levels headless through the game's own inputs, as a player would. It
// taps buttons through the console's `click` (the EventSystem tap), steers with the first finger of
// Input (down, moves, up) and closes full-screen ads with their close button. Between levels it spins the
// upgrade tab's roulette once and buys one affordable runner upgrade; on the road it steers toward the better
// gate of the pair ahead; at the finish it declines weak offers while customers remain, then claims the
// multiplier; it takes the renovation step, plays each arcade visit through the joystick (ArcadeBot) and
// retries a failed level.
//
// One JSON line per level and one per arcade visit go to the report stream; a level with no progress for
// `stuckSeconds` ends the run with a "stuck" line on the log and a non-zero result, so the bot never loops
// forever.

#include <array>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace App {

class Runtime;

/// The outcome of one level as the bot saw it.
struct LevelReport {
    /// The level counter the level was played at.
    int level = 0;
    /// The built runner level (none when the game had not built one).
    std::optional<int> levelId;
    /// "win", "fail" or "stuck".
    std::string result;
    /// The mask's price when the road ended.
    double mask = 0.0;
    /// The accepted offer (0 for a lost level).
    double offer = 0.0;
    /// Gold held once the level's rewards were paid.
    double gold = 0.0;
    /// Game seconds since launch when the level ended.
    double time = 0.0;
    /// Runner upgrade levels when the level ended, indexed by RunnerUpgradeType.
    std::array<int, 6> upgrades{};
    /// The factory's arcade money held when the level ended (for the economy report; not in the line).
    double arcadeMoney = 0.0;
    /// Unlocks opened in the factory when the level ended (for the economy report; not in the line).
    int unlockIndex = 0;

    /// The report line: {"level","levelId","result","mask","offer","gold","time"} on one line.
    std::string ToJsonLine() const;
};

struct AutoplayOptions {
    /// Runner levels to play (each win or fail counts one).
    int levels = 1;
    /// Seconds of real time without progress after which a level counts as stuck.
    double stuckSeconds = 120.0;
};

class Autoplay {
public:
    Autoplay(Runtime& runtime, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// Called with every finished level, after its line was written.
    std::function<void(const LevelReport&)> onLevel;

    /// Plays until `levels` levels were reported, `stop` returns true or a level is stuck. Writes one
    /// line per level to `out`. Returns 0 when every level was played, 1 when stuck or stopped early.
    int Run(std::ostream& out, const std::function<bool()>& stop = {});

private:
    struct State;
    Runtime& _runtime;
    AutoplayOptions _options;
    std::unique_ptr<State> _state;
};

}  // namespace App
