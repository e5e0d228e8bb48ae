/*
 * Turns control points in an object's local space into a sampled path that can be queried in world
 * space. Path queries go through Current, which compares the serialised fields and the transform
 * with what the last build used and resamples only what differs. Editing a field is therefore
 * enough; SetPoints and Rebuild do the work at once, changed or not.
 */
#include "engine/spline/SplineComputer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::SplineComputer, "SplineComputer") {
    type.Base<Engine::Component>()
        .Field("points", &Engine::SplineComputer::points)
        .Field("closed", &Engine::SplineComputer::closed)
        .Field("samplesPerSegment", &Engine::SplineComputer::samplesPerSegment)
        .Field("up", &Engine::SplineComputer::up);
}

namespace Engine {
namespace {

std::string WhereOf(const Component& c) {
    return c.gameObject ? c.gameObject->Path() : std::string("?");
}

}  // namespace

void SplineComputer::SetPoints(std::vector<glm::vec3> localPoints) {
    points = std::move(localPoints);
    Rebuild();
}

void SplineComputer::Rebuild() {
    RebuildLocal();
    // The transform's world version is not recorded here, so the next query may take it for new;
    // if the object has not moved, the matrix matches and nothing is resampled.
    _spline.Rebuild(transform ? transform->LocalToWorldMatrix() : glm::mat4(1.0f));
    _built = true;
}

void SplineComputer::RebuildLocal() const {
    const int samples =
        std::clamp(samplesPerSegment, SplinePath::kMinSamplesPerSegment, SplinePath::kMaxSamplesPerSegment);
    if (samples != samplesPerSegment)
        Log::Error("SplineComputer '", WhereOf(*this), "': samplesPerSegment ", samplesPerSegment,
                   " is outside ", SplinePath::kMinSamplesPerSegment, "..", SplinePath::kMaxSamplesPerSegment,
                   ", using ", samples);
    SplinePath local;
    local.SetSamplesPerSegment(samples);
    local.SetUp(up);
    local.SetClosed(closed);
    local.SetPoints(points);
    if (!local.IsValid())
        Log::Error("SplineComputer '", WhereOf(*this), "': needs at least two distinct control points, has ",
                   points.size(), "; the path has no length");
    if (glm::length(up) < 1e-6f)
        Log::Error("SplineComputer '", WhereOf(*this), "': up is a zero vector, using (0, 1, 0)");
    _spline.SetLocal(std::move(local));
    _builtPoints = points;
    _builtClosed = closed;
    // The raw value is kept, not the clamped one: 300 is built as 256, and storing 256 would make
    // every later query see a change, rebuild and log again.
    _builtSamples = samplesPerSegment;
    _builtUp = up;
    // Rebuild() bumps this even when no field changed, so a SplineMesh built from this path
    // regenerates on its next update.
    ++_localVersion;
}

// Const, yet it writes the mutable caches, so queries from two threads at once need outside
// locking.
const WorldSpline& SplineComputer::Current() const {
    const bool fieldsChanged = !_built || _builtPoints != points || _builtClosed != closed ||
                               _builtSamples != samplesPerSegment || _builtUp != up;
    if (fieldsChanged) RebuildLocal();
    if (!transform) {
        if (fieldsChanged || glm::mat4(1.0f) != _spline.BuiltLocalToWorld()) _spline.Rebuild(glm::mat4(1.0f));
    } else if (fieldsChanged || transform->WorldVersion() != _builtWorldVersion) {
        const glm::mat4& matrix = transform->LocalToWorldMatrix();
        // A new version does not prove a new placement: an equal matrix keeps the samples, and
        // recording the version below spares the next query this comparison.
        if (fieldsChanged || matrix != _spline.BuiltLocalToWorld()) _spline.Rebuild(matrix);
        _builtWorldVersion = transform->WorldVersion();
    }
    _built = true;
    return _spline;
}

const SplinePath& SplineComputer::LocalPath() const {
    return Current().Local();
}

const SplinePath& SplineComputer::WorldPath() const {
    return Current().World();
}

uint64_t SplineComputer::LocalVersion() const {
    // Brings pending field edits in first, so the number returned already counts them.
    Current();
    return _localVersion;
}

double SplineComputer::CalculateLength(double from, double to) const {
    return WorldPath().CalculateLength(from, to);
}

double SplineComputer::Travel(double startPercent, double distance, SplineDirection direction) const {
    return WorldPath().Travel(startPercent, distance, direction);
}

SplineSample SplineComputer::Evaluate(double percent) const {
    return WorldPath().Evaluate(percent);
}

glm::vec3 SplineComputer::EvaluatePosition(double percent) const {
    return WorldPath().EvaluatePosition(percent);
}

glm::vec3 SplineComputer::EvaluateDirection(double percent) const {
    return WorldPath().EvaluateDirection(percent);
}

glm::quat SplineComputer::EvaluateRotation(double percent) const {
    return WorldPath().EvaluateRotation(percent);
}

double SplineComputer::Project(const glm::vec3& worldPoint) const {
    return WorldPath().Project(worldPoint);
}

glm::vec3 SplineComputer::GetPointPosition(int index, Space space) const {
    // Reads the field, not the built path, so edits show at once; with 3 points, indices 0 to 2
    // are valid.
    if (index < 0 || index >= PointCount()) {
        Log::Error("SplineComputer '", WhereOf(*this), "': control point ", index, " does not exist (has ",
                   points.size(), ")");
        return glm::vec3(0.0f);
    }
    if (space == Space::Self || !transform) return points[index];
    return transform->TransformPoint(points[index]);
}

}  // namespace Engine
