#pragma once
// Holds the mesh a MeshRenderer on the same object draws: set from code, or a built-in primitive named
// in data ("primitive": "Cube").

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"

namespace Engine {

class MeshFilter : public Component {
public:
    // Serialised fields.
    /// A built-in primitive ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Cone", "Torus"),
    /// used when no mesh has been set from code.
    std::string primitive;
    /// Draw the primitive with flat, faceted normals.
    bool flat = false;

    /// The mesh drawn: the one set from code, else the named primitive, else null. An unknown primitive
    /// name is logged once.
    std::shared_ptr<const MeshData> SharedMesh() const;
    /// Draws `mesh` (shared by pointer; a change to it and its version shows on the next frame).
    void SetSharedMesh(std::shared_ptr<const MeshData> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<const MeshData> _mesh;
    mutable std::shared_ptr<const MeshData> _primitiveMesh;
    mutable std::string _resolved;
    mutable bool _resolvedFlat = false;
};

}  // namespace Engine
