/*
 * Loads the designer's reward amounts and puts defaults in place of negative ones. The reflection
 * block names the fields that data can fill, and Load then checks each of them through a table of
 * member pointers.
 */
#include "daily/freegold/FreeGoldData.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Daily::FreeGoldData, "FreeGoldData") {
    type.Field("reward", &Daily::FreeGoldData::reward)
        .Field("goldReward", &Daily::FreeGoldData::goldReward)
        .Field("rewardAmount", &Daily::FreeGoldData::rewardAmount)
        .Field("silverChestGold", &Daily::FreeGoldData::silverChestGold)
        .Field("goldChestGems", &Daily::FreeGoldData::goldChestGems);
}

namespace Daily {

FreeGoldData FreeGoldData::Load(Engine::World& world) {
    const FreeGoldData defaults;
    FreeGoldData data;
    world.Get<Engine::Assets>().LoadData(ResourcePath, data);  // a bad file or field is logged there
    struct Amount {
        const char* name;
        int FreeGoldData::*field;
    };
    // A new amount belongs here as well as in the reflection block, or a negative value would pass
    // unchecked.
    const Amount amounts[] = {{"reward", &FreeGoldData::reward},
                              {"goldReward", &FreeGoldData::goldReward},
                              {"rewardAmount", &FreeGoldData::rewardAmount},
                              {"silverChestGold", &FreeGoldData::silverChestGold},
                              {"goldChestGems", &FreeGoldData::goldChestGems}};
    // Zero is accepted: a goldReward of -5 is logged and becomes 200, while 0 stays 0.
    for (const Amount& a : amounts) {
        if (data.*a.field >= 0) continue;
        Engine::Log::Error(ResourcePath, ": '", a.name, "' is ", data.*a.field, "; ", defaults.*a.field,
                           " is used");
        data.*a.field = defaults.*a.field;
    }
    return data;
}

}  // namespace Daily
