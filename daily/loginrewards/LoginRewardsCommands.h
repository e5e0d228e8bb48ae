#pragma once
// Console commands of the login rewards, for scripted checks of the daily wait:
//   loginrewards             {"ok":true,"day":1,"days":7,"ready":false,"claimedAll":false,
//                             "timeLeft":"19h 59m","now":"05/04/2031 10:00:00"}
//                            (days claimed, table size, the status and the feature's clock)
//   loginrewards skip HOURS  moves the feature's clock HOURS forward (negative: back; fractions allowed),
//                            checks the status at once and answers as `loginrewards`
// Both fail, changing nothing, when the scene has no login reward panel.

#include "engine/core/World.h"

namespace Daily {

/// Registers `loginrewards` and `loginrewards skip` on `world`'s console.
void RegisterLoginRewardsCommands(Engine::World& world);

}  // namespace Daily
