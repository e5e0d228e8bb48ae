/*
 * Forwards the language switches to the World's localization service and, from Awake to OnDestroy,
 * lends that service to the static hook PlayerPrefKeys::localize.
 */
#include "game/LocalizationComponent.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "game/PlayerPrefKeys.h"

MM_REFLECT(Game::LocalizationComponent, "LocalizationComponent") {
    type.Base<Game::LocalizationBase>();
}

namespace Game {

void LocalizationComponent::SetLanguageDetection(bool detect) {
    GetWorld().Get<Engine::Localization>().SetLanguageDetection(detect);
}

void LocalizationComponent::SetCurrentLanguage(std::string_view language) {
    GetWorld().Get<Engine::Localization>().SetCurrentLanguage(language);
}

void LocalizationComponent::Awake() {
    Engine::World* world = &GetWorld();
    world->Get<Engine::Localization>();
    // Captures the world and not this component, so the hook uses none of its members.
    PlayerPrefKeys::localize = [world](std::string_view term) {
        return world->Get<Engine::Localization>().Translate(term);
    };
}

void LocalizationComponent::OnDestroy() {
    // The hook holds a bare world pointer and is static, so left set it could outlive the world
    // and be called through a dangling pointer.
    PlayerPrefKeys::localize = {};
}

}  // namespace Game
