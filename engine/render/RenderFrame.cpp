/*
 * Builds view and projection matrices from a camera's pose and lens settings, then uses them to
 * map world points to the viewport and viewport points back to world rays. Nothing is cached, so
 * field changes take effect on the next call.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace Engine {

glm::mat4 CameraView::ViewMatrix() const {
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::affineInverse(world);
}

glm::mat4 CameraView::ProjectionMatrix(float aspect) const {
    // The negated test also catches a NaN aspect.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    const float nearZ = std::max(nearClip, 1e-4f);
    // Keeps the depth range from being zero: clips of 0 and 0 become 0.0001 and 0.0011.
    const float farZ = std::max(farClip, nearZ + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
    }
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    return glm::perspectiveLH_NO(fov, aspect, nearZ, farZ);
}

glm::vec3 CameraView::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // In perspective, w equals view depth, so a point in the camera's plane would divide by zero.
    if (std::fabs(clip.w) < 1e-8f) return {0.5f, 0.5f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Ray CameraView::ViewportPointToRay(const glm::vec2& viewport, float aspect) const {
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // Depths −1 and 1 match the _NO projections; the ray therefore starts on the near plane, not
    // at `position`.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    return ray;
}

void CameraView::LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    position = eye;
    const glm::vec3 forward = target - eye;
    // With eye on target, only the position changes.
    if (glm::dot(forward, forward) < 1e-12f) return;
    glm::vec3 upright = up;
    // Near-parallel vectors give no usable right axis; looking straight down with +Y up switches
    // to +Z.
    if (std::fabs(glm::dot(glm::normalize(forward), glm::normalize(up))) > 0.9999f)
        upright = glm::vec3(0, 0, 1);
    rotation = glm::quatLookAtLH(glm::normalize(forward), upright);
}

void RenderFrame::ClearItems() {
    // Also releases the items' shared hold on their meshes.
    draws.clear();
    texts.clear();
    particles.clear();
    ui.clear();
}

}  // namespace Engine
