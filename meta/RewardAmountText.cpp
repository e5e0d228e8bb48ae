#include "meta/RewardAmountText.h"

#include "meta/BigNumberConverter.h"

namespace Tools {

std::string RewardAmountText(Game::CurrencyType currency, double amount) {
    const float value = static_cast<float>(amount);
    if (currency == Game::CurrencyType::Gold) return BigNumberConverter::ConvertBigNumber(value, "$", "");
    return BigNumberConverter::ConvertBigNumber(value, "", "");
}

}  // namespace Tools
