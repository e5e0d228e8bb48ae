#pragma once
// Moves the light on the water: scrolls the texture of a renderer's shared material at a steady speed
// (game time), so the crests of an additive highlight layer drift across the water plane.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class MeshRenderer;
}

namespace Runner {

class WaterFlow : public Engine::Component {
public:
    /// The renderer whose shared material's texture offset scrolls (its own object's when unset).
    Engine::Ref<Engine::MeshRenderer> target;
    /// Texture repeats per second along U and V.
    glm::vec2 speed{0.004f, 0.011f};

    void Start() override;
    void Update() override;
};

}  // namespace Runner
