#pragma once
// The runner's one-off effects: a pooled particle burst per kind (gate taken, money picked up,
// obstacle hit, mask level changed), the camera punch of a gate and the red flash of a hit. Every
// burst is scaled to the chosen graphics quality (fewer particles at Low), so a busy road stays cheap.

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Particles.h"
#include "util/ParticlePool.h"

namespace Engine {
class World;
namespace UI {
class Image;
}
}  // namespace Engine

namespace Game {

class GameplayController;

/// A particle pool whose bursts take a look (settings, tint and particle amount) at every play.
class EffectPool : public Tools::ParticlePool {
public:
    /// The settings every instance is given when it plays.
    Engine::ParticleSettings look;
    /// Multiplies the start colours of the next burst.
    glm::vec4 tint{1.0f};
    /// Multiplies the burst counts of the next burst (at least one particle stays).
    float amount = 1.0f;

protected:
    void Show(Engine::ParticleSystem& instance) override;
};

class ParticlePoolController : public Engine::Component {
public:
    enum class EffectType : int {
        GatePass = 0,   ///< a burst in the gate's colour with a ring of sparks
        MoneyPickup,    ///< gold sparkles rising from the pickup
        ObstacleHit,    ///< red and orange shards
        MaskLevelUp,    ///< a flat ring of light spreading around the mask, with a sparkle pop
        MaskLevelDown,  ///< the ring in grey-blue, smaller
        Count
    };

    /// The full-screen image that flashes red when an obstacle is hit (may be empty).
    Engine::Ref<Engine::UI::Image> screenFlash;

    /// Plays one burst of `type` at the world `position`, tinted by `tint`.
    void Play(EffectType type, const glm::vec3& position, const glm::vec4& tint = glm::vec4(1.0f));
    /// The gate burst in the gate's colour and a short punch of the game camera.
    void PlayGatePass(const glm::vec3& position, const glm::vec4& gateColor);
    /// The hit shards and a short red flash over the screen.
    void PlayObstacleHit(const glm::vec3& position);
    /// The pool of `type` (null before Awake or for Count).
    EffectPool* Pool(EffectType type) const;

    void Awake() override;

    /// The game's controller (through GameManager), or null when there is none.
    static ParticlePoolController* Current();

    /// Creates the controller with its pools and the flash image on its own canvas, and hands it to
    /// `gameplay` (when given).
    static ParticlePoolController* Create(Engine::World& world, GameplayController* gameplay);

private:
    std::array<Engine::Ref<EffectPool>, static_cast<size_t>(EffectType::Count)> _pools;
};

}  // namespace Game
