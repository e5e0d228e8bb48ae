#pragma once
// The graphics quality the player chooses: the controller that owns and stores the choice, the
// controller that turns it into light, camera, engine and physics settings, and the particle effects that
// wait for the game camera to come near before they start.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Light;
class ParticleSystem;
class Transform;
class VirtualCamera;
namespace UI {
class Dropdown;
}
}  // namespace Engine

namespace UI {

enum class GraphicQuality : int32_t { Low = 0, Mid = 1, High = 2 };

/// How many particles the one-off effects (bursts, confetti) play at `quality`, as a multiple of their
/// full count: Low 0.35, Mid 0.7, High 1; 1 for a value outside the three levels.
float ParticleAmount(GraphicQuality quality);
/// ParticleAmount of the current level.
float CurrentParticleAmount();

/// Owns the chosen level: shows it in the drop-down, stores it under "Quality" and announces it.
class GraphicQualityController : public Engine::Component {
public:
    /// Raised with every level set (the stored one at start, then each choice). Reset when the World ends.
    static Engine::Event<GraphicQuality> OnGraphicQualitySet;
    /// The current level.
    static GraphicQuality graphicQuality;

    /// The drop-down whose option index is the level (may be empty).
    Engine::Ref<Engine::UI::Dropdown> dropdown;

    /// Wires the drop-down, shows the stored level (default Mid) without a change event, announces it.
    void SetPerformance();
    /// Stores `qualityLevel`, announces it and makes it current.
    void UpdateQuality(int qualityLevel);
    void UpdateQuality(GraphicQuality quality) { UpdateQuality(static_cast<int>(quality)); }

    void Start() override;
};

/// Applies a level: the light's shadows, the game camera's far clip plane, the engine's quality level
/// and the physics settings.
class PerformanceController : public Engine::Component {
public:
    /// The scene's main light (may be empty).
    Engine::Ref<Engine::Light> light;
    /// The game's virtual camera, whose far clip plane is set (may be empty).
    Engine::Ref<Engine::VirtualCamera> mainCamera;

    /// Applies the row of `level`; a value outside the three levels changes nothing.
    void SetQuality(GraphicQuality level);
    void LowQuality();
    void MidQuality();
    void HighQuality();
    /// Falls back to Low when `isPassed` is false.
    void CheckPerformance(bool isPassed);

    void Awake() override;
    void OnDestroy() override;

private:
    void Apply(int shadows, float farClip, int engineLevel, int solverIterations, float contactOffset);
};

/// A decorative particle effect that starts only when the game camera first comes within 40 units; the
/// check runs every 6 to 9 frames (drawn per effect, so many effects spread their checks).
class ParticleLOD : public Engine::Component {
public:
    /// Distance from the game camera within which the effect starts.
    static constexpr float kStartDistance = 40.0f;

    void Start() override;
    void Update() override;

    /// True once the effect was started.
    bool Started() const { return _enabled; }
    /// Frames between two checks.
    int Period() const { return _frame; }

private:
    Engine::Ref<Engine::Transform> _camera;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    int _frame = 6;
    bool _enabled = false;
};

/// Creates "GraphicQuality" with the two controllers, wired to the drop-down, the light and the game
/// camera (each may be null); the stored level is applied when the scene starts.
GraphicQualityController* BuildGraphicQualityObjects(Engine::World& world, Engine::UI::Dropdown* dropdown,
                                                     Engine::Light* light, Engine::VirtualCamera* gameCamera);

}  // namespace UI
