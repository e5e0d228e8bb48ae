/*
 * Answers per skin whether it is owned and how many rewarded ads count toward it, and loads the
 * skin list through the reflected fields. Both answers are read from the player prefs on each
 * call, keyed by displayName, so copies of a skin record stay current, and renaming a skin
 * detaches its stored progress.
 */
#include "meta/skins/PlayerSkinsData.h"

#include "engine/assets/Assets.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "game/PlayerPrefKeys.h"

MM_REFLECT(ArcadeIdle::Data::PlayerSkinData, "PlayerSkinData") {
    using T = ArcadeIdle::Data::PlayerSkinData;
    type.Field("displayName", &T::displayName)
        .Field("extraStackSize", &T::extraStackSize)
        .Field("moveSpeedMultiplier", &T::moveSpeedMultiplier)
        .Field("price", &T::price)
        .Field("rewardedPrice", &T::rewardedPrice)
        .Field("sprite", &T::sprite)
        .Field("model", &T::model);
}

namespace ArcadeIdle::Data {

bool PlayerSkinData::IsUnlocked() const {
    return Game::PlayerPrefKeys::GetSkinUnlocked(displayName);
}

int PlayerSkinData::RewardedWatched() const {
    return Game::PlayerPrefKeys::GetSkinRewardedCount(displayName);
}

std::shared_ptr<PlayerSkinsData> PlayerSkinsData::Load(std::string_view resourcePath) {
    auto skins = std::make_shared<PlayerSkinsData>();
    // Without a current world the catalogue comes back empty, not null, so callers can loop over
    // data unchecked.
    if (Engine::World* world = Engine::World::Current())
        skins->data = world->Get<Engine::Assets>().LoadDataList<PlayerSkinData>(resourcePath, "data");
    return skins;
}

}  // namespace ArcadeIdle::Data
