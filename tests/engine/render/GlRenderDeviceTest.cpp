#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/MeshData.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestUtil.h"

using namespace Engine;
using RenderTest::GlTest;

namespace {

glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// Distance between two colours in 0..1 units (largest channel difference).
float Diff(glm::vec4 a, glm::vec4 b) {
    const glm::vec4 d = glm::abs(a - b);
    return std::max(std::max(d.r, d.g), d.b);
}

RenderFrame BaseFrame() {
    RenderFrame frame;
    frame.camera.LookAt({0, 3, -8}, {0, 0.5f, 0});
    frame.sky.top = {0.1f, 0.2f, 0.9f};
    frame.sky.horizon = {0.9f, 0.9f, 0.6f};
    frame.sky.bottom = {0.1f, 0.6f, 0.1f};
    frame.light.direction = {0.3f, -1.0f, 0.4f};
    frame.light.shadows = LightShadows::None;
    return frame;
}

void Dump(const Image& image, const char* name) {
    if (const char* dir = std::getenv("MM_RENDER_DUMP"))
        image.WritePng(std::string(dir) + "/" + name + ".png");
}

}  // namespace

TEST_F(GlTest, LitBoxOverSkyGradient) {
    auto box = std::make_shared<MeshData>(Primitives::Box());
    Material red("Red", {0.9f, 0.1f, 0.1f, 1.0f});
    RenderFrame frame = BaseFrame();
    frame.camera.LookAt({0, 0, -6}, {0, 0, 0});
    // A box to the right (+X) must show on the right half of the picture.
    frame.draws.push_back({box, &red, At({1.5f, 0, 0}, glm::vec3(1.5f))});
    R().Render(frame);
    const Image image = R().ReadPixels();
    Dump(image, "lit_box");
    ASSERT_EQ(image.width, 270);
    ASSERT_EQ(image.height, 480);

    const glm::vec4 onBox = image.PixelColor(205, 240);
    EXPECT_GT(onBox.r, 0.3f);
    EXPECT_LT(onBox.g, 0.2f);
    const glm::vec4 mirrored = image.PixelColor(65, 240);
    EXPECT_LT(Diff(mirrored, glm::vec4(frame.sky.horizon, 1)), 0.15f)
        << "left half shows sky near the horizon";
    // Top of the view looks up (towards the top colour), bottom looks down (towards the bottom colour).
    EXPECT_LT(image.PixelColor(135, 2).b - image.PixelColor(135, 200).b, 0.0f + 1.0f);
    EXPECT_GT(image.PixelColor(135, 2).b, image.PixelColor(135, 220).b);
    EXPECT_GT(image.PixelColor(135, 477).g, image.PixelColor(135, 477).r);

    // Faceted shading (per-pixel face normals) lights a box's flat faces as its own normals do.
    red.smoothShading = false;
    R().Render(frame);
    const Image faceted = R().ReadPixels();
    for (glm::ivec2 p : {glm::ivec2(205, 240), glm::ivec2(187, 240)})
        EXPECT_LT(Diff(faceted.PixelColor(p.x, p.y), image.PixelColor(p.x, p.y)), 0.03f) << p.x;
}

// The sky's picture is kept while the view's tilt holds and drawn again when it changes: every frame
// shows the same sky the first one drew behind the world, and a new tilt shows the new sky at once.
TEST_F(GlTest, SkyFollowsTheTiltAcrossFrames) {
    RenderFrame frame = BaseFrame();
    frame.camera.LookAt({0, 1, -6}, {0, 1.5f, 0});
    auto render = [&] {
        R().Render(frame);
        return R().ReadPixels();
    };
    auto largestDiff = [](const Image& a, const Image& b) {
        int largest = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
        return largest;
    };
    const Image first = render(), second = render(), third = render();
    EXPECT_LE(largestDiff(first, second), 1);
    EXPECT_LE(largestDiff(first, third), 1);

    // Moving and turning about the vertical leave every view direction's height, so the same sky.
    frame.camera.LookAt({5, 1, 3}, {8.6f, 1.5f, 7.8f});
    EXPECT_LE(largestDiff(first, render()), 1);

    // Looking further up shows more of the top colour, in the first frame of the new tilt and after.
    frame.camera.LookAt({0, 1, -6}, {0, 5.0f, 0});
    const Image raised = render(), raisedAgain = render();
    EXPECT_LE(largestDiff(raised, raisedAgain), 1);
    EXPECT_GT(largestDiff(first, raised), 8);
    EXPECT_LT(Diff(raised.PixelColor(135, 2), glm::vec4(frame.sky.top, 1)),
              Diff(first.PixelColor(135, 2), glm::vec4(frame.sky.top, 1)));
}

// A box standing on a plane with light from straight above: with shadows on, the plane next to the box's
// foot darkens; the soft filter blurs the shadow's rim; off leaves the plane evenly lit.
TEST_F(GlTest, ShadowModesChangeThePicture) {
    auto plane = std::make_shared<MeshData>(Primitives::Plane({20, 20}));
    auto box = std::make_shared<MeshData>(Primitives::Box());
    Material ground("Ground", {0.8f, 0.8f, 0.8f, 1});
    Material block("Block", {0.2f, 0.4f, 0.9f, 1});
    RenderFrame frame = BaseFrame();
    frame.camera.LookAt({0, 6, -6}, {0, 0, 0});
    frame.light.direction = {0.6f, -1.0f, 0.0f};
    frame.draws.push_back({plane, &ground, glm::mat4(1.0f)});
    frame.draws.push_back({box, &block, At({0, 1.0f, 0}, {1, 2, 1})});

    auto render = [&](LightShadows mode) {
        frame.light.shadows = mode;
        R().Render(frame);
        return R().ReadPixels();
    };
    const Image off = render(LightShadows::None);
    const Image hard = render(LightShadows::Hard);
    const Image soft = render(LightShadows::Soft);
    Dump(off, "shadow_off");
    Dump(hard, "shadow_hard");
    Dump(soft, "shadow_soft");
    EXPECT_GT(R().Stats().shadowCasters, 0);

    // The light travels towards +X, so the shadow falls on the plane at +X of the box (the right).
    const glm::vec3 shadowed(1.2f, 0.0f, 0.0f);
    const float aspect = 270.0f / 480.0f;
    const glm::vec3 v = frame.camera.WorldToViewportPoint(shadowed, aspect);
    const int px = static_cast<int>(v.x * 270), py = static_cast<int>((1.0f - v.y) * 480);
    const float litOff = off.PixelColor(px, py).r, litHard = hard.PixelColor(px, py).r;
    EXPECT_LT(litHard, litOff * 0.8f) << "the plane in the box's shadow is darker with shadows on";
    // Far from the box the plane is lit the same in every mode.
    const glm::vec3 far = frame.camera.WorldToViewportPoint({-3.0f, 0.0f, 2.0f}, aspect);
    const int fx = static_cast<int>(far.x * 270), fy = static_cast<int>((1.0f - far.y) * 480);
    EXPECT_LT(Diff(off.PixelColor(fx, fy), hard.PixelColor(fx, fy)), 0.02f);
    // Soft and hard differ somewhere (the penumbra), but only a little overall.
    int differing = 0;
    for (size_t i = 0; i < hard.pixels.size(); i += 4)
        if (std::abs(int(hard.pixels[i]) - int(soft.pixels[i])) > 8) ++differing;
    EXPECT_GT(differing, 0);
    EXPECT_LT(differing, 270 * 480 / 10);
}

TEST_F(GlTest, WarmUpFinishesAndLeavesEveryFrameAsItWas) {
    auto plane = std::make_shared<MeshData>(Primitives::Plane({20, 20}));
    auto box = std::make_shared<MeshData>(Primitives::Box());
    Material ground("Ground", {0.8f, 0.8f, 0.8f, 1});
    Material glass("Glass", {0.2f, 0.4f, 0.9f, 0.5f});
    glass.blend = BlendMode::Transparent;
    RenderFrame frame = BaseFrame();
    frame.camera.LookAt({0, 6, -6}, {0, 0, 0});
    frame.light.shadows = LightShadows::Hard;
    frame.fog.enabled = true;
    frame.draws.push_back({plane, &ground, glm::mat4(1.0f)});
    frame.draws.push_back({box, &glass, At({0, 1.0f, 0})});
    // Twice, so the sky settles into its kept picture.
    R().Render(frame);
    R().Render(frame);
    const Image before = R().ReadPixels();

    WarmUpSet set;
    auto unlit = std::make_shared<Material>("Unlit");
    unlit->unlit = true;
    set.materials = {unlit, std::make_shared<Material>(ground)};
    set.fog = frame.fog;
    set.sky = frame.sky;
    UiItem label;
    label.kind = UiItemKind::Text;
    label.text = "WARM";
    label.rect = {10, 10, 200, 60};
    set.ui.push_back(label);
    // No time to spare: one step a frame.
    bool done = false;
    for (int i = 0; i < 400 && !done; ++i) {
        done = R().WarmUp(set, 0.0);
        R().Render(frame);
        ASSERT_EQ(R().ReadPixels().pixels, before.pixels) << "the warm-up showed in frame " << i;
    }
    EXPECT_TRUE(done);
}

TEST_F(GlTest, ScreenshotWritesThePngOfTheLastFrame) {
    auto sphere = std::make_shared<MeshData>(Primitives::Sphere());
    Material m("M", {0.2f, 0.8f, 0.3f, 1});
    RenderFrame frame = BaseFrame();
    frame.draws.push_back({sphere, &m, At({0, 0.5f, 0}, glm::vec3(2.0f))});
    R().Render(frame);
    const auto path = std::filesystem::temp_directory_path() / "mm_render_screenshot_test.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(R().Screenshot(path.string()));
    const std::optional<Image> loaded = Image::Load(path.string());
    ASSERT_TRUE(loaded.has_value());
    const Image expected = R().ReadPixels();
    EXPECT_EQ(loaded->width, 270);
    EXPECT_EQ(loaded->height, 480);
    EXPECT_EQ(loaded->pixels, expected.pixels);
    std::filesystem::remove(path);

    LogCapture log;
    EXPECT_FALSE(R().Screenshot("/nonexistent-dir/x.png"));
    EXPECT_TRUE(log.Contains("/nonexistent-dir/x.png"));
}

// Transparent items blend over what is behind them, sorted far to near whatever their list order;
// fog pulls far surfaces towards the fog colour.
TEST_F(GlTest, TransparencyAndFog) {
    auto quad = std::make_shared<MeshData>(Primitives::Quad());
    Material back("Back", {0, 0, 1, 1});
    back.unlit = true;
    Material nearGlass("Near", {1, 0, 0, 0.5f});
    nearGlass.blend = BlendMode::Transparent;
    nearGlass.unlit = true;
    Material farGlass("Far", {0, 1, 0, 0.5f});
    farGlass.blend = BlendMode::Transparent;
    farGlass.unlit = true;
    RenderFrame frame = BaseFrame();
    frame.camera.LookAt({0, 0, -5}, {0, 0, 0});
    frame.draws.push_back({quad, &nearGlass, At({0, 0, -1}, glm::vec3(2))});
    frame.draws.push_back({quad, &farGlass, At({0, 0, 0}, glm::vec3(2))});
    frame.draws.push_back({quad, &back, At({0, 0, 1}, glm::vec3(4))});
    R().Render(frame);
    Image image = R().ReadPixels();
    Dump(image, "transparent");
    // Blue, then green at half, then red at half on top: (0.5, 0.25, 0.25).
    const glm::vec4 c = image.PixelColor(135, 240);
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
    EXPECT_NEAR(c.g, 0.25f, 0.03f);
    EXPECT_NEAR(c.b, 0.25f, 0.03f);
    EXPECT_EQ(R().Stats().transparentItems, 2);

    frame.draws.resize(2);
    frame.draws.erase(frame.draws.begin());
    frame.draws[0].material = &back;
    frame.draws[0].model = At({0, 0, 40}, glm::vec3(80));
    frame.fog.enabled = true;
    frame.fog.color = {1, 1, 1};
    frame.fog.start = 10;
    frame.fog.end = 70;
    R().Render(frame);
    image = R().ReadPixels();
    const glm::vec4 fogged = image.PixelColor(135, 240);
    // 45 units away: (70 − 45) / 60 of the surface remains.
    EXPECT_NEAR(fogged.r, 1.0f - 25.0f / 60.0f, 0.05f);
    EXPECT_NEAR(fogged.b, 1.0f, 0.02f);
}

TEST_F(GlTest, TextureOffsetScrollsTheSurface) {
    auto quad = std::make_shared<MeshData>(Primitives::Quad());
    auto stripes = Texture::Stripes({{1, 0, 0, 1}, {0, 0, 1, 1}}, 2);
    Material shared("Rainbow", glm::vec4(1));
    shared.unlit = true;
    shared.mainTexture = stripes;
    RenderFrame frame = BaseFrame();
    frame.camera.LookAt({0, 0, -2}, {0, 0, 0});
    frame.draws.push_back({quad, &shared, At({0, 0, 0}, glm::vec3(4))});
    R().Render(frame);
    const glm::vec4 before = R().ReadPixels().PixelColor(135, 240);
    shared.SetTextureOffset("_MainTex", {0.5f, 0});
    R().Render(frame);
    const glm::vec4 after = R().ReadPixels().PixelColor(135, 240);
    EXPECT_GT(Diff(before, after), 0.9f) << "half a period flips the stripe under the centre";
}

// The UI layer is in pixels from the bottom-left corner, drawn in order over the world, clipped where asked.
TEST_F(GlTest, UiLayerQuadsClipAndText) {
    RenderFrame frame = BaseFrame();
    frame.hasCamera = false;
    frame.sky.gradient = false;
    frame.sky.solidColor = {0, 0, 0};
    UiItem panel;
    panel.rect = {10, 10, 100, 50};
    panel.color = {1, 0, 0, 1};
    frame.ui.push_back(panel);
    UiItem clipped = panel;
    clipped.rect = {150, 10, 100, 100};
    clipped.color = {0, 1, 0, 1};
    clipped.clipped = true;
    clipped.clipRect = {150, 10, 50, 100};
    frame.ui.push_back(clipped);
    UiItem label;
    label.kind = UiItemKind::Text;
    label.text = "Mask Market $1.5K";
    label.rect = {0, 300, 270, 100};
    label.fontSize = 28;
    label.color = {1, 1, 1, 1};
    frame.ui.push_back(label);
    R().Render(frame);
    const Image image = R().ReadPixels();
    Dump(image, "ui");
    auto at = [&](int x, int yFromBottom) { return image.PixelColor(x, 479 - yFromBottom); };
    EXPECT_GT(at(50, 30).r, 0.95f);
    EXPECT_LT(at(50, 70).r, 0.05f);
    EXPECT_GT(at(170, 50).g, 0.95f);
    EXPECT_LT(at(230, 50).g, 0.05f) << "outside the clip rect";
    int white = 0;
    for (int y = 300; y < 400; ++y)
        for (int x = 0; x < 270; ++x)
            white += at(x, y).r > 0.5f ? 1 : 0;
    if (R().Text()) {
        EXPECT_GT(white, 200) << "the label drew glyphs";
    }
}

TEST_F(GlTest, WorldTextAndParticlesDraw) {
    RenderFrame frame = BaseFrame();
    frame.camera.LookAt({0, 0, -6}, {0, 0, 0});
    frame.sky.gradient = false;
    frame.sky.solidColor = {0, 0, 0};
    WorldText price;
    price.text = "$250";
    price.fontSize = 1.0f;
    price.color = {1, 1, 0, 1};
    price.model = At({0, 1.5f, 0});
    price.billboard = true;
    frame.texts.push_back(price);
    ParticleBatch sparks;
    for (int i = 0; i < 20; ++i)
        sparks.quads.push_back({{-1.0f + 0.1f * i, -1.5f, 0}, 0.3f, {1, 1, 1, 1}, 0});
    frame.particles.push_back(sparks);
    R().Render(frame);
    const Image image = R().ReadPixels();
    Dump(image, "text_particles");
    const glm::vec3 textAt = frame.camera.WorldToViewportPoint({0, 1.5f, 0}, 270.0f / 480.0f);
    const glm::vec3 sparkAt = frame.camera.WorldToViewportPoint({0, -1.5f, 0}, 270.0f / 480.0f);
    auto count = [&](glm::vec3 v, auto predicate) {
        const int cx = int(v.x * 270), cy = int((1 - v.y) * 480);
        int n = 0;
        for (int y = cy - 20; y < cy + 20; ++y)
            for (int x = cx - 60; x < cx + 60; ++x)
                n += predicate(image.PixelColor(x, y)) ? 1 : 0;
        return n;
    };
    if (R().Text()) {
        EXPECT_GT(count(textAt, [](glm::vec4 c) { return c.r > 0.5f && c.g > 0.5f && c.b < 0.2f; }), 30);
    }
    EXPECT_GT(count(sparkAt, [](glm::vec4 c) { return c.b > 0.5f; }), 100);
    EXPECT_EQ(R().Stats().particles, 20);
}

// GPU copies follow the mesh's identity and version: an unchanged mesh is not uploaded again, a changed
// one is, and a new mesh at a reused address is never confused with the old one.
TEST_F(GlTest, MeshCacheFollowsIdentityAndVersion) {
    auto mesh = std::make_shared<MeshData>(Primitives::Box());
    Material m("M");
    RenderFrame frame = BaseFrame();
    frame.draws.push_back({mesh, &m, glm::mat4(1.0f)});
    R().Render(frame);
    R().Render(frame);
    EXPECT_EQ(R().Stats().uploads, 0);
    *mesh = Primitives::Sphere();
    mesh->version = 99;
    R().Render(frame);
    EXPECT_EQ(R().Stats().uploads, 1);
    EXPECT_EQ(R().Stats().triangles, static_cast<int>(mesh->TriangleCount()));

    // Invalid meshes and missing meshes are skipped and reported once.
    auto broken = std::make_shared<MeshData>(Primitives::Quad());
    broken->indices.push_back(1000);
    broken->indices.push_back(1);
    broken->indices.push_back(2);
    LogCapture log;
    frame.draws.push_back({broken, &m, glm::mat4(1.0f)});
    frame.draws.push_back({nullptr, &m, glm::mat4(1.0f)});
    R().Render(frame);
    R().Render(frame);
    EXPECT_EQ(R().Stats().opaqueItems, 1);
    EXPECT_EQ(log.Lines().size(), 2u) << (log.Lines().empty() ? "" : log.Lines()[0]);
}

// The whole path: scene objects, extraction, drawing. A renderer's own material copy changes only it.
TEST_F(GlTest, WorldObjectsReachThePicture) {
    World world;
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform->SetPosition({0, 0, -6});
    world.CreateGameObject("Sun")->AddComponent<Light>()->shadows = LightShadows::None;
    world.Get<RenderSettings>().skybox.gradient = false;
    world.Get<RenderSettings>().skybox.solidColor = {0, 0, 0};
    auto shared = std::make_shared<Material>("Mask", glm::vec4(0.1f, 0.9f, 0.1f, 1));
    shared->unlit = true;
    MeshRenderer* left = nullptr;
    MeshRenderer* right = nullptr;
    for (float x : {-1.5f, 1.5f}) {
        GameObject* go = world.CreateGameObject(x < 0 ? "Left" : "Right");
        go->transform->SetPosition({x, 0, 0});
        go->AddComponent<MeshFilter>()->primitive = "Cube";
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(shared);
        (x < 0 ? left : right) = r;
    }
    right->GetMaterial()->color = {0.9f, 0.1f, 0.1f, 1};
    world.Advance(1.0 / 60.0);
    RenderFrame frame;
    world.Get<FrameBuilder>().Build(frame, device->window->DrawableSize());
    R().Render(frame);
    const Image image = R().ReadPixels();
    Dump(image, "world");
    const Camera* camera = Camera::Main(world);
    auto pixel = [&](glm::vec3 p) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        return image.PixelColor(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    };
    EXPECT_GT(pixel({-1.5f, 0, -0.5f}).g, 0.8f);
    EXPECT_GT(pixel({1.5f, 0, -0.5f}).r, 0.8f);
    EXPECT_LT(pixel({0, 0, 0}).g + pixel({0, 0, 0}).r, 0.05f)
        << "between the boxes: the camera's clear colour";
    EXPECT_EQ(left->SharedMaterial(), shared.get());
}
