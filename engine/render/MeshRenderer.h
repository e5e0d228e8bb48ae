#pragma once
// Draws the mesh of the MeshFilter on its object (or, without one, the mesh a SplineMesh generator on the
// object builds) once per material, at the object's world transform.

#include <memory>

#include "engine/core/MeshData.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace Engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    /// The mesh this renderer draws now, or null.
    std::shared_ptr<const MeshData> CurrentMesh() const;

    void Collect(RenderFrame& frame) override;
    Bounds GetBounds() const override;

private:
    mutable Ref<MeshFilter> _filter;
    mutable std::weak_ptr<const MeshData> _boundsMesh;
    mutable uint64_t _boundsVersion = 0;
    mutable Bounds _localBounds;
};

}  // namespace Engine
