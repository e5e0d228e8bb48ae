// Fuzzes the level layout text: builds a level from arbitrary layout text on a World holding the shipped
// level objects and stage table, the way the game builds its catalogue levels, wakes it under an active
// parent for one frame and destroys it.
//
// Input: the layout text (LevelData::stageIDs) as raw bytes. An odd-length input is built a second time
// without finish and with turns straightened, the preview tools' way.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/World.h"
#include "fuzz/FuzzSupport.h"
#include "runner/levels/LevelData.h"
#include "runner/levels/LevelManager.h"
#include "runner/levels/LevelObjects.h"
#include "runner/levels/RuntimeLevelCreator.h"
#include "runner/levels/StageMarkers.h"

namespace {

struct Fixture {
    Engine::World world;
    Engine::GameObject* stage = nullptr;  // active: built levels wake here
    Game::RuntimeLevelCreator* creator = nullptr;

    Fixture() {
        // The level objects sit under an inactive holder so the level controller does not start playing.
        Engine::GameObject* holder = world.CreateGameObject("FuzzLevelObjects", world.MainScene());
        holder->SetActive(false);
        Engine::GameObject* system =
            Engine::Instantiate(world, Runner::kLevelSystemPath, {.parent = holder->transform});
        creator = system ? system->GetComponentInChildren<Game::RuntimeLevelCreator>(true) : nullptr;
        if (!creator) std::abort();  // the shipped content is broken: nothing to fuzz
        Runner::DefineStageMaterials(world);
        creator->InitializeStages();
        stage = world.CreateGameObject("FuzzStage", world.MainScene());
    }

    void Build(const std::string& layout, bool createFinish, bool createTurn) {
        Game::LevelData data;
        data.levelID = 1;
        data.stageIDs = layout;
        Game::LevelManager* level = creator->CreateLevel(data, createFinish, createTurn);
        if (!level) return;
        level->transform->SetParent(stage->transform, true);
        world.Step(1.0f / 60.0f);
        // Whatever the level left under the stage goes, however its objects rearranged themselves.
        while (!stage->transform->Children().empty())
            world.DestroyImmediate(stage->transform->Children().back().get());
        world.Step(1.0f / 60.0f);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* fixture = [] {
        Fuzz::QuietLog();
        return new Fixture();
    }();
    const std::string layout(reinterpret_cast<const char*>(data), size);
    fixture->Build(layout, true, true);
    if (size % 2 == 1) fixture->Build(layout, false, false);
    return 0;
}
