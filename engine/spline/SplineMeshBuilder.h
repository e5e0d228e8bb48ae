#pragma once
// Meshes generated along a spline path: a cross-section profile swept along it (a road strip, a kerb)
// and source meshes repeated and bent along it (road tiles, rails). Output is in the path's space.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/core/MeshData.h"
#include "engine/spline/SplinePath.h"

namespace Engine {

/// How a profile is swept along a path.
struct SweepSettings {
    double from = 0.0;           ///< start of the swept part, percent
    double to = 1.0;             ///< end of the swept part, percent
    float segmentLength = 1.0f;  ///< largest distance between two rows of vertices along the path
    glm::vec2 offset{0.0f};      ///< added to every profile point (x right, y up)
    glm::vec2 uvScale{
        1.0f};  ///< u: repeats across the whole profile; v: repeats per world unit along the path
    glm::vec2 uvOffset{0.0f};  ///< added to every uv
};

/// Sweeps `profile` (cross-section points, x right and y up in the path's frame) along `path`. Each
/// profile edge gets its own vertices, so edges meet with a hard crease; an edge faces the side to its
/// left when walked from one point to the next (a profile laid out left to right faces up). V grows
/// with the distance from the path's start, so a texture offset in V scrolls along the road.
/// Rows: ceil(swept length / segmentLength) + 1; vertices: rows x edges x 2; triangles:
/// (rows - 1) x edges x 2. Returns an empty mesh for an invalid path, an empty range or fewer than two
/// profile points.
MeshData BuildSweptMesh(const SplinePath& path, std::span<const glm::vec2> profile,
                        const SweepSettings& settings = {});
/// A flat strip `width` wide centred on the path, facing up: the plain road surface.
MeshData BuildSweptMesh(const SplinePath& path, float width, const SweepSettings& settings = {});
/// Appends a swept profile to `out` (see BuildSweptMesh); keeps `out`'s attributes one per position.
void AppendSweptMesh(MeshData& out, const SplinePath& path, std::span<const glm::vec2> profile,
                     const SweepSettings& settings = {});

/// How source meshes are repeated and bent along a path.
struct BendSettings {
    double from = 0.0;       ///< start of the covered part, percent
    double to = 1.0;         ///< end of the covered part, percent
    int count = 0;           ///< copies along the covered part; 0: as many as fit at the meshes' own length
    glm::vec3 scale{1.0f};   ///< applied to the source before bending (z is then stretched to fit)
    glm::vec2 offset{0.0f};  ///< sideways (x) and upward (y) offset from the path
};

/// Repeats the source meshes along `path`, cycling through them, and bends each copy so that its local
/// z extent maps onto an equal share of the covered length, its x onto the path's right and its y onto
/// the path's up. Normals follow the bend (source normals, or ones computed from its triangles);
/// uvs and colours are copied. Sources without triangles or with an index out of range are skipped.
MeshData BuildBentMesh(const SplinePath& path, std::span<const MeshData* const> sources,
                       const BendSettings& settings = {});
/// Appends bent copies to `out` (see BuildBentMesh).
void AppendBentMesh(MeshData& out, const SplinePath& path, std::span<const MeshData* const> sources,
                    const BendSettings& settings = {});

/// Fills in missing normals (area-weighted from the triangles), uvs (zero) and, when some colours are
/// present, colours (white), so that every attribute holds one entry per position.
void CompleteAttributes(MeshData& mesh);

}  // namespace Engine
