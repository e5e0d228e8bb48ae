/*
 * Loads the mask collection table and swaps its mask ids for full mask records. The file is first
 * read into plain entries, which hold ids and defaults that mark absent members;
 * LoadMaskCollections then checks each entry and looks its ids up in the level table. Bad entries
 * and ids are logged and left out, so one mistake does not lose the rest.
 */
#include "runner/play/MaskCollectionData.h"

#include <limits>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

namespace Game {

namespace {
// Searches the regular masks before the bonus masks, so an id found in both resolves to the
// regular one. The pointer leads into `levels` and holds while those lists are unchanged.
const MaskData* FindLevel(const MaskLevelTable& levels, int maskID) {
    for (const auto* list : {&levels.masks, &levels.bonusMasks})
        for (const MaskData& d : *list)
            if (d.mask.maskID == maskID) return &d;
    return nullptr;
}

// One collection as the file holds it: its masks by model id.
struct MaskCollectionEntry {
    int collectionID = -1;                                // the entry's position when absent
    // The smallest int stands for "absent", which leaves 0 and ordinary negative numbers usable as
    // environment ids.
    int environmentID = std::numeric_limits<int>::min();  // required
    float minMaskPrice = 0.0f;
    float maxMaskPrice = 0.0f;
    std::vector<int> maskIDs;
};

MM_REFLECT(MaskCollectionEntry, "MaskCollectionEntry") {
    using C = MaskCollectionEntry;
    type.Field("collectionID", &C::collectionID)
        .Field("environmentID", &C::environmentID)
        .Field("minMaskPrice", &C::minMaskPrice)
        .Field("maxMaskPrice", &C::maxMaskPrice)
        .Field("maskIDs", &C::maskIDs);
}
}  // namespace

std::vector<MaskCollectionData> LoadMaskCollections(const MaskLevelTable& levels,
                                                    std::string_view resourcePath) {
    std::vector<MaskCollectionData> result;
    Engine::World* world = Engine::World::Current();
    if (!world) return result;
    Engine::Assets& assets = world->Get<Engine::Assets>();
    const std::string source = assets.DisplayName(resourcePath);
    const std::vector<MaskCollectionEntry> entries =
        assets.LoadDataList<MaskCollectionEntry>(resourcePath, "collections");
    for (size_t index = 0; index < entries.size(); ++index) {
        const MaskCollectionEntry& entry = entries[index];
        if (entry.environmentID == std::numeric_limits<int>::min()) {
            Engine::Log::Error(source, ": collections[", index, "]: no integer \"environmentID\"");
            continue;
        }
        MaskCollectionData c;
        c.environmentID = entry.environmentID;
        // The fallback is the position in the file, counting skipped entries: the third entry gets
        // 2 even when the second was rejected.
        c.collectionID = entry.collectionID >= 0 ? entry.collectionID : static_cast<int>(index);
        c.minMaskPrice = entry.minMaskPrice;
        c.maxMaskPrice = entry.maxMaskPrice;
        for (int id : entry.maskIDs) {
            // The record is copied, so the result does not depend on `levels` afterwards. A
            // collection whose ids all fail is still added, with no masks.
            if (const MaskData* level = FindLevel(levels, id))
                c.masks.push_back(*level);
            else
                Engine::Log::Error(source, ": collections[", index, "]: mask id ", id,
                                   " is not in the mask level table");
        }
        result.push_back(std::move(c));
    }
    return result;
}

}  // namespace Game
