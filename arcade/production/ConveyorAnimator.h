#pragma once
// Scrolls a belt: on every progress step of its machine the belt's own material instance moves its
// texture offset by uvAnimationRate × deltaTime, so the belt runs whenever the machine steps, at the same
// speed whoever runs it.

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class MeshRenderer;
}

namespace ArcadeIdle::Scripts::ProductionLine {

class ProductionLineBase;

class ConveyorAnimator : public Engine::Component {
public:
    /// The machine it follows.
    Engine::Ref<ProductionLineBase> productionLineBase;
    /// Texture offset change per second of machine steps.
    glm::vec2 uvAnimationRate{1.0f, 0.0f};
    /// The texture property scrolled.
    std::string textureName = "_MainTex";
    /// The current offset.
    glm::vec2 uvOffset{0.0f};

    void Awake() override;
    /// Gives the belt its own material instance.
    void Start() override;

private:
    void OnPercent(float percent);
    Engine::Ref<Engine::MeshRenderer> _renderer;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
