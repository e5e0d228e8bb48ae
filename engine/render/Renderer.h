#pragma once
// Base of components that draw a surface with materials. Materials are shared by default; GetMaterial()
// gives this renderer its own copy of the first material, made on first access, so changing it touches
// no other renderer (the rainbow mask scrolls alone). Assigning a shared material drops the copy.

#include <memory>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace Engine {

class Renderer : public Renderable {
public:
    /// Casts shadows from the directional light.
    bool castShadows = true;
    /// Darkens where other surfaces shadow it.
    bool receiveShadows = true;

    /// The first material as used now (the renderer's own copy once GetMaterial made one); may be null.
    Material* SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front().get(); }
    /// The first material's owning pointer (null when there is none).
    std::shared_ptr<Material> SharedMaterialPtr() const {
        return _materials.empty() ? nullptr : _materials.front();
    }
    /// Uses `material` (shared, not copied) as the first material.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// Every material in use (each draws the whole mesh, in order).
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// This renderer's own copy of its first material, made (from the shared one, or a white one when
    /// there is none) on first access. Never null.
    Material* GetMaterial();
    /// Own copies of every material, made on first access.
    std::vector<Material*> GetMaterials();
    /// Assigns the first material, like SetSharedMaterial: the assigned material may be shared, so the
    /// next GetMaterial still copies it before anything is changed.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    /// True when the first material is this renderer's own copy.
    bool HasMaterialInstance() const { return !_instanced.empty() && _instanced.front(); }

    /// The world-space box around what this renderer draws (an empty box at its position when nothing).
    virtual Bounds GetBounds() const = 0;

private:
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;
};

}  // namespace Engine
