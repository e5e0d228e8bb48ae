#include "daily/loginrewards/LoginRewardsCommands.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "daily/loginrewards/LoginRewardsController.h"
#include "engine/core/Console.h"
#include "engine/ui/Text.h"
#include "game/PlayerPrefKeys.h"

namespace Daily {
namespace {

using Engine::CommandResult;
using Engine::Console;

// Hours a skip may move the clock at once (about ten years).
constexpr double kMaxSkipHours = 24.0 * 3660.0;

CommandResult State(const LoginRewardsController& controller) {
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
                         auto* controller = world.FindObjectOfType<LoginRewardsController>(true);
                         if (!controller) return CommandResult::Fail("no login reward panel in the scene");
                         return State(*controller);
                     });
    console.Register("loginrewards skip",
                     "loginrewards skip HOURS: move the login rewards' clock HOURS forward",
                     [&world](const Console::Args& a) {
                         double hours = 0.0;
                         const char* end = a.empty() ? nullptr : a[0].data() + a[0].size();
                         if (a.size() != 1 || std::from_chars(a[0].data(), end, hours).ptr != end ||
                             !std::isfinite(hours) || std::abs(hours) > kMaxSkipHours)
                             return CommandResult::Fail(
                                 "usage: loginrewards skip HOURS (a number of hours, at most ten years)");
                         auto* controller = world.FindObjectOfType<LoginRewardsController>(true);
                         if (!controller) return CommandResult::Fail("no login reward panel in the scene");
                         const auto shift = std::chrono::duration_cast<Game::Ticks>(
                             std::chrono::duration<double, std::ratio<3600>>(hours));
                         LoginRewardsController::clock = [base = LoginRewardsController::clock, shift] {
                             return (base ? base() : Game::Dates::Now()) + shift;
                         };
                         controller->CheckStatus();
                         return State(*controller);
                     });
}

}  // namespace Daily
