/*
 * Lets a script read the login rewards' state and move their clock from the console. Both commands
 * look the controller up anew on each call, so they keep no pointer to a panel that may be gone,
 * and both answer through State. The skip changes the controller's static clock and then has it
 * check its status.
 */
#include "daily/loginrewards/LoginRewardsCommands.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "daily/ClockSkip.h"
#include "daily/loginrewards/LoginRewardsController.h"
#include "engine/core/Console.h"
#include "engine/ui/Text.h"
#include "game/PlayerPrefKeys.h"

namespace Daily {
namespace {

using Engine::CommandResult;
using Engine::Console;

// Reports the flags as the last CheckStatus left them; it does not check again.
CommandResult State(const LoginRewardsController& controller) {
    // The timer keeps its last text while hidden, so its words count only when a wait is running;
    // otherwise the answer is empty.
    const Engine::UI::Text* timer = controller.timeRemainingText.Get();
    return CommandResult::Ok({
        {"day", Game::PlayerPrefKeys::GetLoginRewardsDay()},
        {"days", controller.loginRewardsData.loginRewards.size()},
        {"ready", controller.isRewardReady},
        {"claimedAll", controller.claimedAllRewards},
        {"timeLeft", controller.isRewardReady || controller.claimedAllRewards || !timer ? "" : timer->text},
        {"now", Game::Dates::ToText(LoginRewardsController::Now())},
    });
}

}  // namespace

void RegisterLoginRewardsCommands(Engine::World& world) {
    Console& console = world.Get<Console>();
    console.Register("loginrewards", "loginrewards: days claimed, the status and the feature's clock",
                     [&world](const Console::Args& a) {
                         if (!a.empty()) return CommandResult::Fail("usage: loginrewards");
                         // The argument true includes inactive objects, which the panel is while
                         // closed.
                         auto* controller = world.FindObjectOfType<LoginRewardsController>(true);
                         if (!controller) return CommandResult::Fail("no login reward panel in the scene");
                         return State(*controller);
                     });
    console.Register("loginrewards skip",
                     "loginrewards skip HOURS: move the login rewards' clock HOURS forward",
                     [&world](const Console::Args& a) {
                         const std::optional<double> hours = ParseSkipHours(a);
                         // Bad input is turned away before the clock is touched.
                         if (!hours)
                             return CommandResult::Fail(
                                 "usage: loginrewards skip HOURS (a number of hours, at most ten years)");
                         auto* controller = world.FindObjectOfType<LoginRewardsController>(true);
                         if (!controller) return CommandResult::Fail("no login reward panel in the scene");
                         SkipClock(LoginRewardsController::clock, *hours);
                         // Without this the answer would still describe the state before the skip.
                         controller->CheckStatus();
                         return State(*controller);
                     });
}

}  // namespace Daily
