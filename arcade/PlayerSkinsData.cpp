/*
 * Loads the skin list through the current world's assets.
 */
#include "arcade/PlayerSkinsData.h"

#include "engine/assets/Assets.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(ArcadeIdle::Data::PlayerSkinData, "PlayerSkinData") {
    using T = ArcadeIdle::Data::PlayerSkinData;
    type.Field("name", &T::name)
        .Field("model", &T::model)
        .Field("extraStackSize", &T::extraStackSize)
        .Field("moveSpeedMultiplier", &T::moveSpeedMultiplier);
}

namespace ArcadeIdle::Data {

std::shared_ptr<PlayerSkinsData> PlayerSkinsData::Load(std::string_view resourcePath) {
    auto skins = std::make_shared<PlayerSkinsData>();
    // With no current world the catalogue comes back empty but not null;
    // PlayerSkinController::ChangePlayerSkin logs that case and leaves the player's skin as it is.
    if (Engine::World* world = Engine::World::Current())
        skins->data = world->Get<Engine::Assets>().LoadDataList<PlayerSkinData>(resourcePath, "data");
    return skins;
}

}  // namespace ArcadeIdle::Data
