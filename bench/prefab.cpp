// Cost of building a 200-object prefab instance (objects, components, field values, references and
// activation): from a document, from cached files made of nested prefab instances, and as a copy of a
// live object tree; and of parsing the prefab file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

namespace {

/// A road piece part: a few plain fields and two references, as gates and obstacles carry.
struct BenchPart : Engine::Component {
    int value = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec3 offset{0.0f};
    Engine::Ref<BenchPart> next;
    Engine::Ref<Engine::Transform> anchor;
    int awakeValue = 0;
    void Awake() override { awakeValue = value; }
};

}  // namespace

MM_REFLECT(BenchPart, "BenchPart") {
    type.Base<Engine::Component>()
        .Field("value", &BenchPart::value)
        .Field("speed", &BenchPart::speed)
        .Field("label", &BenchPart::label)
        .Field("offset", &BenchPart::offset)
        .Field("next", &BenchPart::next)
        .Field("anchor", &BenchPart::anchor);
}

namespace {

using nlohmann::json;

constexpr int kPieces = 19;  // 19 pieces of 10 objects plus the root and 9 markers: 200 objects
constexpr int kPartsPerPiece = 9;

/// A part whose `next` refers to the following part (by a path from the document's root, so
/// `prefix` is the piece's name when pieces are written inline) and whose `anchor` is the root.
json Part(int i, const std::string& prefix) {
    const json next = i + 1 < kPartsPerPiece ? json(prefix + "Part" + std::to_string(i + 1)) : json(nullptr);
    return {{"name", "Part" + std::to_string(i)},
            {"position", {i * 0.5, 0, 1}},
            {"components",
             {{{"type", "BenchPart"},
               {"fields",
                {{"value", i},
                 {"speed", 1.5},
                 {"label", "part"},
                 {"offset", {0, 1, 0}},
                 {"next", next},
                 {"anchor", ""}}}}}}};
}

/// A piece: a root with nine parts.
json Piece(const std::string& prefix) {
    json children = json::array();
    for (int i = 0; i < kPartsPerPiece; ++i)
        children.push_back(Part(i, prefix));
    return {{"name", "Piece"}, {"children", children}};
}

/// The 200-object level: pieces written inline, or as instances of the file Bench/Piece.
json Level(bool nested) {
    json children = json::array();
    for (int p = 0; p < kPieces; ++p) {
        const std::string name = "Piece" + std::to_string(p);
        json piece = nested ? json{{"prefab", "Bench/Piece"}} : Piece(name + "/");
        piece["name"] = name;
        piece["position"] = {0, 0, p * 20};
        children.push_back(std::move(piece));
    }
    for (int m = 0; m < 9; ++m)
        children.push_back({{"name", "Marker" + std::to_string(m)}});
    return {{"name", "Level"}, {"children", children}};
}

int CountObjects(const Engine::GameObject& go) {
    int n = 1;
    for (const auto& c : go.transform->Children())
        n += CountObjects(*c);
    return n;
}

/// A temporary asset folder holding Bench/Piece.json and Bench/Level.json (nested instances).
struct BenchAssets {
    std::filesystem::path root;
    BenchAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mm-bench-assets-XXXXXX").string();
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "Bench");
        std::ofstream(root / "Bench" / "Piece.json") << Piece("").dump(2);
        std::ofstream(root / "Bench" / "Level.json") << Level(true).dump(2);
    }
    ~BenchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_InstantiateDocument200(benchmark::State& state) {
    Engine::World world;
    const json document = Level(false);
    for (auto _ : state) {
        Engine::GameObject* level = Engine::Instantiate(world, document, "Bench/Level.json");
        state.PauseTiming();
        if (CountObjects(*level) != 200) state.SkipWithError("the level does not hold 200 objects");
        world.DestroyImmediate(level);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_InstantiateDocument200)->Unit(benchmark::kMicrosecond);

void BM_InstantiateNestedFiles200(benchmark::State& state) {
    BenchAssets files;
    Engine::World world;
    world.Get<Engine::Assets>().SetRoot(files.root);
    for (auto _ : state) {
        Engine::GameObject* level = Engine::Instantiate(world, "Bench/Level");
        state.PauseTiming();
        if (!level || CountObjects(*level) != 200) state.SkipWithError("the level does not hold 200 objects");
        world.DestroyImmediate(level);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_InstantiateNestedFiles200)->Unit(benchmark::kMicrosecond);

void BM_CopyLiveTree200(benchmark::State& state) {
    Engine::World world;
    Engine::GameObject* original = Engine::Instantiate(world, Level(false), "Bench/Level.json");
    for (auto _ : state) {
        Engine::GameObject* copy = Engine::Instantiate(*original);
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_CopyLiveTree200)->Unit(benchmark::kMicrosecond);

void BM_ParsePrefab200(benchmark::State& state) {
    const std::string text = Level(false).dump(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::Assets::ParseJson(text, "Bench/Level.json"));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParsePrefab200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
