#pragma once
// The base prices of everything the factory sells, in arcade money: read once from "Arcade/SellPrices"
// (a list of {"collectableType", "price"}). A kind that is not listed has no price and sells for 0 (the
// factory check names every sellable kind without one).

#include <map>
#include <memory>
#include <string_view>

#include "game/GameTypes.h"

namespace ArcadeIdle::Data {

/// One row of the price file.
struct SellPriceEntry {
    Game::CollectableType collectableType = Game::CollectableType::Mask1;
    int price = 0;
};

struct SellPriceData {
    /// Kind -> base price.
    std::map<Game::CollectableType, int> sellPriceDictionary;

    /// The base price of `type`, 0 when it is not listed.
    int Price(Game::CollectableType type) const;
    /// True when `type` is listed.
    bool Has(Game::CollectableType type) const { return sellPriceDictionary.count(type) > 0; }

    /// The prices read from `resourcePath`; a row with a negative price is logged and left out, a kind
    /// listed twice keeps its last price (logged).
    static std::shared_ptr<const SellPriceData> Load(std::string_view resourcePath = "Arcade/SellPrices");
};

}  // namespace ArcadeIdle::Data
