#pragma once
// The player's current mask collection, which decides the environment look of the world.
//
// Guarantees: on its first frame it announces the stored environment index ("MaskCollectionIndex", 0 on a
// first launch); whenever a created mask belongs to a collection (the first one in list order that lists
// it), that collection's environment index becomes current, is stored at once and is announced. A mask in
// no collection changes nothing.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "runner/play/MaskCollectionData.h"

namespace Game {

class MaskCollectionController : public Engine::Component {
public:
    /// The environment index of the collection that became current (the environment look applies it).
    static Engine::Event<int> MaskCollectionActivated;

    /// The collections, searched in this order; loaded from `maskCollectionsPath` when empty on waking.
    std::vector<MaskCollectionData> maskCollectionData;
    /// Content of `maskCollectionData` when it is not authored.
    std::string maskCollectionsPath = std::string(kMaskCollectionsPath);
    /// The mask level table the content's mask ids refer to.
    std::string maskLevelsPath = std::string(kMaskLevelsPath);

    /// Reads the stored index, loads the collections when needed and follows created masks.
    void Awake() override;
    /// Announces the stored environment so the world shows it from the start.
    void Start() override;
    void OnDestroy() override;

    /// Handler of PlayerPointController::maskCreated: makes the first collection holding `maskID` current.
    void CheckMask(int maskID);
    /// The masks of the collection whose index is the current environment index; empty when there is
    /// no such collection.
    std::vector<MaskData> GetActiveMasks() const;
    /// The current environment index.
    int UnlockIndex() const { return _unlockIndex; }

private:
    int _unlockIndex = 0;
};

}  // namespace Game
