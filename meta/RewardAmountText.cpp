/*
 * Narrows the amount to float, exact for whole numbers up to 2^24, then shortens it.
 */
#include "meta/RewardAmountText.h"

#include "meta/BigNumberConverter.h"

namespace Tools {

std::string RewardAmountText(double amount) {
    return BigNumberConverter::ConvertBigNumber(static_cast<float>(amount), "", "");
}

}  // namespace Tools
