// Fuzzes the stage table document ("StagesInfo"): each input replaces the table in a private copy of the
// shipped assets, the builder reads it, and a level naming every id of the table (and the random code) is
// built, woken for one frame and destroyed. Template names come from the input, so lookups of odd, missing
// and escaping paths ("../x", "/etc") under "Stages/" are exercised too.

#include <cstddef>
#include <cstdint>
#include <fstream>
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

// Entries of one built level; the table may be long, the level need not be.
constexpr int kMaxEntries = 12;

struct Fixture {
    Engine::World world;
    std::filesystem::path table;
    Engine::GameObject* stage = nullptr;
    Game::RuntimeLevelCreator* creator = nullptr;

    Fixture() {
        const std::filesystem::path root = Fuzz::CopyOfShippedAssets();
        table = root / "StagesInfo.json";
        world.Get<Engine::Assets>().SetRoot(root);
        Engine::GameObject* holder = world.CreateGameObject("FuzzLevelObjects", world.MainScene());
        holder->SetActive(false);
        Engine::GameObject* system =
            Engine::Instantiate(world, Runner::kLevelSystemPath, {.parent = holder->transform});
        creator = system ? system->GetComponentInChildren<Game::RuntimeLevelCreator>(true) : nullptr;
        if (!creator) std::abort();
        Runner::DefineStageMaterials(world);
        stage = world.CreateGameObject("FuzzStage", world.MainScene());
    }

    void Run(const uint8_t* data, size_t size) {
        {
            std::ofstream out(table, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        world.Get<Engine::Assets>().UnloadUnusedAssets();
        creator->InitializeStages();

        Game::LevelData level;
        level.levelID = 1;
        level.stageIDs = "R";
        int entries = 0;
        for (const auto& [id, name] : creator->StageIdTable()) {
            if (++entries > kMaxEntries) break;
            level.stageIDs += "," + id;
        }
        if (Game::LevelManager* built = creator->CreateLevel(level, true, true))
            built->transform->SetParent(stage->transform, true);
        world.Step(1.0f / 60.0f);
        while (!stage->transform->Children().empty())
            world.DestroyImmediate(stage->transform->Children().back().get());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* fixture = [] {
        Fuzz::QuietLog();
        return new Fixture();
    }();
    fixture->Run(data, size);
    return 0;
}
