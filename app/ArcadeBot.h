#pragma once
// The autoplay bot's arcade visits: it plays the factory through the joystick as a player would. Each
// frame it picks the next job (run a machine that has input, drop what it carries on a pad whose pile
// takes it, or take the most finished goods that something downstream uses, raw material last), walks
// there along the navigation mesh's path by steering the stick, and stands on the pad until the job is
// done. It sells what it makes, collects the money pile and pays into the open unlock once it holds
// enough. While a tutorial step runs it does first what the step asks (ArcadeBotTutorial.h); between
// jobs it buys the arcade upgrades worth buying (ArcadeBotUpgrades.h); when a rewarded ad is ready it
// takes the bonus items that turn up (ArcadeBotBonus.h). After
// `RemoteConfigValues::autoplayArcadeSeconds` game seconds it asks to leave.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {
class Console;
class World;
}  // namespace Engine

namespace App {

/// One visit as the bot saw it.
struct ArcadeVisitReport {
    /// 1 for the run's first visit, then 2, 3, ...
    int arcade = 0;
    /// The level counter when the visit began.
    int level = 0;
    /// Game seconds since launch when the visit ended.
    double time = 0.0;
    /// Items the player picked up.
    int carried = 0;
    /// Products the machines made during the visit.
    int produced = 0;
    /// Item count of every pile when the visit ended, by pile.
    nlohmann::json piles = nlohmann::json::object();
    /// Items sold during the visit.
    int sold = 0;
    /// Arcade money collected during the visit.
    long long earned = 0;
    /// Arcade money paid into unlocks during the visit.
    long long spent = 0;
    /// Unlocks opened when the visit ended.
    int unlockIndex = 0;
    /// The arcade-money balance when the visit ended.
    double arcadeMoney = 0.0;
    /// The level of every arcade upgrade when the visit ended, by its save key.
    nlohmann::json upgrades = nlohmann::json::object();
    /// Tutorial steps completed when the visit ended.
    int tutorial = 0;
    /// Bonuses granted during the visit, by kind ({"Skate": 1, ...}).
    nlohmann::json bonuses = nlohmann::json::object();

    /// {"arcade","level","time","carried","produced","piles","sold","earned","spent","unlockIndex",
    /// "arcadeMoney","upgrades","tutorial","bonuses"} on one line.
    std::string ToJsonLine() const;
};

class ArcadeBot {
public:
    ArcadeBot(Engine::World& world, Engine::Console& console);
    ~ArcadeBot();

    /// A visit begins at level counter `level`.
    void Begin(int level);
    /// True between Begin and Finish.
    bool InVisit() const;
    /// One frame of play; true once the visit's time is up (the caller then leaves).
    bool Step();
    /// Lets go of the stick and reports the visit.
    ArcadeVisitReport Finish();
    /// Changes whenever the bot makes progress (for the stuck watch).
    std::string Progress() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace App
