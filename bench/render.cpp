// Frame cost of the renderer: a busy runner-like frame (about 300 draw items, world text, particles and a
// UI layer) drawn offscreen at the default portrait size, and the headless extraction of a World of the
// same size into a RenderFrame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <glm/ext/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Particles.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace {

using namespace Engine;

// Owner of what the frame points at: draw items receive raw pointers taken from `materials`, so
// those must live as long as `frame` is rendered.
struct Scene {
    std::vector<std::shared_ptr<const MeshData>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<ParticleSimulation> particles;
    RenderFrame frame;
};

// A road of 40 pieces with gates, obstacles, notes and customers: 300 draw items in all.
void BuildScene(Scene& s, LightShadows shadows) {
    const PrimitiveType types[] = {PrimitiveType::Cube,     PrimitiveType::Sphere, PrimitiveType::Capsule,
                                   PrimitiveType::Cylinder, PrimitiveType::Cone,   PrimitiveType::Torus};
    // Meshes keep the order of `types`, which puts the cube at index 0, where the road slabs below
    // look for it.
    for (PrimitiveType t : types)
        s.meshes.push_back(Primitives::Shared(t, t == PrimitiveType::Cube));
    auto road = std::make_shared<Material>("Road", glm::vec4(0.35f, 0.35f, 0.4f, 1));
    road->mainTexture = Texture::Stripes({glm::vec4(1), glm::vec4(0.8f, 0.8f, 0.8f, 1)}, 8);
    // The road takes index 0, so the twelve coloured materials that follow sit at 1 to 12.
    s.materials.push_back(road);
    for (int i = 0; i < 12; ++i) {
        auto m = std::make_shared<Material>("M", glm::vec4(0.3f + 0.05f * i, 0.8f - 0.05f * i, 0.4f, 1));
        m->specular = i % 3 == 0 ? 0.5f : 0.0f;
        // The last three of the twelve are half transparent. No road slab falls on them, so 75 of
        // the 300 items are drawn blended.
        if (i >= 9) {
            m->blend = BlendMode::Transparent;
            m->color.a = 0.5f;
        }
        s.materials.push_back(m);
    }
    RenderFrame& f = s.frame;
    f.camera.LookAt({0, 6, -8}, {0, 0, 8});
    f.camera.farClip = 150;
    f.light.shadows = shadows;
    f.light.shadowResolution = 1536;
    f.fog.enabled = true;
    f.fog.start = 40;
    f.fog.end = 140;
    for (int i = 0; i < 300; ++i) {
        // Integer division groups the items by eight, one group every 3 units along z: item 299
        // lands in piece 37 at z = 111, inside the far plane of 150.
        const int piece = i / 8;
        const float z = piece * 3.0f;
        DrawItem item;
        // The first item of each group is the road slab. Its z scale of 3 equals the spacing
        // between pieces.
        if (i % 8 == 0) {
            item.mesh = s.meshes[0];
            item.material = road.get();
            item.model = glm::scale(glm::translate(glm::mat4(1), {0, -0.25f, z}), {6, 0.5f, 3});
        } else {
            // The remainder is 1 to 7 here, which spreads the props from x = -1.8 to 2.4.
            const float x = -2.5f + static_cast<float>(i % 8) * 0.7f;
            item.mesh = s.meshes[static_cast<size_t>(i) % s.meshes.size()];
            // The 1 skips the road material, and 12 must match the number of materials made above.
            // Item 9, for example, takes index 10, the first transparent one.
            item.material = s.materials[1 + static_cast<size_t>(i) % 12].get();
            item.model = glm::scale(glm::translate(glm::mat4(1), {x, 0.5f, z}), glm::vec3(0.5f));
        }
        f.draws.push_back(item);
    }
    for (int i = 0; i < 20; ++i) {
        WorldText t;
        // Each of the twenty strings is different, from $100 to $575.
        t.text = "$" + std::to_string(100 + i * 25);
        t.fontSize = 0.6f;
        t.billboard = true;
        t.model = glm::translate(glm::mat4(1), {i % 2 ? 1.5f : -1.5f, 2.0f, i * 6.0f});
        t.outlineWidth = i % 4 == 0 ? 0.08f : 0.0f;
        f.texts.push_back(t);
    }
    for (int i = 0; i < 3; ++i) {
        ParticleSettings p;
        p.rateOverTime = 200;
        p.startLifetime = {1.0f, 1.5f};
        p.gravityModifier = 0.3f;
        p.colorOverLife.keys = {{0, {1, 0.9f, 0.3f, 1}}, {1, {1, 0.3f, 0.1f, 0}}};
        s.particles.emplace_back(p, 11 + i);
        s.particles.back().Play();
        // 90 steps of 1/60 s make 1.5 s, the upper end of `startLifetime`, so the effect is well
        // filled before it goes into the frame. The simulations are not updated again during the
        // benchmark.
        for (int k = 0; k < 90; ++k)
            s.particles.back().Update(1.0f / 60.0f,
                                      glm::translate(glm::mat4(1), {-2.0f + 2.0f * i, 0.5f, 6.0f}));
        f.particles.emplace_back();
        s.particles.back().AppendTo(f.particles.back());
    }
    for (int i = 0; i < 30; ++i) {
        UiItem item;
        // Five columns by six rows; `i / 5` has to stay an integer division to give the row.
        item.rect = {10.0f + (i % 5) * 100.0f, 20.0f + (i / 5) * 60.0f, 90, 50};
        item.color = {0.1f, 0.1f, 0.1f, 0.7f};
        f.ui.push_back(item);
        // Every third panel gets a label that copies its rectangle and follows it in the list,
        // making 40 UI items in all.
        if (i % 3 == 0) {
            UiItem label = item;
            label.kind = UiItemKind::Text;
            label.text = "Level " + std::to_string(i);
            label.fontSize = 22;
            label.color = glm::vec4(1);
            f.ui.push_back(label);
        }
    }
}

// The device is created from the window, so the window is declared first and would be destroyed
// last.
struct Device {
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderDevice> device;
};

// Created on the first call and then shared by all later runs. A failure is remembered too:
// without a window or device every call returns null. The object is never deleted.
Device* SharedDevice() {
    static Device* d = [] {
        auto* out = new Device;
        WindowSettings settings;
        settings.hidden = true;
        // With vsync on, the display's refresh rate could cap the measured frame time.
        settings.vsync = false;
        out->window = Window::Create(settings);
        if (out->window) out->device = RenderDevice::Create(*out->window);
        return out;
    }();
    return d->device ? d : nullptr;
}

void BM_RenderBusyFrame(benchmark::State& state) {
    Device* d = SharedDevice();
    if (!d) {
        state.SkipWithError("no offscreen OpenGL device");
        return;
    }
    Scene scene;
    BuildScene(scene, static_cast<LightShadows>(state.range(0)));
    d->device->Render(scene.frame);  // first frame uploads meshes, textures and texts
    d->device->Finish();
    for (auto _ : state) {
        // The scene never changes between iterations, so every timed frame draws the same content.
        d->device->Render(scene.frame);
        d->device->Finish();
    }
    const RenderStats& stats = d->device->Stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["particles"] = stats.particles;
    // Taken after the timed loop, so it does not affect the result. All three shadow cases use the
    // same path.
    if (const char* path = std::getenv("MM_BENCH_SCREENSHOT")) d->device->Screenshot(path);
}
BENCHMARK(BM_RenderBusyFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("shadows")->Unit(benchmark::kMillisecond);

// Headless: walking a World of 300 renderers, 20 texts and 3 particle systems into a frame.
void BM_BuildFrameFromWorld(benchmark::State& state) {
    World world;
    GameObject* cam = world.CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    world.CreateGameObject("Sun")->AddComponent<Light>();
    auto material = std::make_shared<Material>("M");
    for (int i = 0; i < 300; ++i) {
        GameObject* go = world.CreateGameObject("Item");
        go->transform->SetPosition({static_cast<float>(i % 8), 0, static_cast<float>(i / 8)});
        go->AddComponent<MeshFilter>()->primitive = i % 2 ? "Cube" : "Sphere";
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    for (int i = 0; i < 20; ++i)
        world.CreateGameObject("Text")->AddComponent<TextMesh>()->text = "$100";
    for (int i = 0; i < 3; ++i)
        world.CreateGameObject("Fx")->AddComponent<ParticleSystem>()->settings.rateOverTime = 200;
    // The world is advanced only here, before timing, so each iteration extracts the same state.
    world.Advance(1.0);
    // One frame object is handed to every `Build` call, rather than a new one per iteration.
    RenderFrame frame;
    auto& builder = world.Get<FrameBuilder>();
    for (auto _ : state) {
        builder.Build(frame, {540, 960});
        benchmark::DoNotOptimize(frame.draws.data());
    }
    state.counters["draws"] = static_cast<double>(frame.draws.size());
}
BENCHMARK(BM_BuildFrameFromWorld)->Unit(benchmark::kMicrosecond);

}  // namespace

// This defines the program's `main`, so it has to stay outside the anonymous namespace.
BENCHMARK_MAIN();
