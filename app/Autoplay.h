#pragma once
// The autoplay bot: plays runner levels headless through the game's own inputs, as a player would. It
// taps buttons through the console's `click` (the EventSystem tap), steers with the first finger of
// Input (down, moves, up) and closes full-screen ads with their close button. Between levels it spins the
// upgrade tab's roulette once and buys one affordable runner upgrade; on the road it steers toward the better
// gate of the pair ahead; at the finish it declines weak offers while customers remain, then claims the
// multiplier; it takes the renovation step, plays each arcade visit through the joystick (ArcadeBot) and
// retries a failed level.
//
// Two profiles play: "expert" reads every gate right and reacts at once; "casual" plays with a person's
// limits (BotProfile), read from "Data/BotProfiles". Both are deterministic for a game seed.
//
// One JSON line per level and one per arcade visit go to the report stream; a level with no progress for
// `stuckSeconds` ends the run with a "stuck" line on the log and a non-zero result, so the bot never loops
// forever.

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
    /// Why a level was lost: "obstacle" (an obstacle took the last of the value), "value too low" (the
    /// points board's minimum was missed) or "no offer accepted"; empty for a win.
    std::string cause;
    /// The best offer a customer made at the desk (0 when the desk was not reached).
    double bestOffer = 0.0;
    /// The mask's price when the road ended.
    double mask = 0.0;
    /// The accepted offer (0 for a lost level).
    double offer = 0.0;
    /// Gold held once the level's rewards were paid.
    double gold = 0.0;
    /// Game seconds since launch when the level ended.
    double time = 0.0;
    /// The lowest gold price among the runner upgrades not yet at their top level (0 when all are).
    double cheapestUpgrade = 0.0;
    /// Runner upgrade levels when the level ended, indexed by RunnerUpgradeType.
    std::array<int, 6> upgrades{};
    /// The factory's arcade money held when the level ended (for the economy report; not in the line).
    double arcadeMoney = 0.0;
    /// Unlocks opened in the factory when the level ended (for the economy report; not in the line).
    int unlockIndex = 0;

    /// The report line: {"level","levelId","result","cause","mask","offer","bestOffer","gold","time"} on
    /// one line ("cause" only for a lost level).
    std::string ToJsonLine() const;
};

/// How a bot profile plays: its human limits. The defaults are the expert's (no limits at all).
struct BotProfile {
    std::string name = "expert";
    /// Seconds between what the bot sees on the road and the finger acting on it.
    float reactionSeconds = 0.0f;
    /// Standard deviation (road units) of a sideways aiming error, drawn anew every `noiseSeconds`.
    float steeringNoise = 0.0f;
    float noiseSeconds = 0.5f;
    /// Share of gate pairs read wrong: the worse gate of the pair is taken.
    float misreadShare = 0.0f;
    /// Road units ahead in which obstacles are seen.
    float obstacleLookAhead = 9.0f;
    /// Share of offers at or above the mask's price taken at once, although another customer remains.
    float earlyAcceptShare = 0.0f;
    /// Buys the cheapest affordable upgrade, as many as the menu takes a visit, rather than one a visit
    /// turning through all six in order.
    bool buyCheapest = false;

    /// The named profile: "expert" is built in, others come from the list in `resourcePath`. An unknown
    /// name or a broken file is logged and yields the expert.
    static BotProfile Load(const std::string& name, std::string_view resourcePath = "Data/BotProfiles");
};

struct AutoplayOptions {
    /// Runner levels to play (each win or fail counts one).
    int levels = 1;
    /// Seconds of real time without progress after which a level counts as stuck.
    double stuckSeconds = 120.0;
    /// The bot profile's name ("expert" or "casual").
    std::string profile = "expert";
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

/// How a bot run on a scratch game ended.
enum class ScratchRunResult {
    Played,      ///< every level was reported
    EndedEarly,  ///< the bot was stuck or stopped before its last level
    NotBooted,   ///< the game did not boot
};

/// Lets the bot play `autoplay.levels` levels of a fresh game seeded `seed`, headless, in a data
/// directory of its own under the temporary folder (named after `tag`, the seed and the process, and
/// removed afterwards), handing every level's report to `onLevel`. The content tools use it to measure
/// the shipped game without touching a player's data.
ScratchRunResult PlayScratchGame(uint32_t seed, const AutoplayOptions& autoplay, const std::string& tag,
                                 const std::function<void(const LevelReport&)>& onLevel);

}  // namespace App
