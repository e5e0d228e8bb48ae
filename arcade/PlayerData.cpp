/*
 * Reads the settings asset over a default-constructed PlayerData, so the caller gets a usable
 * object even when no world is current.
 */
#include "arcade/PlayerData.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(ArcadeIdle::Data::PlayerData, "PlayerData") {
    using T = ArcadeIdle::Data::PlayerData;
    type.Field("playerMoveSpeed", &T::playerMoveSpeed)
        .Field("playerStackCount", &T::playerStackCount)
        .Field("collectableCollectDuration", &T::collectableCollectDuration)
        .Field("collectableMoveCurve", &T::collectableMoveCurve);
}

namespace ArcadeIdle::Data {

std::shared_ptr<PlayerData> PlayerData::Load(std::string_view resourcePath) {
    auto data = std::make_shared<PlayerData>();
    Engine::World* world = Engine::World::Current();
    if (!world) return data;
    world->Get<Engine::Assets>().LoadData(resourcePath, *data);
    // PlayerStack::MoveToLocalPosition overwrites keys 0, 1 and 2 of a copy of this curve, so a
    // curve with two keys is swapped for the default here instead of leaving items to snap into
    // place.
    if (data->collectableMoveCurve.keys.size() < 3) {
        Engine::Log::Error(resourcePath,
                           ": collectableMoveCurve needs at least three keys; the default is used");
        data->collectableMoveCurve = PlayerData{}.collectableMoveCurve;
    }
    return data;
}

}  // namespace ArcadeIdle::Data
