/*
 * Reads the accessory table from JSON into a map by id and answers lookups in it. Without a
 * current World, a document or the "bonusGateData" key, Load returns an empty table, for which
 * Find gives nullptr.
 */
#include "runner/play/BonusGateData.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Game {

// The returned pointer is usable only while this table lives and keeps the entry.
const BonusGateDataContainer* BonusGateData::Find(int id) const {
    auto it = bonusGateData.find(id);
    return it == bonusGateData.end() ? nullptr : &it->second;
}

BonusGateData BonusGateData::Load(std::string_view resourcePath) {
    BonusGateData data;
    Engine::World* world = Engine::World::Current();
    auto doc = world ? world->Get<Engine::Assets>().LoadJson(resourcePath) : nullptr;
    if (!doc || !doc->contains("bonusGateData")) return data;
    for (auto& [key, j] : (*doc)["bonusGateData"].items()) {
        // Each entry has its own try, so a key such as "abc", which std::stoi rejects, loses that
        // entry alone.
        try {
            BonusGateDataContainer c;
            c.is3D = j.value("is3D", false);
            c.name = j.value("name", std::string());
            if (j.contains("icon")) c.icon = j["icon"].get<glm::vec4>();
            c.icon3D = j.value("icon3D", std::string("Sphere"));
            data.bonusGateData[std::stoi(key)] = c;
        } catch (const std::exception& e) {
            Engine::Log::Error(resourcePath, ": bonusGateData.", key, ": ", e.what());
        }
    }
    return data;
}

}  // namespace Game
