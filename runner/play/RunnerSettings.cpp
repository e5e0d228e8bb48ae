/*
 * Builds the runner's settings from a data asset laid over the defaults in the class, so the
 * caller receives a usable object even when no world is running. The registered names are the
 * names the fields have for reflection.
 */
#include "runner/play/RunnerSettings.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(Game::RunnerSettings, "RunnerSettings") {
    using C = Game::RunnerSettings;
    type.Field("fireSpeedGatePow", &C::fireSpeedGatePow)
        .Field("fireSpeedMultiplier", &C::fireSpeedMultiplier)
        .Field("rangeGatePow", &C::rangeGatePow)
        .Field("rangeGateMultiplier", &C::rangeGateMultiplier)
        .Field("powerGateMultiplier", &C::powerGateMultiplier);
}

namespace Game {

std::shared_ptr<RunnerSettings> RunnerSettings::Load(std::string_view resourcePath) {
    auto settings = std::make_shared<RunnerSettings>();
    Engine::World* world = Engine::World::Current();
    if (!world) return settings;
    // A missing or malformed file, and each bad field, is logged by the loader; the rest is read.
    world->Get<Engine::Assets>().LoadData(resourcePath, *settings);
    // The multiplier is used as a divisor, so a zero from the asset is replaced by 10, the class
    // default.
    if (settings->fireSpeedMultiplier == 0.0f) {
        Engine::Log::Error(resourcePath, ": fireSpeedMultiplier must not be 0; 10 is used");
        settings->fireSpeedMultiplier = 10.0f;
    }
    return settings;
}

}  // namespace Game
