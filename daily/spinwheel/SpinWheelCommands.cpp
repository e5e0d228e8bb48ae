/*
 * Adds two console commands, one to inspect the spin wheel and one to move its clock. Both look up
 * the wheel when they run, not when they are registered, and answer with State, so a skip reports
 * the wait as it stands afterwards. The skip changes the static clock of WheelController and then
 * updates the wheel's timer unless a spin is under way.
 */
#include "daily/spinwheel/SpinWheelCommands.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "daily/ClockSkip.h"
#include "daily/spinwheel/WheelController.h"
#include "engine/core/Console.h"
#include "meta/TimeFormatter.h"

namespace Daily {
namespace {

using Engine::CommandResult;
using Engine::Console;

CommandResult State(const WheelController& wheel) {
    // Drops the fraction and holds a wait already over at 0: 59.9 becomes 59 and -5.2 becomes 0.
    // The text in timeLeft is made from this same number and is empty while a free spin is ready.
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
                         // The argument and the wheel are both checked before the clock is
                         // touched, so a failed command moves nothing.
                         const std::optional<double> hours = ParseSkipHours(a);
                         if (!hours)
                             return CommandResult::Fail(
                                 "usage: spinwheel skip HOURS (a number of hours, at most ten years)");
                         auto* wheel = world.FindObjectOfType<WheelController>(true);
                         if (!wheel) return CommandResult::Fail("no spin wheel in the scene");
                         SkipClock(WheelController::clock, *hours);
                         // The wait is checked afresh: a skip forward can make the spin free, one back can
                         // end that.
                         if (!wheel->IsSpinning()) {
                             // Left out during a spin, when only the clock moves and the ready
                             // flag keeps its value.
                             wheel->isFreeSpinReady = false;
                             wheel->UpdateTimer();
                         }
                         return State(*wheel);
                     });
}

}  // namespace Daily
