/*
 * Turns a local path into a world path by passing its points and up vector through one matrix;
 * each setter here stores its input, then calls the argument-free Rebuild, which reads only
 * members.
 */
#include "engine/spline/WorldSpline.h"

#include <glm/mat3x3.hpp>

namespace Engine {

WorldSpline::WorldSpline(SplinePath local, const glm::mat4& localToWorld)
    : _local(std::move(local)), _localToWorld(localToWorld) {
    Rebuild();
}

void WorldSpline::SetLocal(SplinePath local) {
    _local = std::move(local);
    Rebuild();
}

void WorldSpline::Rebuild(const glm::mat4& localToWorld) {
    _localToWorld = localToWorld;
    Rebuild();
}

void WorldSpline::Rebuild() {
    std::vector<glm::vec3> points;
    points.reserve(_local.Points().size());
    for (const glm::vec3& p : _local.Points())
        points.push_back(glm::vec3(_localToWorld * glm::vec4(p, 1.0f)));
    // Settings first so the points are built once with them.
    _world.SetSamplesPerSegment(_local.SamplesPerSegment());
    // The 3x3 part drops translation, so moving the path leaves its up direction alone.
    _world.SetUp(glm::mat3(_localToWorld) * _local.Up());
    _world.SetClosed(_local.IsClosed());
    _world.SetPoints(std::move(points));
    _builtLocalToWorld = _localToWorld;
}

}  // namespace Engine
