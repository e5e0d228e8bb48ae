/*
 * Gives ticket labels one shared format, with zero reading "x0".
 */
#include "ads/AdSkipTickets.h"

namespace TavlinSDK {

std::string TicketCountText(int tickets) {
    return "x" + std::to_string(tickets);
}

}  // namespace TavlinSDK
