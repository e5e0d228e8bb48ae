#pragma once
// How a reward's amount reads on the screens that list rewards (login days, wheel slices): gold and gems
// alike as a short number beside their painted coin or gem icon ("1.5K"), the icon saying which money
// it is. Ad-skip tickets read as a count: TavlinSDK::TicketCountText.

#include <string>

namespace Tools {

/// A gold or gem amount as the reward lists show it.
std::string RewardAmountText(double amount);

}  // namespace Tools
