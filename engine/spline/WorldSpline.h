#pragma once
// A spline path authored in local space together with the local-to-world transform it is shown
// through. Rebuild() re-derives the world-space curve, so world evaluations are exact until the
// transform or the local path changes again.

#include <glm/mat4x4.hpp>

#include "engine/spline/SplinePath.h"

namespace Engine {

class WorldSpline {
public:
    /// An empty path at the identity transform.
    WorldSpline() = default;
    /// `local` shown through `localToWorld`, built at once.
    explicit WorldSpline(SplinePath local, const glm::mat4& localToWorld = glm::mat4(1.0f));

    /// Replaces the local path and rebuilds the world path.
    void SetLocal(SplinePath local);
    /// The path in local space.
    const SplinePath& Local() const { return _local; }
    /// Sets the local-to-world transform; the world path keeps its old samples until Rebuild().
    void SetLocalToWorld(const glm::mat4& localToWorld) { _localToWorld = localToWorld; }
    /// The transform the next Rebuild() uses.
    const glm::mat4& LocalToWorld() const { return _localToWorld; }
    /// The transform the current world path was built with.
    const glm::mat4& BuiltLocalToWorld() const { return _builtLocalToWorld; }
    /// Rebuilds the world path from the local path and the current transform.
    void Rebuild();
    /// Sets the transform and rebuilds at once.
    void Rebuild(const glm::mat4& localToWorld);

    /// The path in world space: control points, up vector and arc lengths all transformed.
    const SplinePath& World() const { return _world; }

private:
    SplinePath _local;
    SplinePath _world;
    glm::mat4 _localToWorld{1.0f};
    glm::mat4 _builtLocalToWorld{1.0f};
};

}  // namespace Engine
