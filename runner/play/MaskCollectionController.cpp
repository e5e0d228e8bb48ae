/*
 * Awake restores the saved environment index and subscribes to created masks, and Start announces
 * the index. From then on CheckMask looks up each created mask and, on a match, moves the index,
 * saves it and raises the event. The index is the one piece of state behind the announcements and
 * GetActiveMasks.
 */
#include "runner/play/MaskCollectionController.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/store/PreferenceStore.h"
#include "game/PlayerPrefKeys.h"
#include "runner/play/PlayerPointController.h"

namespace Game {

Engine::Event<int> MaskCollectionController::MaskCollectionActivated;
MM_STATIC_RESET(MaskCollectionController::MaskCollectionActivated);

void MaskCollectionController::Awake() {
    _unlockIndex = PlayerPrefKeys::Store().GetInt(PlayerPrefKeys::Keys::MaskCollectionIndex, 0);
    if (maskCollectionData.empty() && !maskCollectionsPath.empty())
        maskCollectionData = LoadMaskCollections(LoadMaskLevels(maskLevelsPath), maskCollectionsPath);
    // maskCreated is static and can outlive this component, so OnDestroy has to remove the same
    // handler.
    PlayerPointController::maskCreated.Subscribe(this, &MaskCollectionController::CheckMask);
}

void MaskCollectionController::Start() {
    MaskCollectionActivated.Raise(_unlockIndex);
}

void MaskCollectionController::OnDestroy() {
    PlayerPointController::maskCreated.Unsubscribe(this, &MaskCollectionController::CheckMask);
}

void MaskCollectionController::CheckMask(int maskID) {
    for (const MaskCollectionData& collection : maskCollectionData) {
        for (const MaskData& mask : collection.masks) {
            if (mask.mask.maskID != maskID) continue;
            // The field and the store are updated before the event, so a listener that reads
            // either one sees the new index. The event is raised even when the index has not
            // changed.
            _unlockIndex = collection.environmentID;
            PlayerPrefKeys::Store().SetInt(PlayerPrefKeys::Keys::MaskCollectionIndex, _unlockIndex);
            MaskCollectionActivated.Raise(_unlockIndex);
            return;
        }
    }
}

std::vector<MaskData> MaskCollectionController::GetActiveMasks() const {
    // The index comes from saved data or content, so it is checked on both sides before the cast;
    // a negative value would become a huge size_t.
    if (_unlockIndex < 0 || _unlockIndex >= static_cast<int>(maskCollectionData.size())) {
        Engine::Log::Error(Name(), ": no mask collection at the current index ", _unlockIndex, " of ",
                           maskCollectionData.size());
        return {};
    }
    return maskCollectionData[static_cast<size_t>(_unlockIndex)].masks;
}

}  // namespace Game

MM_REFLECT(Game::MaskCollectionController, "MaskCollectionController") {
    using C = Game::MaskCollectionController;
    type.Base<Engine::Component>()
        .Field("maskCollectionsPath", &C::maskCollectionsPath)
        .Field("maskLevelsPath", &C::maskLevelsPath);
}
