/*
 * Finds the camera a world is drawn through and converts points between world, viewport and screen
 * space. Cameras add themselves to the world's CameraRegistry when enabled and leave it when
 * disabled, so Main searches that set first and walks the scene only to settle ties. The
 * conversions go through ToView, which takes the transform and lens as they are at the time of the
 * call, and use the aspect of the last accepted pixel size.
 */
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(Engine::Camera, "Camera") {
    type.Base<Engine::Component>()
        .Field("fieldOfView", &Engine::Camera::fieldOfView)
        .Field("nearClipPlane", &Engine::Camera::nearClipPlane)
        .Field("farClipPlane", &Engine::Camera::farClipPlane)
        .Field("orthographic", &Engine::Camera::orthographic)
        .Field("orthographicSize", &Engine::Camera::orthographicSize)
        .Field("depth", &Engine::Camera::depth)
        .Field("clearFlags", &Engine::Camera::clearFlags)
        .Field("backgroundColor", &Engine::Camera::backgroundColor);
}

namespace Engine {

Camera* Camera::Main(World& world) {
    const CameraRegistry* registry = world.Find<CameraRegistry>();
    if (!registry) return nullptr;
    // The registry knows the live cameras but not their order in the hierarchy, which decides between
    // two tagged cameras or two of the same highest depth; only then is the scene graph walked.
    Camera* tagged = nullptr;
    Camera* best = nullptr;
    bool ambiguous = false;
    for (Camera* camera : registry->Live()) {
        if (camera->gameObject->CompareTag("MainCamera")) {
            // A second tagged camera sets the flag, since the set's order does not tell which
            // comes first in the hierarchy.
            ambiguous = ambiguous || tagged;
            tagged = camera;
        } else if (!best || camera->depth > best->depth) {
            best = camera;
        } else if (camera->depth == best->depth && !tagged) {
            ambiguous = true;
        }
    }
    if (tagged && !ambiguous) return tagged;
    if (!ambiguous) return best;
    // The candidate from the first pass is dropped, so that among equal depths the first camera of
    // the walk wins through the strict comparison below.
    best = nullptr;
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (!camera->Enabled()) continue;
        if (camera->gameObject->CompareTag("MainCamera")) return camera;
        if (!best || camera->depth > best->depth) best = camera;
    }
    return best;
}

void Camera::OnEnable() {
    GetWorld().Get<CameraRegistry>().Add(*this);
}

void Camera::OnDisable() {
    GetWorld().Get<CameraRegistry>().Remove(*this);
}

// A size of zero or less leaves the old one in place, which keeps the division in Aspect away from
// zero.
void Camera::SetPixelSize(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        Log::Error("Camera::SetPixelSize: ", size.x, " x ", size.y, " is not a size; kept ", _pixelSize.x,
                   " x ", _pixelSize.y);
        return;
    }
    _pixelSize = size;
}

CameraView Camera::ToView() const {
    CameraView view;
    if (transform) {
        view.position = transform->Position();
        view.rotation = transform->Rotation();
    }
    view.fieldOfView = fieldOfView;
    view.nearClip = nearClipPlane;
    view.farClip = farClipPlane;
    view.orthographic = orthographic;
    view.orthographicSize = orthographicSize;
    return view;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return ToView().WorldToViewportPoint(world, Aspect());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(_pixelSize.x), v.y * static_cast<float>(_pixelSize.y), v.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    return ToView().ViewportPointToRay(viewport, Aspect());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(screen / glm::vec2(_pixelSize));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const CameraView view = ToView();
    const Ray ray = view.ViewportPointToRay(glm::vec2(viewport), Aspect());
    // The ray starts on the near plane; walk to depth z along the forward axis.
    const float along = glm::dot(ray.direction, view.Forward());
    // A ray almost at right angles to the forward axis would need a huge step to gain depth, so
    // its origin is returned.
    if (along <= 1e-6f) return ray.origin;
    const float nearDepth = glm::dot(ray.origin - view.position, view.Forward());
    // With z = 10, a near depth of 0.3 and along = 0.97, the point lies 9.7 / 0.97 = 10 units down
    // the ray.
    return ray.origin + ray.direction * ((viewport.z - nearDepth) / along);
}

}  // namespace Engine
