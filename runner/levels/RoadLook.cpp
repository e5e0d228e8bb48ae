/*
 * Sets the world's sky, ambient light and linear fog, then makes sure a water plane with a
 * drifting texture lies under the road. The settings are overwritten on each call, while the
 * water's material and object are each looked up by the name "Water" and created only when absent.
 */
#include "runner/levels/RoadLook.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "runner/levels/WaterFlow.h"

namespace Runner {

Engine::MeshRenderer* ApplyRoadLook(Engine::World& world, const RoadLook& look) {
    Engine::RenderSettings& settings = world.Get<Engine::RenderSettings>();
    settings.skybox.gradient = true;
    settings.skybox.top = look.skyTop;
    settings.skybox.horizon = look.skyHorizon;
    settings.skybox.bottom = look.skyBottom;
    settings.skybox.horizonSharpness = look.horizonSharpness;
    settings.ambientLight = look.ambientLight;
    settings.fog = true;
    settings.fogMode = Engine::FogMode::Linear;
    settings.fogColor = {look.skyHorizon, 1.0f};
    settings.fogStartDistance = look.fogStart;
    settings.fogEndDistance = look.fogEnd;

    Engine::MaterialLibrary& library = world.Get<Engine::MaterialLibrary>();
    // A material already defined under this name wins, and the colour and ripple size in `look`
    // are then ignored.
    std::shared_ptr<Engine::Material> water = library.Find(kWaterName);
    if (!water) {
        water = std::make_shared<Engine::Material>();
        water->color = look.waterColor;
        water->specular = 0.35f;
        water->shininess = 48.0f;
        water->mainTexture = Engine::MaterialLibrary::Builtin("ripples");
        // Number of texture repeats across the plane: 800 / 14 gives about 57 by default.
        water->mainTextureScale = glm::vec2(look.waterSize / look.waterRippleSize);
        water = library.Define(kWaterName, water);
    }

    // A plane found here keeps the material it shows now, so a repeated call does not undo a later
    // change of water.
    Engine::GameObject* plane = world.Find(kWaterName);
    if (!plane) {
        plane = world.CreateGameObject(kWaterName, world.MainScene());
        plane->AddComponent<Engine::MeshFilter>()->primitive = "Plane";
        plane->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(water);
    }
    // The road starts at the origin heading +Z: the plane's centre lies well down the road.
    plane->transform->SetPosition({0.0f, look.waterHeight, look.waterSize * 0.25f});
    // The Plane primitive is 10 units wide, so the default size of 800 becomes a scale of 80;
    // centred at z = 200, the water spans z from -200 to 600.
    plane->transform->SetLocalScale(glm::vec3(look.waterSize / 10.0f, 1.0f, look.waterSize / 10.0f));

    // Light on the water: the crests of the material's texture drift across it, whichever environment's
    // water material the plane shows.
    if (!plane->GetComponent<WaterFlow>()) plane->AddComponent<WaterFlow>();
    return plane->GetComponent<Engine::MeshRenderer>();
}

}  // namespace Runner
