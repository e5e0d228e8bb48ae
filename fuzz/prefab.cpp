// Fuzzes prefab documents: each input is parsed the way asset files are (comments allowed) and
// instantiated under an active parent, so components wake with the fields the input gives; the instance
// then lives one frame, is captured back into a document, rebuilt from that capture, copied, and
// destroyed. Nested prefab paths in the input load from the shipped assets.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Fixture {
    Engine::World world;
    Engine::GameObject* stage = nullptr;

    Fixture() { stage = world.CreateGameObject("FuzzStage", world.MainScene()); }

    void Run(std::string_view text) {
        std::string error;
        const auto document = Engine::Assets::ParseJson(text, "fuzz.json", &error);
        if (!document) return;
        // A handle: the instance may destroy or move itself while it runs.
        const Engine::Ref<Engine::GameObject> root =
            Engine::Instantiate(world, *document, "fuzz.json", {.parent = stage->transform});
        world.Step(1.0f / 60.0f);
        if (root && root->transform->Parent() == stage->transform) {
            const nlohmann::json captured = Engine::CapturePrefab(*root);
            Engine::Instantiate(world, captured, "fuzz-captured.json", {.parent = stage->transform});
            Engine::Instantiate(*root, {.parent = stage->transform});
            world.Step(1.0f / 60.0f);
        }
        while (!stage->transform->Children().empty())
            world.DestroyImmediate(stage->transform->Children().back().get());
        world.Step(1.0f / 60.0f);
        world.Get<Engine::Assets>().UnloadUnusedAssets();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* fixture = [] {
        Fuzz::QuietLog();
        return new Fixture();
    }();
    fixture->Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
