/*
 * Loads the accessory looks into a map keyed by number and finds entries in it. The resource
 * writes its keys as text, so loading converts each one and leaves out those that are not whole
 * numbers.
 */
#include "runner/play/BonusGateData.h"

#include <charconv>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(Game::BonusGateDataContainer, "BonusGateDataContainer") {
    using C = Game::BonusGateDataContainer;
    type.Field("is3D", &C::is3D).Field("name", &C::name).Field("icon", &C::icon).Field("icon3D", &C::icon3D);
}

namespace Game {

// The pointer refers into this table, so it must not be used after the table is gone.
const BonusGateDataContainer* BonusGateData::Find(int id) const {
    auto it = bonusGateData.find(id);
    return it == bonusGateData.end() ? nullptr : &it->second;
}

BonusGateData BonusGateData::Load(std::string_view resourcePath) {
    BonusGateData data;
    Engine::World* world = Engine::World::Current();
    // Without a current World there are no assets to read, and the empty table makes each Find
    // return null.
    if (!world) return data;
    Engine::Assets& assets = world->Get<Engine::Assets>();
    for (auto& [key, entry] : assets.LoadDataTable<BonusGateDataContainer>(resourcePath, "bonusGateData")) {
        int id = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        // The whole key must be consumed: "12" is accepted, while "12a" stops at the "a" and is
        // left out.
        if (ec != std::errc() || end != key.data() + key.size()) {
            Engine::Log::Error(assets.DisplayName(resourcePath), ": bonusGateData.", key,
                               ": the key is not a gate number; left out");
            continue;
        }
        data.bonusGateData[id] = std::move(entry);
    }
    return data;
}

}  // namespace Game
