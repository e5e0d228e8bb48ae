/*
 * Registers the level root's serialised fields and holds shared references to the stage templates,
 * one per distinct template.
 */
#include "runner/levels/LevelManager.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Game::LevelManager, "LevelManager") {
    type.Base<Engine::Component>()
        .Field("splineList", &Game::LevelManager::splineList)
        .Field("finishController", &Game::LevelManager::finishController);
}

namespace Game {

void LevelManager::KeepTemplate(std::shared_ptr<const Engine::Prefab> stageTemplate) {
    if (!stageTemplate) return;
    // Compares pointers: ten pieces made from one template leave a single entry.
    if (std::find(_templates.begin(), _templates.end(), stageTemplate) == _templates.end())
        _templates.push_back(std::move(stageTemplate));
}

}  // namespace Game
