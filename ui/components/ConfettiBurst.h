#pragma once
// A burst of paper confetti over a panel: pieces are thrown up from the object's rectangle, then fall
// under gravity while they turn and flip like paper, and fade out at the end of their life. The number
// of pieces follows the graphics quality. Pieces come from a pool of small images, so repeated bursts
// create nothing new once the pool is warm.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace Tools {
class ObjectPool;
}

namespace UI {

class ConfettiBurst : public Engine::Component {
public:
    /// Pieces of one burst at the full particle amount.
    int pieceCount = 36;
    /// Seconds a piece lives (game time).
    float lifetime = 2.6f;
    /// Upward launch speed range, reference units per second.
    glm::vec2 launchSpeed{900.0f, 1500.0f};
    /// Sideways launch speed: `bias` ± `spread`, reference units per second.
    float bias = 0.0f;
    float spread = 450.0f;
    /// Downward acceleration, reference units per second².
    float gravity = 1700.0f;
    /// Size of a piece (reference units).
    glm::vec2 pieceSize{26.0f, 40.0f};
    /// Plays a burst whenever the object is enabled.
    bool playOnEnable = true;
    /// Colours picked per piece.
    std::vector<glm::vec4> colors{{1.0f, 0.80f, 0.20f, 1.0f},  {0.96f, 0.33f, 0.45f, 1.0f},
                                  {0.35f, 0.80f, 0.95f, 1.0f}, {0.55f, 0.90f, 0.40f, 1.0f},
                                  {0.80f, 0.50f, 1.0f, 1.0f},  {1.0f, 1.0f, 1.0f, 1.0f}};

    /// Throws one burst (added to the pieces still flying).
    void Play();
    /// Pieces in the air.
    size_t LiveCount() const { return _live.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Piece {
        Engine::Ref<Engine::GameObject> object;
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float angle = 0.0f;     // degrees about the view axis
        float spin = 0.0f;      // degrees per second
        float flipRate = 0.0f;  // flips per second (the paper turning over)
        float phase = 0.0f;
        float age = 0.0f;
        glm::vec4 color{1.0f};
    };
    void ReturnAll();

    Engine::Ref<Tools::ObjectPool> _pool;
    std::vector<Piece> _live;
};

}  // namespace UI
