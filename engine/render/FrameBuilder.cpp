/*
 * Fills a RenderFrame from the live scene graph and keeps an ordered list of layers that run on
 * the finished frame. Build walks the active objects once, letting renderables add their items
 * while it picks one camera and one light, then applies the render settings, the camera's
 * overrides and the light. The layers come last, so they see the complete frame. BuildWarmUp
 * separately gathers the materials, fog and sky for a warm-up set.
 */
#include "engine/render/FrameBuilder.h"

#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"

namespace Engine {
namespace {

// Carries what one traversal finds. An inactive object ends its whole branch, and disabled
// components are passed over.
struct Walk {
    RenderFrame& frame;
    Camera* tagged = nullptr;
    Camera* deepest = nullptr;
    Light* light = nullptr;
    bool otherLightType = false;

    void Visit(const GameObject& go) {
        if (!go.ActiveInHierarchy()) return;
        for (const auto& component : go.Components()) {
            Component* c = component.get();
            if (!c->Enabled()) continue;
            if (auto* r = dynamic_cast<Renderable*>(c)) {
                r->Collect(frame);
            } else if (auto* camera = dynamic_cast<Camera*>(c)) {
                // The first tagged camera in scene order wins, whereas depth is compared for every
                // camera, so an untagged scene still has a choice. Equal depths keep the earlier
                // one.
                if (!tagged && go.CompareTag("MainCamera")) tagged = camera;
                if (!deepest || camera->depth > deepest->depth) deepest = camera;
            } else if (auto* l = dynamic_cast<Light*>(c)) {
                if (l->type != LightType::Directional)
                    otherLightType = true;
                else if (!light || l->intensity > light->intensity)
                    light = l;
            }
        }
        for (const auto& child : go.transform->Children())
            Visit(*child);
    }
};

}  // namespace

void FrameBuilder::Build(RenderFrame& frame, glm::ivec2 pixelSize) {
    // What was switched on during the last frame is drawn set up (a road built, a tab bar laid out).
    _world.StartPending();
    frame.ClearItems();
    Walk walk{frame};
    for (const auto& scene : _world.Scenes())
        for (const auto& root : scene->Roots())
            walk.Visit(*root);
    if (walk.otherLightType && !_reportedLightType) {
        _reportedLightType = true;
        Log::Warning("FrameBuilder: only directional lights are drawn; point and spot lights are ignored");
    }

    // Settings go in first because the camera below may replace the sky with a solid colour.
    const RenderSettings& settings = _world.Get<RenderSettings>();
    frame.ambient = settings.ambientLight;
    frame.fog = settings.Fog();
    frame.sky = settings.skybox;

    Camera* camera = walk.tagged ? walk.tagged : walk.deepest;
    frame.hasCamera = camera != nullptr;
    if (camera) {
        // An empty target keeps the camera's previous size, which avoids a zero height in its
        // aspect ratio.
        if (pixelSize.x > 0 && pixelSize.y > 0) camera->SetPixelSize(pixelSize);
        frame.camera = camera->ToView();
        // A camera brain on the main camera owns the lens as well as the pose it already wrote.
        if (auto* brain = camera->GetComponent<CameraBrain>(); brain && brain->HasOutput()) {
            const CameraState& lens = brain->CurrentState();
            frame.camera.fieldOfView = lens.fieldOfView;
            frame.camera.nearClip = lens.nearClipPlane;
            frame.camera.farClip = lens.farClipPlane;
        }
        if (camera->clearFlags == CameraClearFlags::SolidColor) {
            frame.sky.gradient = false;
            frame.sky.solidColor = glm::vec3(camera->backgroundColor);
        }
    } else {
        frame.sky.gradient = false;
        frame.sky.solidColor = glm::vec3(0.0f);
    }

    if (walk.light) {
        frame.light = walk.light->ToView();
    } else {
        frame.light = DirectionalLightView{};
        frame.light.enabled = false;
    }
    frame.light.shadowResolution = settings.ShadowResolution();
    // Scaling in place does not build up over frames, since frame.light has just been assigned
    // afresh.
    frame.light.shadowDistance *= settings.ShadowDistanceScale();

    // A copy, so a layer may add or remove layers while running.
    const std::vector<Entry> layers = _layers;
    for (const Entry& entry : layers)
        entry.layer(frame, pixelSize);
}

void FrameBuilder::BuildWarmUp(WarmUpSet& set) const {
    set = WarmUpSet{};
    set.materials = _world.Get<MaterialLibrary>().Materials();
    for (const Renderer* renderer : _world.FindObjectsOfType<Renderer>(true))
        for (const auto& material : renderer->SharedMaterials())
            if (material) set.materials.push_back(material);
    // Sorting brings equal entries together, which unique needs to drop materials listed by both
    // the library and renderers or shared between renderers.
    std::sort(set.materials.begin(), set.materials.end());
    set.materials.erase(std::unique(set.materials.begin(), set.materials.end()), set.materials.end());
    const RenderSettings& settings = _world.Get<RenderSettings>();
    set.fog = settings.Fog();
    set.sky = settings.skybox;
}

int FrameBuilder::AddLayer(Layer layer, int order) {
    const int id = _nextId++;
    // Inserts after layers of equal order, so these run in the order they were added: with orders
    // 0, 10 and 20, a new 10 goes between 10 and 20.
    auto at = std::upper_bound(_layers.begin(), _layers.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    _layers.insert(at, Entry{id, order, std::move(layer)});
    return id;
}

void FrameBuilder::RemoveLayer(int id) {
    // An unknown id removes nothing; ids count upwards, so a removed one is not handed out again.
    std::erase_if(_layers, [id](const Entry& e) { return e.id == id; });
}

}  // namespace Engine
