#pragma once
// Plain triangle mesh data shared by mesh generators (primitives, swept road meshes) and the renderer.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

/// An indexed triangle list in the mesh's local space. Triangles wind clockwise seen from the front
/// (the left-handed convention of the world: +X right, +Y up, +Z forward).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  ///< one per position; may be empty (the renderer then flat-shades)
    std::vector<glm::vec2> uvs;      ///< one per position; may be empty
    std::vector<glm::vec4> colors;   ///< one per position; may be empty (white)
    std::vector<uint32_t> indices;   ///< three per triangle

    /// Bumped by generators whenever the data changes, so GPU copies know to re-upload.
    uint64_t version = 0;

    bool Empty() const { return indices.empty(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
        ++version;
    }
};

}  // namespace Engine
