/*
 * Looks up the running game's shared controllers along one chain: game manager, gameplay
 * controller, then the camera or level controller. Level and Runner put a caller's own choice
 * ahead of that chain.
 */
#include "runner/finish/PointsFinishContext.h"

#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "runner/levels/CameraController.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelData.h"

namespace Game::PointsFinish {

GameplayController* Gameplay() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController.Get() : nullptr;
}

CameraController* Cameras() {
    GameplayController* gameplay = Gameplay();
    // The cast gives null both for an empty reference and for a controller of another type, so
    // callers have one case to check.
    return gameplay ? dynamic_cast<CameraController*>(gameplay->cameraController.Get()) : nullptr;
}

LevelController* Levels() {
    GameplayController* gameplay = Gameplay();
    return gameplay ? dynamic_cast<LevelController*>(gameplay->levelController.Get()) : nullptr;
}

std::shared_ptr<const LevelData> Level(const std::shared_ptr<const LevelData>& preferred) {
    if (preferred) return preferred;
    // The result can still be null here, when the level controller has no active data.
    if (LevelController* levels = Levels()) return levels->activeLevelData;
    return nullptr;
}

Engine::GameObject* Runner(const Engine::Ref<Engine::GameObject>& preferred) {
    if (preferred) return preferred.Get();
    if (LevelController* levels = Levels())
        if (PlayerControllerBase* player = levels->playerController.Get()) return player->gameObject;
    return nullptr;
}

}  // namespace Game::PointsFinish
