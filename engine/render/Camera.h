#pragma once
// The real camera the world is drawn through; it looks along its object's forward (+Z) axis. The camera
// brain moves its transform and sets its lens. With several enabled cameras, the one tagged "MainCamera"
// is drawn, else the one with the highest depth.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefSet.h"
#include "engine/core/World.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class World;

enum class CameraClearFlags { Skybox = 0, SolidColor = 1 };

class Camera : public Component {
public:
    // Serialised fields.
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view's height in world units
    /// Among cameras not tagged "MainCamera", the highest depth is drawn.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    /// The camera that is drawn in `world`: the first enabled one tagged "MainCamera" on an active
    /// object, else the enabled one with the highest depth; null when there is none.
    static Camera* Main(World& world);

    /// Size in pixels of what it draws into (set by the frame extraction; 1080 × 1920 until then).
    glm::ivec2 PixelSize() const { return _pixelSize; }
    void SetPixelSize(glm::ivec2 size);
    float Aspect() const { return static_cast<float>(_pixelSize.x) / static_cast<float>(_pixelSize.y); }

    /// The view as the frame needs it (pose from the transform).
    CameraView ToView() const;
    /// Viewport coordinates (0..1 from the bottom-left) of a world point; z is its distance in front.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// Screen pixels (from the bottom-left) of a world point; z is its distance in front.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world ray through a viewport point (0..1 from the bottom-left).
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    /// The world ray through a screen point in pixels (from the bottom-left).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    /// The world point at viewport (x, y) and distance z in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::ivec2 _pixelSize{1080, 1920};
};

/// The cameras of one World that are live (enabled on an active object), so finding the drawn camera
/// every frame does not walk the whole scene graph.
class CameraRegistry : public Service, public RefSet<Camera> {};

}  // namespace Engine
