#pragma once
// How a number of ad-skip tickets reads wherever it is shown ("x3").

#include <string>

namespace TavlinSDK {

/// "x" followed by `tickets`.
std::string TicketCountText(int tickets);

}  // namespace TavlinSDK
