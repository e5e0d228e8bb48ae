#pragma once
// One mask model: its surface state (golden, rainbow, diamond, silver), the diamonds set on it, the
// wobble while carried and the label that travels with it.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"

namespace Engine {
class Material;
class MeshRenderer;
class Transform;
class ParticleSystem;
}  // namespace Engine

namespace Game {

class PriceTag;
class RainbowUV;

/// A wobble bone: swings its object around its rest rotation while stimulated.
class MaskBone : public Engine::Component {
public:
    /// 0 stops the wobble; 1 is the full swing.
    float stimulatorAmount = 1.0f;
    /// 0 lets the bone move freely.
    float movementMuscle = 0.0f;
    float amplitudeDegrees = 6.0f;
    float frequency = 2.2f;
    void Update() override;

private:
    float _time = 0.0f;
};

class PlayerMask : public Engine::Component {
public:
    using MaskState = Game::MaskState;

    int maskID = 0;
    std::shared_ptr<Engine::Material> goldMat;
    std::shared_ptr<Engine::Material> silverMat;
    std::shared_ptr<Engine::Material> rainbowMat;
    Engine::Ref<Engine::MeshRenderer> renderer;
    Engine::Ref<PriceTag> priceTag;
    Engine::Ref<RainbowUV> rainbowUV;
    /// Places where diamonds are set; a point whose local z is 0 gets none.
    std::vector<Engine::Ref<Engine::GameObject>> diamondPoints;
    std::vector<Engine::Ref<MaskBone>> bones;
    /// Sparkles after diamonds are set; may be empty.
    Engine::Ref<Engine::ParticleSystem> sparkle;
    MaskState maskState = MaskState::Default;
    /// Local position of the mask on a customer's head at the finish.
    glm::vec3 maskOffset{0.0f, 0.35f, 0.25f};

    void SetGolden();
    void SetRainbow();
    void SetSilver();
    /// Starts the diamond routine (each call adds a new set) and sets state Diamond.
    void AddDiamond();
    /// Takes over `oldMask`'s state.
    void Inherit(const PlayerMask& oldMask);
    /// Hides the price label over the mask (the mask stays shown).
    void HidePriceTag();
    void DisableBones();
    void ActivateBones();
    /// Diamonds set so far (placed or flying).
    int DiamondCount() const { return _diamonds; }

private:
    void StartDiamondRoutine();
    int _diamonds = 0;
};

}  // namespace Game
