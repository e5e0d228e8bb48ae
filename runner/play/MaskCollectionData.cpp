/*
 * LoadMaskCollections turns the JSON table into collections whose masks are full copies of entries
 * from the mask level table. Problems are handled at the smallest level: a bad mask id drops that
 * id, a bad environmentID drops that collection, and a missing document or array gives an empty
 * result.
 */
#include "runner/play/MaskCollectionData.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Game {

namespace {
// The result points into `levels` and lasts only as long as that table. If an id occurs twice, the
// ordinary mask wins over the bonus one.
const MaskData* FindLevel(const MaskLevelTable& levels, int maskID) {
    for (const auto* list : {&levels.masks, &levels.bonusMasks})
        for (const MaskData& d : *list)
            if (d.mask.maskID == maskID) return &d;
    return nullptr;
}

// A value of the wrong type counts as missing, so it gives the fallback instead of throwing.
float NumberOr(const nlohmann::json& j, const char* key, float fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}
}  // namespace

std::vector<MaskCollectionData> LoadMaskCollections(const MaskLevelTable& levels,
                                                    std::string_view resourcePath) {
    std::vector<MaskCollectionData> result;
    Engine::World* world = Engine::World::Current();
    auto doc = world ? world->Get<Engine::Assets>().LoadJson(resourcePath) : nullptr;
    if (!doc) return result;  // the loader has logged why
    if (!doc->contains("collections") || !(*doc)["collections"].is_array()) {
        Engine::Log::Error(resourcePath, ": no array \"collections\"");
        return result;
    }
    int i = 0;
    for (const nlohmann::json& j : (*doc)["collections"]) {
        // Counted before any skip, so log messages and default ids keep the position in the file:
        // if entry 0 is dropped, the next is still 1.
        const int index = i++;
        if (!j.is_object() || !j.contains("environmentID") || !j["environmentID"].is_number_integer()) {
            Engine::Log::Error(resourcePath, ": collections[", index, "]: no integer \"environmentID\"");
            continue;
        }
        MaskCollectionData c;
        c.environmentID = j["environmentID"].get<int>();
        c.collectionID = j.contains("collectionID") && j["collectionID"].is_number_integer()
                             ? j["collectionID"].get<int>()
                             : index;
        c.minMaskPrice = NumberOr(j, "minMaskPrice", 0.0f);
        c.maxMaskPrice = NumberOr(j, "maxMaskPrice", 0.0f);
        if (j.contains("maskIDs") && j["maskIDs"].is_array()) {
            for (const nlohmann::json& id : j["maskIDs"]) {
                // The type is tested first because get<int>() throws on a string; such an id is
                // logged like an unknown one.
                const MaskData* level = id.is_number_integer() ? FindLevel(levels, id.get<int>()) : nullptr;
                if (level)
                    c.masks.push_back(*level);
                else
                    Engine::Log::Error(resourcePath, ": collections[", index, "]: mask id ", id.dump(),
                                       " is not in the mask level table");
            }
        }
        // A collection is kept even if none of its mask ids could be resolved.
        result.push_back(std::move(c));
    }
    return result;
}

}  // namespace Game
