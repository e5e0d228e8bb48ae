/*
 * Builds the table of base prices and answers lookups in it. Load goes through the rows in file
 * order, and the result is shared as const, so its readers cannot alter it. Without a current
 * world it returns an empty table, in which every kind costs 0.
 */
#include "arcade/sales/SellPriceData.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(ArcadeIdle::Data::SellPriceEntry, "SellPriceEntry") {
    using T = ArcadeIdle::Data::SellPriceEntry;
    type.Field("collectableType", &T::collectableType).Field("price", &T::price);
}

namespace ArcadeIdle::Data {

int SellPriceData::Price(Game::CollectableType type) const {
    const auto it = sellPriceDictionary.find(type);
    // An unlisted kind and one listed at 0 look alike here; Has tells them apart.
    return it == sellPriceDictionary.end() ? 0 : it->second;
}

std::shared_ptr<const SellPriceData> SellPriceData::Load(std::string_view resourcePath) {
    auto data = std::make_shared<SellPriceData>();
    Engine::World* world = Engine::World::Current();
    if (!world) return data;
    Engine::Assets& assets = world->Get<Engine::Assets>();
    const std::string file = assets.DisplayName(resourcePath);
    for (const SellPriceEntry& row : assets.LoadDataList<SellPriceEntry>(resourcePath, "prices")) {
        // Rejected before the duplicate check, so a negative row never replaces an earlier price:
        // 5 followed by -1 leaves 5.
        if (row.price < 0) {
            Engine::Log::Error(file, ": the price of ", Game::ToString(row.collectableType), " is ",
                               row.price, "; a price cannot be negative, the row is left out");
            continue;
        }
        if (data->Has(row.collectableType))
            Engine::Log::Error(file, ": ", Game::ToString(row.collectableType),
                               " is listed twice; the last price is used");
        data->sellPriceDictionary[row.collectableType] = row.price;
    }
    return data;
}

}  // namespace ArcadeIdle::Data
