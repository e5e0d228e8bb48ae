// Cost of spline queries the runner makes every frame, of rebuilding a turned road piece, and of
// generating the road mesh of a 60 m piece.

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMeshBuilder.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/WorldSpline.h"

namespace {

// A 60 m road piece: a gentle S-bend laid out by eight points.
std::vector<glm::vec3> RoadPoints() {
    return {{0, 0, 0}, {0, 0, 8}, {2, 0, 16}, {6, 0, 24}, {8, 0, 32}, {6, 0, 40}, {2, 0, 48}, {0, 0, 58}};
}

// A road tile 1 m long: a 6 m wide top in 8 strips with two kerbs, as a designer's road mesh would be.
Engine::MeshData RoadTile() {
    Engine::MeshData tile;
    const float xs[] = {-3.3f, -3.3f, -3, -2.25f, -1.5f, -0.75f, 0, 0.75f, 1.5f, 2.25f, 3, 3.3f, 3.3f};
    const float ys[] = {0, 0.2f, 0.2f, 0, 0, 0, 0, 0, 0, 0, 0.2f, 0.2f, 0};
    const int columns = 13;
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < columns; ++c) {
            tile.positions.emplace_back(xs[c], ys[c], static_cast<float>(row));
            tile.uvs.emplace_back(c / float(columns - 1), static_cast<float>(row));
        }
    for (int c = 0; c + 1 < columns; ++c) {
        const uint32_t a = c, b = c + 1, a1 = c + columns, b1 = c + 1 + columns;
        tile.indices.insert(tile.indices.end(), {a, a1, b1, a, b1, b});
    }
    return tile;
}

void BM_SplineEvaluate(benchmark::State& state) {
    const Engine::SplinePath path(RoadPoints());
    double p = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.Evaluate(p));
        p += 0.000731;
        if (p > 1.0) p -= 1.0;
    }
}
BENCHMARK(BM_SplineEvaluate);

void BM_SplineEvaluatePosition(benchmark::State& state) {
    const Engine::SplinePath path(RoadPoints());
    double p = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.EvaluatePosition(p));
        p += 0.000731;
        if (p > 1.0) p -= 1.0;
    }
}
BENCHMARK(BM_SplineEvaluatePosition);

// One runner frame: travel the frame's step from the segment start, then sample position and rotation.
void BM_SplineTravelAndSample(benchmark::State& state) {
    const Engine::SplinePath path(RoadPoints());
    double travelled = 0.0;
    for (auto _ : state) {
        travelled += 6.0 / 60.0;
        if (travelled > path.Length()) travelled = 0.0;
        const double percent = path.Travel(0.0, travelled);
        const Engine::SplineSample s = path.Evaluate(percent);
        benchmark::DoNotOptimize(s.Rotation());
    }
}
BENCHMARK(BM_SplineTravelAndSample);

// The same frame through the component, which first checks its fields and transform for changes.
void BM_SplineComputerTravelAndSample(benchmark::State& state) {
    Engine::World world;
    Engine::GameObject* piece = world.CreateGameObject("Piece");
    piece->transform->SetPosition({0, 0, 120});
    piece->transform->SetEulerAngles({0, 30, 0});
    auto* computer = piece->AddComponent<Engine::SplineComputer>();
    computer->SetPoints(RoadPoints());
    double travelled = 0.0;
    for (auto _ : state) {
        travelled += 6.0 / 60.0;
        if (travelled > computer->CalculateLength()) travelled = 0.0;
        const double percent = computer->Travel(0.0, travelled);
        benchmark::DoNotOptimize(computer->EvaluateRotation(percent));
        benchmark::DoNotOptimize(computer->EvaluatePosition(percent));
    }
}
BENCHMARK(BM_SplineComputerTravelAndSample);

void BM_SplineProject(benchmark::State& state) {
    const Engine::SplinePath path(RoadPoints());
    float z = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.Project({1.5f, 0.5f, z}));
        z += 0.37f;
        if (z > 58.0f) z = 0.0f;
    }
}
BENCHMARK(BM_SplineProject);

// Turning a placed piece and rebuilding its world samples, at the given samples per segment.
void BM_SplineRebuildAfterTurn(benchmark::State& state) {
    Engine::SplinePath local(RoadPoints());
    local.SetSamplesPerSegment(static_cast<int>(state.range(0)));
    Engine::WorldSpline spline(local);
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        spline.Rebuild(glm::rotate(glm::translate(glm::mat4(1.0f), {3, 0, 60}), glm::radians(angle),
                                   glm::vec3(0, 1, 0)));
        benchmark::DoNotOptimize(spline.World().Length());
    }
}
BENCHMARK(BM_SplineRebuildAfterTurn)->Arg(4)->Arg(16)->Arg(64);

// A flat 6 m road strip swept over the 60 m piece, rows every `range(0)` centimetres.
void BM_SweptRoadMesh60m(benchmark::State& state) {
    const Engine::SplinePath path(RoadPoints());
    Engine::SweepSettings settings;
    settings.segmentLength = static_cast<float>(state.range(0)) / 100.0f;
    const std::vector<glm::vec2> profile = {{-3.3f, 0}, {-3.3f, 0.2f}, {-3, 0.2f},   {-3, 0},
                                            {3, 0},     {3, 0.2f},     {3.3f, 0.2f}, {3.3f, 0}};
    size_t vertices = 0;
    for (auto _ : state) {
        Engine::MeshData mesh = Engine::BuildSweptMesh(path, profile, settings);
        vertices = mesh.positions.size();
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_SweptRoadMesh60m)->Arg(100)->Arg(25);

// The road tile repeated and bent along the 60 m piece (what the road mesh generator does).
void BM_BentRoadMesh60m(benchmark::State& state) {
    const Engine::SplinePath path(RoadPoints());
    const Engine::MeshData tile = RoadTile();
    const Engine::MeshData* sources[] = {&tile};
    size_t vertices = 0;
    for (auto _ : state) {
        Engine::MeshData mesh = Engine::BuildBentMesh(path, sources);
        vertices = mesh.positions.size();
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BentRoadMesh60m);

}  // namespace

BENCHMARK_MAIN();
