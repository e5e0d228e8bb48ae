#pragma once
// How a reward's amount reads on the screens that list rewards (login days, wheel slices): gold in the
// money form ("$1.5K"), gems as a short number beside their gem icon ("1.5K"). Ad-skip tickets read as
// a count: TavlinSDK::TicketCountText.

#include <string>

#include "game/GameTypes.h"

namespace Tools {

/// The amount of `currency` as the reward lists show it.
std::string RewardAmountText(Game::CurrencyType currency, double amount);

}  // namespace Tools
