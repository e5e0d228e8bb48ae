/*
 * Fills a settings object from a JSON asset, starting from the defaults in the class. Load returns
 * an object on every path, so callers need no null check: with no world, no document or a root
 * that is not an object, it returns the defaults untouched. Otherwise each field is read on its
 * own, and one bad entry does not affect the others.
 */
#include "runner/play/RunnerSettings.h"

#include <nlohmann/json.hpp>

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
    auto doc = world->Get<Engine::Assets>().LoadJson(resourcePath);
    if (!doc) return settings;  // logged by the loader
    if (!doc->is_object()) {
        Engine::Log::Error(resourcePath, ": the runner settings must be an object; defaults are used");
        return settings;
    }
    auto read = [&](const char* key, float& field) {
        auto it = doc->find(key);
        // An absent key is allowed and silently keeps the default; only a value of the wrong type
        // is logged.
        if (it == doc->end()) return;
        if (it->is_number())
            field = it->get<float>();
        else
            Engine::Log::Error(resourcePath, ": '", key, "' must be a number; ", field, " is kept");
    };
    read("fireSpeedGatePow", settings->fireSpeedGatePow);
    read("fireSpeedMultiplier", settings->fireSpeedMultiplier);
    read("rangeGatePow", settings->rangeGatePow);
    read("rangeGateMultiplier", settings->rangeGateMultiplier);
    read("powerGateMultiplier", settings->powerGateMultiplier);
    // This value is used as a divisor, so a zero from the file is replaced here, after the reads.
    if (settings->fireSpeedMultiplier == 0.0f) {
        Engine::Log::Error(resourcePath, ": fireSpeedMultiplier must not be 0; 10 is used");
        settings->fireSpeedMultiplier = 10.0f;
    }
    return settings;
}

}  // namespace Game
