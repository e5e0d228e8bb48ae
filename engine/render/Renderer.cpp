/*
 * Manages a renderer's material slots and copies a material only when a caller asks for one to
 * change. Two parallel vectors hold the state: the materials, and a flag per slot telling whether
 * that slot is this renderer's own copy. They must keep the same length, so each change to one is
 * matched in the other.
 */
#include "engine/render/Renderer.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::Renderable, "Renderable") {
    type.Base<Engine::Component>();
}

MM_REFLECT(Engine::Renderer, "Renderer") {
    type.Base<Engine::Renderable>()
        .Field("castShadows", &Engine::Renderer::castShadows)
        .Field("receiveShadows", &Engine::Renderer::receiveShadows);
}

namespace Engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _instanced.push_back(false);
        return;
    }
    // Replaces slot 0 only; further slots keep their materials and flags.
    _materials.front() = std::move(material);
    _instanced.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instanced.assign(_materials.size(), false);
}

Material* Renderer::GetMaterial() {
    if (_materials.empty()) {
        _materials.push_back(nullptr);
        _instanced.push_back(false);
    }
    // The flag makes the copy happen once: later calls return the same pointer until a shared
    // material is assigned. The renderer keeps ownership of it.
    if (!_instanced.front()) {
        _materials.front() = _materials.front() ? _materials.front()->Instantiate()
                                                : std::make_shared<Material>("Default (Instance)");
        _instanced.front() = true;
    }
    return _materials.front().get();
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < _materials.size(); ++i) {
        // Slots already copied, for example slot 0 by GetMaterial, are reused rather than copied
        // again. With no slots the result is empty, whereas GetMaterial creates one.
        if (!_instanced[i]) {
            _materials[i] = _materials[i] ? _materials[i]->Instantiate()
                                          : std::make_shared<Material>("Default (Instance)");
            _instanced[i] = true;
        }
        out.push_back(_materials[i].get());
    }
    return out;
}

}  // namespace Engine
