/*
 * Checks the vibration setting on each call and drops the request silently when no World is
 * current.
 */
#include "ui/audio/HapticManager.h"

#include "engine/core/World.h"
#include "game/GameManager.h"

namespace UI {

void HapticManager::Haptic(Engine::HapticType type) {
    if (!Game::GameManager::IsVibrationEnabled()) return;
    if (Engine::World* world = Engine::World::Current()) world->Get<Engine::Haptics>().Play(type);
}

}  // namespace UI
