#pragma once
// The mask collections: groups of mask models, each tied to an environment look of the world. Content:
// "Data/MaskCollections", whose entries name their masks by model id (`maskIDs`) from the mask level table.

#include <string_view>
#include <vector>

#include "runner/play/MaskLevel.h"

namespace Game {

/// Resource of the collection table.
inline constexpr std::string_view kMaskCollectionsPath = "Data/MaskCollections";

/// One collection.
struct MaskCollectionData {
    /// Price range of the collection's masks, for designers; the game does not read them.
    float minMaskPrice = 0.0f;
    float maxMaskPrice = 0.0f;
    int collectionID = 0;
    /// Index of the environment look shown while this collection is the current one.
    int environmentID = 0;
    /// The mask levels of the collection, in their authored order.
    std::vector<MaskData> masks;
};

/// Loads `resourcePath` (member "collections"), resolving each `maskIDs` entry against `levels` (its masks,
/// then its bonus masks). An entry without a numeric "environmentID" and an unknown mask id are logged
/// ("Data/MaskCollections: collections[1]: ...") and skipped; a missing resource gives no collections.
std::vector<MaskCollectionData> LoadMaskCollections(const MaskLevelTable& levels,
                                                    std::string_view resourcePath = kMaskCollectionsPath);

}  // namespace Game
