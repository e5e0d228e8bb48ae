#include "daily/spinwheel/SpinWheelCommands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "daily/spinwheel/WheelController.h"
#include "engine/core/Console.h"
#include "meta/TimeFormatter.h"

namespace Daily {
namespace {

using Engine::CommandResult;
using Engine::Console;

// Hours a skip may move the clock at once (about ten years).
constexpr double kMaxSkipHours = 24.0 * 3660.0;

CommandResult State(const WheelController& wheel) {
    const double left = std::max(0.0, std::trunc(wheel.SecondsUntilFreeSpin()));
    return CommandResult::Ok({
        {"freeSpinReady", wheel.isFreeSpinReady},
        {"spinning", wheel.IsSpinning()},
        {"secondsLeft", left},
        {"timeLeft", wheel.isFreeSpinReady ? "" : Tools::TimeFormatter::FormatTime(left)},
        {"resultAngle", wheel.resultAngle},
        {"gift", WheelController::GiftIndexAt(wheel.angles, wheel.resultAngle)},
        {"now", Game::Dates::ToText(WheelController::Now())},
    });
}

}  // namespace

void RegisterSpinWheelCommands(Engine::World& world) {
    Console& console = world.Get<Console>();
    console.Register("spinwheel", "spinwheel: the free-spin wait, the last spin and the feature's clock",
                     [&world](const Console::Args& a) {
                         if (!a.empty()) return CommandResult::Fail("usage: spinwheel");
                         auto* wheel = world.FindObjectOfType<WheelController>(true);
                         if (!wheel) return CommandResult::Fail("no spin wheel in the scene");
                         return State(*wheel);
                     });
    console.Register("spinwheel skip", "spinwheel skip HOURS: move the spin wheel's clock HOURS forward",
                     [&world](const Console::Args& a) {
                         double hours = 0.0;
                         const char* end = a.empty() ? nullptr : a[0].data() + a[0].size();
                         if (a.size() != 1 || std::from_chars(a[0].data(), end, hours).ptr != end ||
                             !std::isfinite(hours) || std::abs(hours) > kMaxSkipHours)
                             return CommandResult::Fail(
                                 "usage: spinwheel skip HOURS (a number of hours, at most ten years)");
                         auto* wheel = world.FindObjectOfType<WheelController>(true);
                         if (!wheel) return CommandResult::Fail("no spin wheel in the scene");
                         const auto shift = std::chrono::duration_cast<Game::Ticks>(
                             std::chrono::duration<double, std::ratio<3600>>(hours));
                         WheelController::clock = [base = WheelController::clock, shift] {
                             return (base ? base() : Game::Dates::Now()) + shift;
                         };
                         // The wait is checked afresh: a skip forward can make the spin free, one back can
                         // end that.
                         if (!wheel->IsSpinning()) {
                             wheel->isFreeSpinReady = false;
                             wheel->UpdateTimer();
                         }
                         return State(*wheel);
                     });
}

}  // namespace Daily
