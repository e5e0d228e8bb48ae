/*
 * Generates geometry along a SplinePath in two ways: sweeping a 2D profile into strips, or
 * repeating source meshes and bending them to the path. Both start with CoveredRange, which turns
 * the clip percents into distances, and both place vertices by offsetting a path sample along its
 * right and up axes. The Append functions add to an existing mesh, first calling
 * CompleteAttributes so its arrays line up with the positions; the Build functions do the same
 * into an empty mesh. When there is nothing to build, they return before changing the output or
 * its version.
 */
#include "engine/spline/SplineMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine {
namespace {

// Distances along the path of the part between two percents, or false when it is empty.
bool CoveredRange(const SplinePath& path, double from, double to, double& start, double& length) {
    // Example: on a path of length 40, percents 0.25 to 0.75 give start 10 and length 20.
    // Non-finite percents become the path's ends, and a reversed or empty range gives false.
    if (!path.IsValid()) return false;
    if (!std::isfinite(from)) from = 0.0;
    if (!std::isfinite(to)) to = 1.0;
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (to <= from) return false;
    start = from * path.Length();
    length = (to - from) * path.Length();
    return length > 0.0;
}

glm::vec3 Place(const SplineSample& s, float x, float y) {
    // There is no z here: the position along the path is settled by the sample the caller chose.
    return s.position + s.Right() * x + s.up * y;
}

}  // namespace

void CompleteAttributes(MeshData& mesh) {
    const size_t n = mesh.positions.size();
    // A count that does not match the positions discards the existing normals and computes the
    // whole set anew.
    if (mesh.normals.size() != n) {
        mesh.normals.assign(n, glm::vec3(0.0f));
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            // Clockwise front faces: cross(b - a, c - a) points out of the front (see MeshData).
            const glm::vec3 face =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            // The cross product is not normalised, so its length grows with the triangle's area
            // and larger faces weigh more in a shared vertex's normal.
            mesh.normals[a] += face;
            mesh.normals[b] += face;
            mesh.normals[c] += face;
        }
        for (glm::vec3& normal : mesh.normals) {
            const float len = glm::length(normal);
            // Vertices used by no triangle, or just by degenerate ones, have a zero sum and get
            // straight up instead of a division by zero.
            normal = len > 1e-12f ? normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
        }
    }
    if (mesh.uvs.size() != n) mesh.uvs.resize(n, glm::vec2(0.0f));
    // An empty colour array stays empty, meaning the mesh has no colours; a partial one is filled
    // up with white.
    if (!mesh.colors.empty() && mesh.colors.size() != n) mesh.colors.resize(n, glm::vec4(1.0f));
}

void AppendSweptMesh(MeshData& out, const SplinePath& path, std::span<const glm::vec2> profile,
                     const SweepSettings& settings) {
    double start = 0.0, length = 0.0;
    if (profile.size() < 2 || !CoveredRange(path, settings.from, settings.to, start, length)) return;
    CompleteAttributes(out);

    // Profile u: distance along the profile, 0 at its first point and 1 at its last.
    std::vector<float> u(profile.size(), 0.0f);
    // Example: points at x = -2, 0 and 6 on one line give running lengths 0, 2 and 8, and so u
    // values 0, 0.25 and 1.
    for (size_t j = 1; j < profile.size(); ++j)
        u[j] = u[j - 1] + glm::distance(profile[j - 1], profile[j]);
    const float profileLength = u.back();
    for (float& value : u)
        value = profileLength > 0.0f ? value / profileLength : 0.0f;

    const float segmentLength = settings.segmentLength > 1e-4f && std::isfinite(settings.segmentLength)
                                    ? settings.segmentLength
                                    : 1.0f;
    // Rows are spread evenly and never farther apart than segmentLength: length 10 with segments
    // of 4 gives 4 rows about 3.33 apart. The small subtraction stops rounding noise from adding a
    // row when the length divides exactly, and two rows are the least that can form a strip.
    const int rows = std::max(2, static_cast<int>(std::ceil(length / segmentLength - 1e-9)) + 1);
    std::vector<SplineSample> samples(rows);
    std::vector<float> v(rows);
    for (int i = 0; i < rows; ++i) {
        const double distance = start + length * i / (rows - 1);
        samples[i] = path.Evaluate(distance / path.Length());
        // v is measured from the start of the path, not of the clipped part, so channels that meet
        // at a clip point with equal UV settings also agree in v.
        v[i] = static_cast<float>(distance) * settings.uvScale.y + settings.uvOffset.y;
    }

    const bool withColors = !out.colors.empty();
    const size_t added = (profile.size() - 1) * rows * 2;
    out.positions.reserve(out.positions.size() + added);
    out.normals.reserve(out.normals.size() + added);
    out.uvs.reserve(out.uvs.size() + added);
    out.indices.reserve(out.indices.size() + (profile.size() - 1) * (rows - 1) * 6);
    // Each profile edge gets its own pair of vertices per row. Neighbouring edges share none,
    // which keeps corners hard and lets each side have its own normal.
    for (size_t j = 0; j + 1 < profile.size(); ++j) {
        const glm::vec2 a = profile[j] + settings.offset;
        const glm::vec2 b = profile[j + 1] + settings.offset;
        const glm::vec2 edge = b - a;
        // Coincident profile points have no direction to normalise. Skipping them leaves no gap,
        // as the edge has practically no width.
        if (glm::dot(edge, edge) <= 1e-12f) continue;
        // Example: the edge (1, 0) gives the side (0, 1), so a profile laid out left to right
        // faces up.
        const glm::vec2 side = glm::normalize(glm::vec2(-edge.y, edge.x));  // left of the edge's direction
        const auto base = static_cast<uint32_t>(out.positions.size());
        for (int i = 0; i < rows; ++i) {
            const SplineSample& s = samples[i];
            const glm::vec3 normal = glm::normalize(s.Right() * side.x + s.up * side.y);
            out.positions.push_back(Place(s, a.x, a.y));
            out.positions.push_back(Place(s, b.x, b.y));
            out.normals.push_back(normal);
            out.normals.push_back(normal);
            out.uvs.emplace_back(u[j] * settings.uvScale.x + settings.uvOffset.x, v[i]);
            out.uvs.emplace_back(u[j + 1] * settings.uvScale.x + settings.uvOffset.x, v[i]);
            if (withColors) {
                out.colors.emplace_back(1.0f);
                out.colors.emplace_back(1.0f);
            }
        }
        for (int i = 0; i + 1 < rows; ++i) {
            const uint32_t a0 = base + 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
            // Two triangles per cell, wound so that their front is on the side the normal points
            // to.
            out.indices.insert(out.indices.end(), {a0, a1, b1, a0, b1, b0});
        }
    }
    ++out.version;
}

MeshData BuildSweptMesh(const SplinePath& path, std::span<const glm::vec2> profile,
                        const SweepSettings& settings) {
    MeshData mesh;
    AppendSweptMesh(mesh, path, profile, settings);
    return mesh;
}

MeshData BuildSweptMesh(const SplinePath& path, float width, const SweepSettings& settings) {
    const float half = 0.5f * std::abs(width);
    // Ordered left to right so the strip faces up. The sign of width is dropped, and a zero or NaN
    // width returns an empty mesh.
    const glm::vec2 strip[2] = {{-half, 0.0f}, {half, 0.0f}};
    if (!(half > 0.0f)) return {};
    return BuildSweptMesh(path, std::span<const glm::vec2>(strip), settings);
}

void AppendBentMesh(MeshData& out, const SplinePath& path, std::span<const MeshData* const> sources,
                    const BendSettings& settings) {
    double start = 0.0, length = 0.0;
    if (!CoveredRange(path, settings.from, settings.to, start, length)) return;

    // The usable sources, each with its attributes completed and its z extent.
    struct Source {
        MeshData mesh;
        float zMin = 0.0f, zMax = 0.0f;
        std::vector<float> rowT;  // distinct normalised z values, ascending
        std::vector<uint32_t> rowOfVertex;
    };
    std::vector<Source> usable;
    for (const MeshData* source : sources) {
        if (!source || source->positions.empty() || source->indices.size() < 3) continue;
        const size_t vertexCount = source->positions.size();
        // One index out of range rejects the whole source, since the loops below use the indices
        // unchecked.
        if (std::any_of(source->indices.begin(), source->indices.end(),
                        [&](uint32_t index) { return index >= vertexCount; }))
            continue;
        Source s;
        // Works on a copy because the source is const and its missing normals or UVs are filled in
        // here.
        s.mesh = *source;
        CompleteAttributes(s.mesh);
        s.zMin = s.zMax = s.mesh.positions.front().z;
        for (const glm::vec3& p : s.mesh.positions) {
            s.zMin = std::min(s.zMin, p.z);
            s.zMax = std::max(s.zMax, p.z);
        }
        usable.push_back(std::move(s));
    }
    if (usable.empty()) return;

    const glm::vec3 scale = settings.scale;
    double meanDepth = 0.0;
    for (const Source& s : usable)
        meanDepth += (s.zMax - s.zMin) * std::abs(scale.z);
    meanDepth /= static_cast<double>(usable.size());
    int count = settings.count;
    // Picks the count whose copies need the least stretching: length 10 with a mean depth of 3
    // rounds 3.33 to 3 copies. Sources flat in z give no depth to divide by, so one copy is used.
    if (count <= 0)
        count = meanDepth > 1e-6 ? std::max(1, static_cast<int>(std::lround(length / meanDepth))) : 1;
    // Every copy gets an equal span, whatever the depth of its own source: 10 / 3 is about 3.33
    // units each in that example.
    const double span = length / count;
    const bool mirrorZ = scale.z < 0.0f;

    // Vertices of one source share few distinct z values (rows); each row is evaluated once per copy.
    for (Source& s : usable) {
        const float depth = s.zMax - s.zMin;
        std::vector<float> t(s.mesh.positions.size());
        for (size_t v = 0; v < t.size(); ++v) {
            // Maps z to 0..1 across the source's depth; a flat source sits at 0.5, the middle of
            // its span. Mirroring reverses the order along the path.
            float value = depth > 0.0f ? (s.mesh.positions[v].z - s.zMin) / depth : 0.5f;
            t[v] = mirrorZ ? 1.0f - value : value;
        }
        s.rowT = t;
        std::sort(s.rowT.begin(), s.rowT.end());
        s.rowT.erase(std::unique(s.rowT.begin(), s.rowT.end()), s.rowT.end());
        s.rowOfVertex.resize(t.size());
        // The lookup finds an exact match, because rowT holds the same float values with
        // duplicates removed. A box with vertices at its two ends alone needs just 2 path samples
        // per copy.
        for (size_t v = 0; v < t.size(); ++v)
            s.rowOfVertex[v] =
                static_cast<uint32_t>(std::lower_bound(s.rowT.begin(), s.rowT.end(), t[v]) - s.rowT.begin());
    }

    CompleteAttributes(out);
    bool withColors = !out.colors.empty();
    // One coloured source is enough to give the whole output colours; the vertices already there
    // and the uncoloured sources become white.
    for (const Source& s : usable)
        withColors = withColors || !s.mesh.colors.empty();
    if (withColors) out.colors.resize(out.positions.size(), glm::vec4(1.0f));

    std::vector<SplineSample> rows;
    for (int copy = 0; copy < count; ++copy) {
        // Sources take turns: two sources and five copies give A B A B A.
        const Source& s = usable[copy % usable.size()];
        // The depth here is unscaled. The size of scale.z cancels out in the stretch and affects
        // just the automatic count; its sign decides the mirroring.
        const float depth = s.zMax - s.zMin;
        // Stretch along the path: the source's z extent becomes one span (signed when mirrored).
        const float stretch =
            depth > 0.0f ? static_cast<float>(span / depth) * (mirrorZ ? -1.0f : 1.0f) : 1.0f;
        // An odd number of mirrored axes turns triangles inside out; swapping two indices below
        // turns them back.
        const bool flip = scale.x * scale.y * stretch < 0.0f;
        rows.resize(s.rowT.size());
        // Example: start 10, span 4, copy 2 and row 0.5 give distance 10 + 2.5 * 4 = 20. Row 1 of
        // one copy falls on row 0 of the next, so copies from sources with depth meet end to end.
        for (size_t r = 0; r < rows.size(); ++r)
            rows[r] = path.Evaluate((start + (copy + s.rowT[r]) * span) / path.Length());

        const auto base = static_cast<uint32_t>(out.positions.size());
        for (size_t v = 0; v < s.mesh.positions.size(); ++v) {
            // The vertex's z is used up in choosing the row; x and y are then laid out flat in
            // that row's frame.
            const SplineSample& frame = rows[s.rowOfVertex[v]];
            const glm::vec3& p = s.mesh.positions[v];
            out.positions.push_back(
                Place(frame, p.x * scale.x + settings.offset.x, p.y * scale.y + settings.offset.y));
            // Normals take the inverse of the scale (inverse transpose of a diagonal map).
            const glm::vec3& n = s.mesh.normals[v];
            const glm::vec3 bent = frame.Right() * (n.x / scale.x) + frame.up * (n.y / scale.y) +
                                   frame.forward * (n.z / stretch);
            // A zero scale makes the divisions above infinite or NaN, and the normal then falls
            // back to the frame's up.
            const float len = glm::length(bent);
            out.normals.push_back(len > 1e-12f && std::isfinite(len) ? bent / len : frame.up);
            out.uvs.push_back(s.mesh.uvs[v]);
            if (withColors) out.colors.push_back(s.mesh.colors.empty() ? glm::vec4(1.0f) : s.mesh.colors[v]);
        }
        for (size_t i = 0; i + 2 < s.mesh.indices.size(); i += 3) {
            // Source indices count from 0, so base shifts them past the vertices already in the
            // output.
            const uint32_t a = base + s.mesh.indices[i], b = base + s.mesh.indices[i + 1],
                           c = base + s.mesh.indices[i + 2];
            if (flip)
                out.indices.insert(out.indices.end(), {a, c, b});
            else
                out.indices.insert(out.indices.end(), {a, b, c});
        }
    }
    ++out.version;
}

MeshData BuildBentMesh(const SplinePath& path, std::span<const MeshData* const> sources,
                       const BendSettings& settings) {
    MeshData mesh;
    AppendBentMesh(mesh, path, sources, settings);
    return mesh;
}

}  // namespace Engine
