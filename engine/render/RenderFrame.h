#pragma once
// A complete, GL-free description of one frame: camera, light, environment, what to draw in the world,
// and the 2D UI layer on top. Built each frame (by the scene extraction or by hand in tests) and handed
// to the backend, which only reads it. Pointers and shared meshes must stay alive until the frame has
// been rendered; nothing in here is kept by the backend past that call except GPU copies keyed by
// identity.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace Engine {

struct MeshData;
class Texture;

/// Shadows cast by the directional light.
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

enum class FogMode { Linear, Exponential, ExponentialSquared };

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

/// A ray in world space; `direction` has unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

/// The camera the world is seen through. Looks along its local +Z, +X to the right, +Y up.
struct CameraView {
    glm::vec3 position{0.0f, 1.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half of the view's height in world units

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
    /// World to camera space (left-handed, looking along +Z).
    glm::mat4 ViewMatrix() const;
    /// Camera space to clip space for a view of `aspect` = width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// Viewport coordinates of a world point: x, y in 0..1 from the bottom-left corner, z the distance
    /// in front of the camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;
    /// The ray from the camera through a viewport point (0..1 from the bottom-left corner).
    Ray ViewportPointToRay(const glm::vec2& viewport, float aspect) const;
    /// Points the camera from `eye` at `target` with `up` kept upright.
    void LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
};

/// The one directional light of the scene.
struct DirectionalLightView {
    bool enabled = true;
    glm::vec3 direction{0.35f, -0.8f, 0.5f};  ///< the way the light travels (normalised by the backend)
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Hard;
    float shadowStrength = 0.75f;    ///< 0 no darkening .. 1 the ambient light only
    float shadowDistance = 60.0f;    ///< shadows are drawn this far from the camera
    float shadowBias = 0.03f;        ///< depth bias in world units against shadow acne
    float shadowNormalBias = 0.04f;  ///< offset along the surface normal, world units
    int shadowResolution = 2048;     ///< size of the shadow map in texels
};

struct FogSettings {
    bool enabled = false;
    FogMode mode = FogMode::Linear;
    glm::vec3 color{0.75f, 0.82f, 0.9f};
    float start = 30.0f;    ///< Linear: no fog nearer than this
    float end = 150.0f;     ///< Linear: full fog from this distance
    float density = 0.01f;  ///< Exponential modes
};

/// The background: a vertical gradient over view directions (or one colour when `gradient` is off).
struct SkyGradient {
    bool gradient = true;
    glm::vec3 top{0.32f, 0.56f, 0.92f};
    glm::vec3 horizon{0.78f, 0.88f, 0.98f};
    glm::vec3 bottom{0.55f, 0.6f, 0.66f};
    /// Larger values keep the horizon colour in a narrower band.
    float horizonSharpness = 2.0f;
    /// The background when `gradient` is off.
    glm::vec3 solidColor{0.2f, 0.2f, 0.25f};
};

/// One mesh drawn with one material.
struct DrawItem {
    std::shared_ptr<const MeshData> mesh;
    const Material* material = nullptr;  ///< null draws plain white
    glm::mat4 model{1.0f};
    bool castShadows = true;
    bool receiveShadows = true;
};

/// Text placed in the world. It lies in the local XY plane and reads from the −Z side, like a Quad.
struct WorldText {
    std::string text;
    float fontSize = 1.0f;  ///< height of one line in local units
    glm::vec4 color{1.0f};
    glm::mat4 model{1.0f};
    bool billboard = false;  ///< faces the camera; only the model's position and scale are used
    bool bold = false;
    HorizontalAlignment alignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool depthTest = true;      ///< false keeps the text visible through geometry
    float outlineWidth = 0.0f;  ///< outline thickness as a fraction of the font size (0 none)
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// One camera-facing particle.
struct ParticleQuad {
    glm::vec3 position{0.0f};  ///< world space
    float size = 1.0f;         ///< edge length in world units
    glm::vec4 color{1.0f};
    float rotation = 0.0f;  ///< radians, around the view direction
};

/// The particles of one system, drawn with one texture and blend.
struct ParticleBatch {
    std::vector<ParticleQuad> quads;
    const Texture* texture = nullptr;  ///< null uses a soft round dot
    BlendMode blend = BlendMode::Transparent;
};

/// An axis-aligned rectangle in screen pixels, origin at the bottom-left corner, y up.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

enum class UiItemKind {
    Quad,       ///< `rect` filled with `color` × `texture` over `uvRect`
    Text,       ///< `text` laid out inside `rect`
    Triangles,  ///< `vertices`, three per triangle (fills, radial shapes)
};

struct UiVertex {
    glm::vec2 position{0.0f};  ///< local units, mapped by the item's transform
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  ///< multiplied with the item's colour
};

/// One element of the UI layer, drawn in list order over the world, in screen pixels.
struct UiItem {
    UiItemKind kind = UiItemKind::Quad;
    /// Local units to screen pixels (an affine 2D transform: rotation, scale, translation).
    glm::mat3 transform{1.0f};
    ScreenRect rect;
    glm::vec4 color{1.0f};
    const Texture* texture = nullptr;          ///< null is plain colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  ///< u0, v0, u1, v1 of `texture` (Quad)
    bool clipped = false;                      ///< draw only inside `clipRect`
    ScreenRect clipRect;                       ///< screen pixels, axis-aligned

    std::string text;
    float fontSize = 36.0f;  ///< pixels, in local units
    bool bold = false;
    HorizontalAlignment alignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wrap = true;      ///< break lines at the rect's width
    bool bestFit = false;  ///< shrink the font (not below minFontSize) until the text fits the rect
    float minFontSize = 10.0f;

    std::vector<UiVertex> vertices;
};

/// What the screens after a loading screen may draw, for RenderDevice::WarmUp to prepare ahead.
struct WarmUpSet {
    /// Every material the world may draw (repeats are fine): each is prepared as it is drawn (opaque or
    /// blended), on plain and vertex-coloured meshes, with and without fog, and lit ones with every
    /// shadow filter, since the quality level may change the filter while the game runs.
    std::vector<std::shared_ptr<const Material>> materials;
    /// The world's fog: its mode is prepared whether the fog is on now or not.
    FogSettings fog;
    /// The sky, prepared both as the kept background picture and drawn behind the world.
    SkyGradient sky;
    /// UI items as they will be drawn: their texts are rasterised and their textures uploaded.
    std::vector<UiItem> ui;
};

/// Everything one frame shows.
struct RenderFrame {
    /// False draws no world (only the background colour and the UI).
    bool hasCamera = true;
    CameraView camera;
    DirectionalLightView light;
    glm::vec3 ambient{0.45f, 0.47f, 0.52f};
    FogSettings fog;
    SkyGradient sky;

    std::vector<DrawItem> draws;
    std::vector<WorldText> texts;
    std::vector<ParticleBatch> particles;
    std::vector<UiItem> ui;

    /// Empties the lists (keeping their storage) and leaves camera, light and environment as they are.
    void ClearItems();
};

}  // namespace Engine
