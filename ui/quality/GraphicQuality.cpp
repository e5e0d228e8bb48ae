/*
 * Carries the chosen graphics level from the store or the drop-down to the settings that depend on
 * it. GraphicQualityController raises each level on a static event; PerformanceController listens
 * and writes one row of values through Apply. The order matters: listeners subscribe in Awake, and
 * the stored level is announced in Start. One-off effects read the current level through
 * CurrentParticleAmount instead, while ParticleLOD ignores the level and looks only at camera
 * distance.
 */
#include "ui/quality/GraphicQuality.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Dropdown.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/PlayerPrefKeys.h"

MM_REFLECT(UI::GraphicQualityController, "GraphicQualityController") {
    type.Base<Engine::Component>().Field("dropdown", &UI::GraphicQualityController::dropdown);
}

MM_REFLECT(UI::PerformanceController, "PerformanceController") {
    type.Base<Engine::Component>()
        .Field("light", &UI::PerformanceController::light)
        .Field("mainCamera", &UI::PerformanceController::mainCamera);
}

MM_REFLECT(UI::ParticleLOD, "ParticleLOD") {
    type.Base<Engine::Component>();
}

namespace UI {

// Levels are cast from stored integers, so the index is checked before the table is read: Mid (1)
// gives 0.7, while a stored 7 skips the table and gives 1.
float ParticleAmount(GraphicQuality quality) {
    constexpr float kAmounts[] = {0.35f, 0.7f, 1.0f};
    const auto i = static_cast<int>(quality);
    return i >= 0 && i < 3 ? kAmounts[i] : 1.0f;
}

float CurrentParticleAmount() {
    return ParticleAmount(GraphicQualityController::graphicQuality);
}

Engine::Event<GraphicQuality> GraphicQualityController::OnGraphicQualitySet;
GraphicQuality GraphicQualityController::graphicQuality = GraphicQuality::Mid;
MM_STATIC_RESET(GraphicQualityController::OnGraphicQualitySet);
// The constant exists only so that the registration runs during static initialisation. Without the
// reset, a level chosen in one World would still be current when the next begins, until its
// controller starts.
static const bool kQualityReset =
    Engine::ResetOnWorldEnd(&GraphicQualityController::graphicQuality, GraphicQuality::Mid);

// ---------------------------------------------------------------- GraphicQualityController

void GraphicQualityController::Start() {
    SetPerformance();
}

void GraphicQualityController::SetPerformance() {
    Engine::UI::Dropdown* list = dropdown.Get();
    // Each call adds a subscription, so this is meant to run once per controller, as Start does.
    if (list) list->onValueChanged.Subscribe([this](int level) { UpdateQuality(level); }, this);
    const int stored = Game::PlayerPrefKeys::Store().GetInt(Game::PlayerPrefKeys::Keys::Quality,
                                                            Game::PlayerPrefKeys::Defaults::Quality);
    // UpdateQuality is already subscribed at this point; a notifying set would write the store
    // again and announce the level twice.
    if (list) list->SetValueWithoutNotify(stored);
    graphicQuality = static_cast<GraphicQuality>(stored);
    OnGraphicQualitySet.Raise(graphicQuality);
}

// The drop-down's option index is the level itself: picking the third option passes 2, which is
// stored, raised as High and ends in Apply(2, 200, 3, 6, 0.01).
void GraphicQualityController::UpdateQuality(int qualityLevel) {
    Game::PlayerPrefKeys::Store().SetInt(Game::PlayerPrefKeys::Keys::Quality, qualityLevel);
    OnGraphicQualitySet.Raise(static_cast<GraphicQuality>(qualityLevel));
    graphicQuality = static_cast<GraphicQuality>(qualityLevel);
}

// ---------------------------------------------------------------- PerformanceController

void PerformanceController::Awake() {
    // Subscribed before any controller's Start announces the stored level.
    GraphicQualityController::OnGraphicQualitySet.Subscribe([this](GraphicQuality q) { SetQuality(q); },
                                                            this);
}

void PerformanceController::OnDestroy() {
    // The subscribed lambda captures this, and the static event can outlive the component, so the
    // subscription must not remain after it.
    GraphicQualityController::OnGraphicQualitySet.UnsubscribeAll(this);
}

void PerformanceController::SetQuality(GraphicQuality level) {
    // There is no default case, so an unknown level leaves the previous settings in place.
    switch (level) {
        case GraphicQuality::Low:
            LowQuality();
            break;
        case GraphicQuality::Mid:
            MidQuality();
            break;
        case GraphicQuality::High:
            HighQuality();
            break;
    }
}

// Engine levels run from 1 to 3 while GraphicQuality runs from 0 to 2, so the two must not be
// swapped. Low also halves the solver iterations of the other rows, 3 against 6.
void PerformanceController::LowQuality() {
    Apply(0, 100.0f, 1, 3, 0.05f);
}

void PerformanceController::MidQuality() {
    Apply(1, 150.0f, 2, 6, 0.01f);
}

void PerformanceController::HighQuality() {
    Apply(2, 200.0f, 3, 6, 0.01f);
}

// A pass changes nothing, and a failure applies the Low row without touching the stored choice or
// the current level.
void PerformanceController::CheckPerformance(bool isPassed) {
    if (!isPassed) LowQuality();
}

void PerformanceController::Apply(int shadows, float farClip, int engineLevel, int solverIterations,
                                  float contactOffset) {
    // An unset light or camera is skipped; the render and physics settings are still applied.
    if (Engine::Light* l = light.Get()) l->shadows = static_cast<Engine::LightShadows>(shadows);
    if (Engine::VirtualCamera* camera = mainCamera.Get()) camera->farClipPlane = farClip;
    Engine::World& world = GetWorld();
    // The shadow map is resized by the renderer on its next frame, not here.
    world.Get<Engine::RenderSettings>().SetQualityLevel(engineLevel);
    Engine::PhysicsWorld& physics = world.Get<Engine::PhysicsWorld>();
    physics.defaultSolverIterations = solverIterations;
    physics.defaultContactOffset = contactOffset;
}

GraphicQualityController* BuildGraphicQualityObjects(Engine::World& world, Engine::UI::Dropdown* dropdown,
                                                     Engine::Light* light,
                                                     Engine::VirtualCamera* gameCamera) {
    Engine::GameObject* go = world.CreateGameObject("GraphicQuality");
    auto* performance = go->AddComponent<PerformanceController>();
    // The references are read only when a level is announced, which waits for the controller's
    // Start, so filling them in after AddComponent is early enough.
    performance->light = light;
    performance->mainCamera = gameCamera;
    auto* controller = go->AddComponent<GraphicQualityController>();
    controller->dropdown = dropdown;
    return controller;
}

// ---------------------------------------------------------------- ParticleLOD

void ParticleLOD::Start() {
    // If any link of this chain is missing, _camera stays empty and Update never starts the
    // effect.
    if (Game::GameManager* manager = Game::GameManager::Instance)
        if (Game::GameplayController* gameplay = manager->gameplayController.Get())
            if (Game::CameraControllerBase* cameras = gameplay->cameraController.Get())
                _camera = cameras->GameCameraTransform();
    _frame = GetWorld().random.Range(6, 10);  // 6 to 9
    _particleSystem = GetComponent<Engine::ParticleSystem>();
    if (Engine::ParticleSystem* effect = _particleSystem.Get()) effect->Stop(true);
}

void ParticleLOD::Update() {
    if (_enabled) return;
    // With _frame 7 the check runs on frames 7, 14, 21 and so on. The period must not be 0, as it
    // is the divisor.
    if (GetWorld().time.frameCount % static_cast<uint64_t>(_frame) != 0) return;
    const Engine::Transform* camera = _camera.Get();
    Engine::ParticleSystem* effect = _particleSystem.Get();
    if (!camera || !effect) return;
    // The comparison is strict, so exactly 40 units does not start the effect. Once set, _enabled
    // ends all further checks, and moving away does not stop the effect.
    if (glm::distance(camera->Position(), transform->Position()) < kStartDistance) {
        effect->Play();
        _enabled = true;
    }
}

}  // namespace UI
