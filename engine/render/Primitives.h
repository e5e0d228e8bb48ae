#pragma once
// Mesh generators for the primitives the game's art is built from, and small mesh utilities.
// Every generator returns an indexed MeshData with outward normals, UVs and triangles wound
// clockwise seen from outside (the left-handed convention of the world).

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/MeshData.h"

namespace Engine {

/// Options shared by every generator.
struct MeshOptions {
    /// Give every triangle its own vertices and face normal (the faceted look) instead of smooth normals.
    bool flat = false;
    /// When set, every vertex gets this colour; otherwise the colour channel stays empty (white).
    std::optional<glm::vec4> color;
};

/// The unit primitives, sized like the usual engines' built-ins.
enum class PrimitiveType {
    Cube,      ///< 1 × 1 × 1 box centred on the origin
    Sphere,    ///< diameter 1
    Capsule,   ///< height 2 along Y, diameter 1
    Cylinder,  ///< height 2 along Y, diameter 1
    Plane,     ///< 10 × 10 in XZ, facing +Y
    Quad,      ///< 1 × 1 in XY, facing −Z (towards a camera looking along +Z)
    Cone,      ///< base diameter 1 at y = 0, apex at y = 1
    Torus,     ///< ring radius 0.5 in XZ, tube radius 0.15
};

namespace Primitives {

/// Axis-aligned box of `size`, centred on the origin.
MeshData Box(glm::vec3 size = glm::vec3(1.0f), const MeshOptions& options = {});
/// UV sphere of `radius` with `segments` around Y (≥ 3) and `rings` from pole to pole (≥ 2).
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16, const MeshOptions& options = {});
/// Cylinder along Y of total `height`, centred on the origin, with caps.
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24,
                  const MeshOptions& options = {});
/// Capsule along Y of total `height` (including both hemispheres), centred on the origin.
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8,
                 const MeshOptions& options = {});
/// Plane in XZ facing +Y, `size` along X and Z, split into `subdivisions` cells per side.
MeshData Plane(glm::vec2 size = glm::vec2(10.0f), int subdivisions = 1, const MeshOptions& options = {});
/// Quad in XY facing −Z, `size` wide and high, centred on the origin.
MeshData Quad(glm::vec2 size = glm::vec2(1.0f), const MeshOptions& options = {});
/// Cone with its base disc at y = 0 and apex at y = `height`.
MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 24, const MeshOptions& options = {});
/// Torus in the XZ plane: `ringRadius` to the tube's centre line, `tubeRadius` of the tube.
MeshData Torus(float ringRadius = 0.5f, float tubeRadius = 0.15f, int ringSegments = 32,
               int tubeSegments = 12, const MeshOptions& options = {});

/// The unit primitive of `type` (see PrimitiveType), freshly generated at the game's low-poly detail
/// (16 segments around; the software rasteriser pays for every triangle).
MeshData Create(PrimitiveType type, const MeshOptions& options = {});
/// A process-wide shared copy of the unit primitive, smooth or flat. Never modified after creation.
std::shared_ptr<const MeshData> Shared(PrimitiveType type, bool flat = false);
/// For a mesh returned by Shared(), the same primitive at low detail (about a quarter of the triangles),
/// which the renderer draws where the primitive covers only a few pixels; null for any other mesh.
std::shared_ptr<const MeshData> LowDetail(const MeshData* sharedMesh);
/// The primitive named `name` ("Cube", "Sphere", …, case-insensitive), or nothing.
std::optional<PrimitiveType> TypeFromName(std::string_view name);
/// The name of `type` as TypeFromName reads it.
std::string_view TypeName(PrimitiveType type);

}  // namespace Primitives

namespace MeshUtil {

/// Unshares vertices so that every triangle has its own three, each with the face normal.
void Flatten(MeshData& mesh);
/// Recomputes smooth normals as the area-weighted average of the faces that share each vertex.
void RecalculateNormals(MeshData& mesh);
/// Sets every vertex colour to `color`.
void SetColor(MeshData& mesh, const glm::vec4& color);
/// Appends `source` transformed by `transform` (normals by its inverse transpose). Missing UVs become 0 and
/// missing colours white; normals are kept only when both sides have them (else the result is flat-shaded).
void Append(MeshData& target, const MeshData& source, const glm::mat4& transform = glm::mat4(1.0f));
/// Smallest and largest corner of the positions; both zero for an empty mesh.
void ComputeBounds(const MeshData& mesh, glm::vec3& minCorner, glm::vec3& maxCorner);
/// True when every channel is either empty or one per position and every index is in range.
bool IsValid(const MeshData& mesh);

}  // namespace MeshUtil

}  // namespace Engine
