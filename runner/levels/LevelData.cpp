/*
 * Registers the catalogue record's fields under the names used in the data table, and builds or
 * removes the single preview level that each record can hold.
 */
#include "runner/levels/LevelData.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "runner/levels/LevelManager.h"
#include "runner/levels/RuntimeLevelCreator.h"

MM_REFLECT(Game::LevelData, "LevelData") {
    using L = Game::LevelData;
    type.Field("levelID", &L::levelID)
        .Field("stageIDs", &L::stageIDs)
        .Field("pointList", &L::pointList)
        .Field("minPoint", &L::minPoint)
        .Field("overrideCustomerOffers", &L::overrideCustomerOffers)
        .Field("offers", &L::offers)
        .Field("isTutorial", &L::isTutorial)
        .Field("isBonusLevel", &L::isBonusLevel)
        .Field("bonusIcon", &L::bonusIcon)
        .Field("bonusMaskID", &L::bonusMaskID);
}

namespace Game {
namespace {

// Distance between two previews standing side by side.
constexpr float kPreviewSpacing = 25.0f;

}  // namespace

void LevelData::CreateTempLevel(RuntimeLevelCreator& creator) {
    DeleteTempLevel();
    tempLevel = creator.CreateLevel(*this, true, true);
}

void LevelData::CreateTempLevel(RuntimeLevelCreator& creator, int index) {
    DeleteTempLevel();
    LevelManager* level = creator.CreateLevel(*this, false, false);
    // Moving in world space keeps the row straight whatever the level's own rotation: index 3
    // lands 75 units along X from where it was built.
    if (level)
        level->transform->Translate(glm::vec3(kPreviewSpacing * static_cast<float>(index), 0.0f, 0.0f),
                                    Engine::Space::World);
    tempLevel = level;
}

void LevelData::DeleteTempLevel() {
    // The whole object is destroyed, not just the component. An empty reference yields null and is
    // skipped.
    if (LevelManager* level = tempLevel.Get()) level->GetWorld().Destroy(level->gameObject);
    tempLevel.Reset();
}

}  // namespace Game
