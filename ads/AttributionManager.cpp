/*
 * Passes the game's attribution data on to the engine's attribution service. StartMMP builds the
 * configuration from the fields as they stand at that moment, so the token and environment must be
 * set before it is called. The push token takes a separate path: the ready event triggers the
 * request, and the reply is posted to the world before it reaches the service.
 */
#include "ads/AttributionManager.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "game/RemoteConfig.h"

namespace TavlinSDK {

MM_REFLECT(AttributionManager, "AttributionManager") {
    type.Base<Engine::Component>()
        .Field("environment", &AttributionManager::environment)
        .Field("appToken", &AttributionManager::appToken);
}

void AttributionManager::Awake() {
    RemoteConfig::OnConfigServiceReady.Subscribe(this, &AttributionManager::OnConfigServiceReady);
}

void AttributionManager::OnDestroy() {
    RemoteConfig::OnConfigServiceReady.Unsubscribe(this, &AttributionManager::OnConfigServiceReady);
}

void AttributionManager::StartMMP() {
    if (appToken.empty())
        Engine::Log::Error("AttributionManager: no app token; the attribution service starts without one");
    Engine::AttributionConfig config;
    config.appToken = appToken;
    config.environment = environment;
    config.sendInBackground = true;
    GetWorld().Get<Engine::Attribution>().Start(config);
}

void AttributionManager::SendCustomEventValue(std::string_view eventString, int value) {
    GetWorld().Get<Engine::Attribution>().TrackEvent(eventString, {{"value", std::to_string(value)}});
}

void AttributionManager::OnConfigServiceReady() {
    if (!requestPushToken) return;
    // The reply may come after this component is destroyed, so the callback captures a handle and
    // the world instead of `this`. The handle is resolved inside the posted task, just before the
    // token is used.
    Engine::World* world = &GetWorld();
    const Engine::Handle self = GetHandle();
    requestPushToken([world, self](std::string token) {
        // The token may arrive on another thread: hand it over on the main thread, and only while this
        // manager (and so its World) still exists.
        world->Post([world, self, token = std::move(token)] {
            if (!Engine::Object::Resolve(self)) return;
            world->Get<Engine::Attribution>().SetPushToken(token);
        });
    });
}

}  // namespace TavlinSDK
