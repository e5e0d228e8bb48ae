/*
 * Moves an object along the navigation mesh, using a Detour path corridor as the authority on
 * where it stands. SetDestination plans a polygon path into the corridor, and Update steers to its
 * next corner, accelerates or brakes, and copies the corridor position to the transform. Both
 * compare the stored mesh version with the current one and call Locate when it differs, because
 * the corridor's polygon references belong to one build. A destination set before the mesh exists
 * is kept and planned by Update later.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"

MM_REFLECT(Engine::NavMeshAgent, "NavMeshAgent") {
    using T = Engine::NavMeshAgent;
    type.Base<Engine::Component>()
        .Field("speed", &T::speed)
        .Field("angularSpeed", &T::angularSpeed)
        .Field("acceleration", &T::acceleration)
        .Field("stoppingDistance", &T::stoppingDistance)
        .Field("updateRotation", &T::updateRotation)
        .Field("isStopped", &T::isStopped, Engine::FieldNotSaved);
}

namespace Engine {

namespace {

// Sizes both the corridor and the path array in SetDestination, so a planned path always fits the
// corridor.
constexpr int kMaxPath = 256;
// The same search box as NavMesh::FindPath, so both agree on which points count as on the mesh.
const glm::vec3 kExtents(2.0f, 4.0f, 2.0f);

// Ignores height: from (0, 0, 0) to (3, 2, 4) is 5.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace

NavMeshAgent::NavMeshAgent() : _corridor(std::make_unique<dtPathCorridor>()) {
    _corridor->init(kMaxPath);
}

NavMeshAgent::~NavMeshAgent() = default;

// Snaps the object to the nearest mesh point and restarts the corridor as that single polygon.
// This drops any planned polygons, so a caller with a destination must plan again. On failure the
// transform is left where it was.
bool NavMeshAgent::Locate(const glm::vec3& position) {
    _onMesh = false;
    NavMesh* mesh = GetWorld().Find<NavMesh>();
    if (!mesh || !mesh->IsBuilt()) return false;
    _meshVersion = mesh->Version();
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    mesh->Query()->findNearestPoly(&position.x, &kExtents.x, mesh->Filter(), &ref, &nearest.x);
    if (!ref) return false;
    _corridor->reset(ref, &nearest.x);
    transform->SetPosition(nearest);
    _onMesh = true;
    return true;
}

// Path and speed are forgotten even when the new position is off the mesh.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    _hasPath = false;
    _velocity = glm::vec3(0.0f);
    _remaining = 0.0f;
    return Locate(position);
}

void NavMeshAgent::OnEnable() {
    // The object may have moved while disabled, so the next Update locates it again; a kept
    // destination is then replanned from there.
    _onMesh = false;
    _velocity = glm::vec3(0.0f);
}

// Velocity is kept, so a moving agent slows at its acceleration instead of stopping dead.
void NavMeshAgent::ResetPath() {
    _hasPath = false;
    _remaining = 0.0f;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavMesh* mesh = GetWorld().Find<NavMesh>();
    if (!mesh || !mesh->IsBuilt()) {
        // Remembered: the path is planned once the mesh exists.
        _destination = target;
        _hasPath = true;
        // A straight-line estimate until a path exists.
        _remaining = Flat(transform->Position(), target);
        return false;
    }
    if ((!_onMesh || _meshVersion != mesh->Version()) && !Locate(transform->Position())) {
        _hasPath = false;
        return false;
    }
    dtNavMeshQuery* query = mesh->Query();
    dtPolyRef endRef = 0;
    glm::vec3 end(0.0f);
    query->findNearestPoly(&target.x, &kExtents.x, mesh->Filter(), &endRef, &end.x);
    if (!endRef) {
        _hasPath = false;
        return false;
    }
    dtPolyRef path[kMaxPath];
    int count = 0;
    // Starts from the corridor's position rather than the transform's, since it belongs to the
    // first polygon passed below.
    const glm::vec3 start(_corridor->getPos()[0], _corridor->getPos()[1], _corridor->getPos()[2]);
    query->findPath(_corridor->getFirstPoly(), endRef, &start.x, &end.x, mesh->Filter(), path, &count,
                    kMaxPath);
    if (count == 0) {
        _hasPath = false;
        return false;
    }
    // For a partial path, the end moves to the reachable point, so the remaining distance can run
    // down to zero.
    if (path[count - 1] != endRef) query->closestPointOnPoly(path[count - 1], &end.x, &end.x, nullptr);
    _corridor->setCorridor(&end.x, path, count);
    // Stores the snapped end, so a replan after a rebuild aims there, not at the original target.
    _destination = end;
    _hasPath = true;
    _remaining = Flat(start, end);
    return true;
}

void NavMeshAgent::Update() {
    NavMesh* mesh = GetWorld().Find<NavMesh>();
    if (!mesh || !mesh->IsBuilt()) {
        _onMesh = false;
        return;
    }
    if (!_onMesh || _meshVersion != mesh->Version()) {
        // If locating fails, the destination is kept and the next Update tries again.
        if (!Locate(transform->Position())) return;
        if (_hasPath) SetDestination(_destination);
    }
    const float dt = Time::DeltaTime();
    // Also protects the division by dt further down.
    if (dt <= 0.0f) return;
    dtNavMeshQuery* query = mesh->Query();
    // The transform is overwritten from the corridor below, so a position set directly on it does
    // not last; Warp moves both.
    const glm::vec3 pos(_corridor->getPos()[0], _corridor->getPos()[1], _corridor->getPos()[2]);

    glm::vec3 direction(0.0f);
    float wanted = 0.0f, toCorner = 0.0f;
    if (_hasPath) {
        float corners[4 * 3];
        unsigned char flags[4];
        dtPolyRef polys[4];
        const int n = _corridor->findCorners(corners, flags, polys, 4, query, mesh->Filter());
        float remaining = 0.0f;
        glm::vec3 previous = pos;
        for (int i = 0; i < n; ++i) {
            const glm::vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
            remaining += Flat(previous, c);
            previous = c;
        }
        // Only four corners are fetched. If the end is not among them, the rest is taken as a
        // straight line, so the distance may be underestimated.
        if (n > 0 && !(flags[n - 1] & DT_STRAIGHTPATH_END)) remaining += Flat(previous, _destination);
        _remaining = n > 0 ? remaining : 0.0f;
        if (n > 0 && !isStopped) {
            const glm::vec3 next(corners[0], corners[1], corners[2]);
            toCorner = Flat(pos, next);
            if (toCorner > 1e-4f) direction = glm::vec3(next.x - pos.x, 0.0f, next.z - pos.z) / toCorner;
            // Brakes so that the agent halts stoppingDistance short of the end.
            const float brake = _remaining - stoppingDistance;
            // The highest speed from which the agent can still stop in the distance left: with
            // acceleration 8, 1 unit allows 4 and 0.25 units allows 2.
            wanted = brake <= 0.01f ? 0.0f : std::min(speed, std::sqrt(2.0f * acceleration * brake));
        }
    }
    const float current = glm::length(_velocity);
    const float change = acceleration * dt;
    float next = current < wanted ? std::min(wanted, current + change) : std::max(wanted, current - change);
    // Never step past the end of the path within one frame.
    if (_hasPath) next = std::min(next, std::max(0.0f, _remaining - stoppingDistance) / dt);
    // Without a corner to steer to, a slowing agent coasts along its last direction.
    const glm::vec3 heading =
        glm::length(direction) > 0.0f ? direction : (current > 1e-4f ? _velocity / current : glm::vec3(0.0f));
    _velocity = heading * next;
    if (next > 1e-5f) {
        const glm::vec3 target = pos + _velocity * dt;
        // The corridor slides along mesh edges, so the position reached can differ from the target
        // and is read back.
        _corridor->movePosition(&target.x, query, mesh->Filter());
        const glm::vec3 moved(_corridor->getPos()[0], _corridor->getPos()[1], _corridor->getPos()[2]);
        transform->SetPosition(moved);
        if (updateRotation && next > 0.05f) {
            // Yaw 0 faces +Z, so a velocity along +X gives 90 degrees.
            const glm::quat want = glm::angleAxis(std::atan2(_velocity.x, _velocity.z), glm::vec3(0, 1, 0));
            const glm::quat have = transform->Rotation();
            const float angle = glm::degrees(glm::angle(glm::inverse(have) * want));
            const float step = angularSpeed * dt;
            // Turns by at most step degrees: 90 to go with a step of 6 blends by 6/90. The
            // comparison also keeps a zero angle out of the division.
            transform->SetRotation(angle <= step ? want : glm::slerp(have, want, step / angle));
        }
    } else {
        transform->SetPosition(pos);
    }
}

}  // namespace Engine
