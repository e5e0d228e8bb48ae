#pragma once
// Console commands of the spin wheel, for scripted checks of the free-spin wait:
//   spinwheel             {"ok":true,"freeSpinReady":false,"spinning":false,"secondsLeft":28795,
//                          "timeLeft":"7h 59m","resultAngle":1834.2,"gift":3,"now":"05/04/2031 10:00:00"}
//                         (the wait, the last spin's stop and the gift it chose, the feature's clock)
//   spinwheel skip HOURS  moves the feature's clock HOURS forward (negative: back; fractions allowed),
//                         updates the timer at once and answers as `spinwheel`
// Both fail, changing nothing, when the scene has no spin wheel.

#include "engine/core/World.h"

namespace Daily {

/// Registers `spinwheel` and `spinwheel skip` on `world`'s console.
void RegisterSpinWheelCommands(Engine::World& world);

}  // namespace Daily
