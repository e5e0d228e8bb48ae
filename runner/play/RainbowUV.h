#pragma once
// Scrolls the texture offset of a mask's own material copy once started (the rainbow surface).

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Renderer;
}

namespace Game {

class RainbowUV : public Engine::Component {
public:
    glm::vec2 uvAnimationRate{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    glm::vec2 uvOffset{0.0f, 0.0f};
    bool isActive = false;

    /// Gives `renderer` its own material copy (other masks do not scroll) and starts scrolling it.
    void StartUV(Engine::Renderer* renderer);
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Renderer> _renderer;
};

}  // namespace Game
