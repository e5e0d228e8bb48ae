/*
 * Builds a dashed floor ribbon from the player to a target and redraws it while it is shown. A new
 * target clears the corners and forces a path query at once; after that LateUpdate repeats the
 * query at a fixed interval and in between moves only the first corner with the player. Rebuild
 * then turns the corners into quads in a mesh shared with the line's own object. Awake must have
 * made that object and mesh first, since Rebuild does nothing without them.
 */
#include "arcade/tutorial/PlayerPathDrawer.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "arcade/TutorialEventManager.h"
#include "engine/core/MeshData.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

MM_REFLECT(ArcadeIdle::Scripts::PlayerPathDrawer, "PlayerPathDrawer") {
    using T = ArcadeIdle::Scripts::PlayerPathDrawer;
    type.Base<Engine::Component>()
        .Field("width", &T::width)
        .Field("height", &T::height)
        .Field("isEnabled", &T::isEnabled, Engine::FieldNotSaved);
}

namespace ArcadeIdle::Scripts {

namespace {

using Managers::TutorialEventManager;

/// Seconds between path queries while the line shows (the near end follows the player every frame).
constexpr float kPathInterval = 0.25f;
/// Length of one dash and of the gap after it, world units.
constexpr float kDash = 0.55f;
// Dash and gap together make a pattern that repeats every 0.85 units.
constexpr float kGap = 0.3f;

}  // namespace

void PlayerPathDrawer::Awake() {
    Engine::World& world = GetWorld();
    // Placed under the player's parent rather than the player, so the ribbon does not turn or move
    // with the player between rebuilds.
    Engine::GameObject* line = world.CreateGameObject("TutorialPathLine", transform->Parent());
    line->SetActive(false);
    auto* filter = line->AddComponent<Engine::MeshFilter>();
    // The filter and this component hold the same mesh, so Rebuild can edit it in place without
    // assigning it again.
    _mesh = std::make_shared<Engine::MeshData>();
    filter->SetSharedMesh(_mesh);
    auto* renderer = line->AddComponent<Engine::MeshRenderer>();
    auto material =
        std::make_shared<Engine::Material>("TutorialPathLine", glm::vec4(1.0f, 0.93f, 0.45f, 0.9f));
    material->blend = Engine::BlendMode::Transparent;
    material->unlit = true;
    material->doubleSided = true;
    renderer->SetSharedMaterial(material);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    lineRenderer = filter;
    TutorialEventManager::TutorialTargetSet.Subscribe(this, &PlayerPathDrawer::OnTargetSet);
    TutorialEventManager::TutorialFinished.Subscribe(this, &PlayerPathDrawer::OnFinished);
}

// The events are static and outlive this component; a subscription left behind would call into a
// destroyed object.
void PlayerPathDrawer::OnDestroy() {
    TutorialEventManager::TutorialTargetSet.Unsubscribe(this, &PlayerPathDrawer::OnTargetSet);
    TutorialEventManager::TutorialFinished.Unsubscribe(this, &PlayerPathDrawer::OnFinished);
}

void PlayerPathDrawer::OnTargetSet(glm::vec3 position) {
    _target = position;
    _corners.clear();
    // Starts the timer at its limit so the direct LateUpdate call below queries a path now and the
    // line appears without waiting for the next frame.
    _sincePath = kPathInterval;
    SetShown(true);
    LateUpdate();
}

void PlayerPathDrawer::OnFinished(int) {
    SetShown(false);
}

// The flag stops the per-frame work and the object's active state stops the drawing, so both
// change together.
void PlayerPathDrawer::SetShown(bool shown) {
    isEnabled = shown;
    if (Engine::MeshFilter* filter = lineRenderer.Get()) filter->gameObject->SetActive(shown);
}

void PlayerPathDrawer::LateUpdate() {
    if (!isEnabled) return;
    const glm::vec3 from = transform->Position();
    _sincePath += Engine::Time::DeltaTime();
    if (_corners.size() < 2 || _sincePath >= kPathInterval) {
        _sincePath = 0.0f;
        const Engine::NavMesh* mesh = GetWorld().Find<Engine::NavMesh>();
        _corners = mesh && mesh->IsBuilt() ? mesh->FindPath(from, _target) : std::vector<glm::vec3>{};
        // No mesh, an unbuilt mesh or a path of fewer than two points falls back to a straight
        // line, which keeps front() and back() below valid.
        if (_corners.size() < 2) _corners = {from, _target};
        // The path's end is the reachable point nearest the target; the line ends on the target itself.
        _corners.back() = _target;
    }
    _corners.front() = from;
    Rebuild();
}

void PlayerPathDrawer::Rebuild() {
    Engine::MeshFilter* filter = lineRenderer.Get();
    if (!filter || !_mesh) return;
    const Engine::Transform* space = filter->transform;
    _mesh->Clear();
    // Dashes laid along the corners, flat on the floor, their phase running from the target so they
    // stand still while the player walks.
    float total = 0.0f;
    // Lengths ignore height, here and in the second loop, so that the distances of both agree.
    for (size_t i = 1; i < _corners.size(); ++i) {
        glm::vec3 d = _corners[i] - _corners[i - 1];
        d.y = 0.0f;
        total += glm::length(d);
    }
    float walked = 0.0f;
    auto addQuad = [&](glm::vec3 a, glm::vec3 b, const glm::vec3& side) {
        // Corner heights are dropped: the whole ribbon lies at this one world height.
        a.y = b.y = height;
        const uint32_t base = static_cast<uint32_t>(_mesh->positions.size());
        for (const glm::vec3& p : {a - side, a + side, b + side, b - side}) {
            _mesh->positions.push_back(space->InverseTransformPoint(p));
            _mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            _mesh->indices.push_back(base + k);
    };
    for (size_t i = 1; i < _corners.size(); ++i) {
        glm::vec3 a = _corners[i - 1], b = _corners[i];
        glm::vec3 d = b - a;
        d.y = 0.0f;
        const float length = glm::length(d);
        // Corners that nearly coincide have no usable direction, and dividing by their length
        // would blow up.
        if (length < 1e-4f) continue;
        const glm::vec3 dir = d / length;
        // The direction turned a quarter in the floor plane, at half the width: 0.16 to either
        // side for a width of 0.32.
        const glm::vec3 side = glm::vec3(dir.z, 0.0f, -dir.x) * (0.5f * width);
        // Distance from the target of this segment's start decides where the dash pattern stands.
        float s = 0.0f;
        while (s < length) {
            // At 2.0 units from the target the phase is 0.3, so a dash runs for 0.3 more. At 1.6
            // the phase is 0.75, so 0.2 of gap remains.
            const float fromTarget = total - (walked + s);
            const float phase = std::fmod(fromTarget, kDash + kGap);
            // Inside a dash when the phase (measured backwards from the target) is below kDash.
            const float dashLeft = phase <= kDash ? phase : 0.0f;
            const float gapLeft = phase > kDash ? phase - kDash : 0.0f;
            if (dashLeft > 0.0f) {
                // A dash that meets a corner is cut there and goes on in the next segment, because
                // `walked` carries the pattern across.
                const float e = std::min(length, s + dashLeft);
                addQuad(a + dir * s, a + dir * e, side);
                s = e + 1e-4f;
            } else {
                // The minimum step keeps the loop moving when the phase is exactly 0 and neither
                // dash nor gap has any length left.
                s += std::max(gapLeft, 1e-3f);
            }
        }
        walked += length;
    }
    // Marks the shared mesh as changed after its contents were replaced in place.
    ++_mesh->version;
}

}  // namespace ArcadeIdle::Scripts
