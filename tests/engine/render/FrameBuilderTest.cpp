/*
 * Checks how the components of a World become a RenderFrame, and how component fields are filled
 * from JSON and saved back. The first test sets up objects that must be drawn beside others that
 * must not, advances the world, then has FrameBuilder::Build write into one frame three times
 * while the scene changes in between. The second asks renderers directly for meshes and bounds,
 * then passes fields through TypeRegistry, DeserializeFields and SerializeFields. Neither test
 * creates a window or device, since the results are read as plain data.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"

using namespace Engine;

namespace {

// Returns the renderer because callers can reach the transform, the game object and the filter
// from it.
MeshRenderer* AddBox(World& world, const std::string& name, Transform* parent = nullptr) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<MeshFilter>()->primitive = "Cube";
    return go->AddComponent<MeshRenderer>();
}

}  // namespace

TEST(FrameBuilder, CollectsWhatIsActiveAndEnabled) {
    World world;
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    cam->transform->SetPosition({0, 4, -8});
    GameObject* sun = world.CreateGameObject("Sun");
    auto* light = sun->AddComponent<Light>();
    light->shadows = LightShadows::Soft;
    // A 90 degree turn about X takes the forward axis +Z to (0, -1, 0), the direction checked
    // below with a small tolerance for rounding.
    sun->transform->SetEulerAngles({90, 0, 0});  // pointing straight down
    // This light is never turned, so the direction check also tells which of the two lights Build
    // chose.
    world.CreateGameObject("Dim")->AddComponent<Light>()->intensity = 0.2f;

    MeshRenderer* shown = AddBox(world, "Shown");
    shown->transform->SetPosition({1, 2, 3});
    auto material = std::make_shared<Material>("Red", glm::vec4(1, 0, 0, 1));
    auto glow = std::make_shared<Material>("Glow");
    // Two materials on one renderer give two draw items with the same mesh, in the order of this
    // list.
    shown->SetSharedMaterials({material, glow});
    // Two separate ways to be left out: this renderer is itself disabled, while Child's stays
    // enabled but sits under a parent that is made inactive.
    AddBox(world, "Disabled")->SetEnabled(false);
    GameObject* hiddenParent = world.CreateGameObject("Hidden");
    AddBox(world, "Child", hiddenParent->transform);
    hiddenParent->SetActive(false);
    AddBox(world, "NoMesh")->gameObject->GetComponent<MeshFilter>()->primitive = "";

    auto* label = world.CreateGameObject("Label")->AddComponent<TextMesh>();
    label->text = "$10";
    label->billboard = true;
    auto* sparks = world.CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
    sparks->settings.rateOverTime = 60.0f;

    auto& settings = world.Get<RenderSettings>();
    settings.fog = true;
    settings.fogColor = {0.5f, 0.6f, 0.7f, 1};
    settings.skybox.top = {0, 0, 1};
    settings.SetQualityLevel(1);

    std::vector<int> order;
    auto& builder = world.Get<FrameBuilder>();
    // The last argument sets the layer's place, not the order of the calls: this layer is added
    // first with 10 and runs second. Its one UI item per build later shows whether the frame was
    // emptied.
    builder.AddLayer(
        [&](RenderFrame& f, glm::ivec2) {
            order.push_back(2);
            f.ui.emplace_back();
        },
        10);
    // With -1 this layer runs before the one at 10 and records the width passed to Build, so order
    // ends as 540, 2. The returned id is what RemoveLayer needs.
    const int first = builder.AddLayer([&](RenderFrame&, glm::ivec2 size) { order.push_back(size.x); }, -1);

    // The world has to run before Build, because the particle system starts and emits during the
    // advance: 60 per second for 0.5 s gives about 30 quads.
    world.Advance(0.5);
    RenderFrame frame;
    builder.Build(frame, {540, 960});

    // An ASSERT ends the test on a wrong count, so the indexing below cannot read past the end of
    // the list.
    ASSERT_EQ(frame.draws.size(), 2u) << "one item per material of the one shown renderer";
    EXPECT_EQ(frame.draws[0].material, material.get());
    EXPECT_EQ(frame.draws[1].material, glow.get());
    EXPECT_EQ(frame.draws[0].mesh, Primitives::Shared(PrimitiveType::Cube));
    // glm stores matrices by column, so column 3 holds the translation.
    EXPECT_EQ(glm::vec3(frame.draws[0].model[3]), glm::vec3(1, 2, 3));
    ASSERT_EQ(frame.texts.size(), 1u);
    EXPECT_EQ(frame.texts[0].text, "$10");
    EXPECT_TRUE(frame.texts[0].billboard);
    ASSERT_EQ(frame.particles.size(), 1u);
    EXPECT_NEAR(static_cast<float>(frame.particles[0].quads.size()), 30.0f, 2.0f)
        << "played on its first frame";

    EXPECT_TRUE(frame.hasCamera);
    EXPECT_EQ(frame.camera.position, glm::vec3(0, 4, -8));
    EXPECT_EQ(frame.camera.fieldOfView, 50.0f);
    EXPECT_EQ(camera->PixelSize(), glm::ivec2(540, 960));
    EXPECT_TRUE(frame.light.enabled);
    EXPECT_EQ(frame.light.shadows, LightShadows::Soft) << "the brightest directional light wins";
    EXPECT_LT(glm::length(frame.light.direction - glm::vec3(0, -1, 0)), 1e-4f);
    EXPECT_EQ(frame.light.shadowResolution, 1024);
    // The factor is applied to the frame's copy of the distance; for instance, an fogEndDistance
    // of 80 would give 50 at this quality level.
    EXPECT_FLOAT_EQ(frame.fog.end, settings.fogEndDistance * 0.625f) << "low quality pulls the fog in";
    EXPECT_TRUE(frame.fog.enabled);
    EXPECT_EQ(frame.fog.color, glm::vec3(0.5f, 0.6f, 0.7f));
    EXPECT_EQ(frame.sky.top, glm::vec3(0, 0, 1));
    EXPECT_EQ(order, (std::vector<int>{540, 2}));
    EXPECT_EQ(frame.ui.size(), 1u);

    // A second build starts from empty lists; a solid-colour camera replaces the sky.
    builder.RemoveLayer(first);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    // One light is switched off through its component and the other through its object, which
    // leaves none to choose.
    light->SetEnabled(false);
    world.Find("Dim")->SetActive(false);
    builder.Build(frame, {540, 960});
    // Without clearing, the lists would have grown to 4 draws and 2 UI items, as the same frame is
    // passed in again.
    EXPECT_EQ(frame.draws.size(), 2u);
    EXPECT_EQ(frame.ui.size(), 1u);
    EXPECT_FALSE(frame.sky.gradient);
    EXPECT_EQ(frame.sky.solidColor, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_FALSE(frame.light.enabled);

    cam->SetActive(false);
    builder.Build(frame, {540, 960});
    EXPECT_FALSE(frame.hasCamera);
}

TEST(FrameBuilder, SplineMeshesAndBoundsAndReflectedFields) {
    World world;
    GameObject* road = world.CreateGameObject("Road");
    auto* path = road->AddComponent<SplineComputer>();
    path->SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    auto* sweep = road->AddComponent<SplineMesh>();
    // The profile runs across the path from x = -2 to 2 and the points run from z = 0 to 20, hence
    // the bounds of 4 by 20 below.
    sweep->AddChannel().profile = {{-2, 0}, {2, 0}};
    sweep->Rebuild();
    auto* renderer = road->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->CurrentMesh(), sweep->Mesh()) << "without a filter the generated mesh is drawn";
    const Bounds roadBounds = renderer->GetBounds();
    EXPECT_NEAR(roadBounds.Size().x, 4.0f, 1e-3f);
    EXPECT_NEAR(roadBounds.Size().z, 20.0f, 0.05f);

    MeshRenderer* box = AddBox(world, "Box");
    box->transform->SetPosition({10, 0, 0});
    box->transform->SetLocalScale({2, 4, 2});
    box->transform->SetEulerAngles({0, 45, 0});
    const Bounds b = box->GetBounds();
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.Size().y, 4.0f, 1e-4f);
    // Turned by 45 degrees about Y, the 2 by 2 footprint reaches its diagonal along X, 2 * sqrt(2)
    // or about 2.83, while the height stays 4.
    EXPECT_NEAR(b.Size().x, 2.0f * std::sqrt(2.0f), 1e-3f);

    // Prefab data sets the components' fields through the registry.
    std::vector<std::string> errors;
    // Enum fields are given as numbers: alignment 0 becomes Left here, and shadows 0 becomes None
    // for the light below.
    auto* text = world.CreateGameObject("Price")->AddComponent<TextMesh>();
    DeserializeFields(
        *TypeRegistry::Instance().Of<TextMesh>(), text,
        nlohmann::json{{"text", "$1.5K"}, {"fontSize", 0.5}, {"color", {1, 1, 0, 1}}, {"alignment", 0}},
        errors);
    auto* fx = world.CreateGameObject("Fx")->AddComponent<ParticleSystem>();
    // nlohmann::json turns a list of pairs that each start with a string into an object and other
    // lists into arrays, so bursts is an array holding one object. In colorOverLife the last of
    // each five numbers is the alpha.
    DeserializeFields(*TypeRegistry::Instance().Of<ParticleSystem>(), fx,
                      nlohmann::json{{"rateOverTime", 5},
                                     {"startSize", {0.1, 0.2}},
                                     {"startSpeed", 3},
                                     {"bursts", {{{"time", 0.2}, {"count", 4}}}},
                                     {"colorOverLife", {{0, 1, 1, 1, 1}, {1, 1, 1, 1, 0}}},
                                     {"texture", "dot"},
                                     {"playOnAwake", false}},
                      errors);
    auto* sun = world.CreateGameObject("Sun")->AddComponent<Light>();
    DeserializeFields(*TypeRegistry::Instance().Of<Light>(), sun,
                      nlohmann::json{{"shadows", 0}, {"intensity", 1.2}}, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(text->text, "$1.5K");
    EXPECT_EQ(text->alignment, HorizontalAlignment::Left);
    EXPECT_EQ(fx->settings.startSize.max, 0.2f);
    // A single number is accepted for a range as well: 3 sets startSpeed.min.
    EXPECT_EQ(fx->settings.startSpeed.min, 3.0f);
    ASSERT_EQ(fx->settings.bursts.size(), 1u);
    EXPECT_EQ(fx->settings.bursts[0].count, 4);
    EXPECT_EQ(fx->settings.colorOverLife.keys[1].color.a, 0.0f);
    EXPECT_NE(fx->settings.texture, nullptr);
    EXPECT_EQ(sun->shadows, LightShadows::None);
    EXPECT_FLOAT_EQ(sun->intensity, 1.2f);
    const nlohmann::json saved = SerializeFields(*TypeRegistry::Instance().Of<ParticleSystem>(), fx);
    EXPECT_EQ(saved["texture"], "dot");
    // The fields are floats, and 0.1f widened to double differs from 0.1, so the expected values
    // need the f suffix to compare equal.
    EXPECT_EQ(saved["startSize"], nlohmann::json({0.1f, 0.2f}));

    world.Advance(0.5);
    EXPECT_FALSE(fx->IsPlaying()) << "playOnAwake off";
    fx->Play();
    world.Advance(0.5);
    // Half a second after Play, the burst of 4 at 0.2 s has fired and a rate of 5 per second has
    // added 2.5, so at least 2 whole particles.
    EXPECT_GE(fx->ParticleCount(), 4u + 2u);

    DeserializeFields(*TypeRegistry::Instance().Of<ParticleSystem>(), fx,
                      nlohmann::json{{"startSize", "big"}}, errors);
    // The same errors list was passed to every earlier call and was still empty, so the one entry
    // comes from this bad value.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(fx->settings.startSize.max, 0.2f) << "a bad value changes nothing";
}
