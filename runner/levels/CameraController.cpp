/*
 * Picks the runner's view by priorities: a switch lowers the camera in use, raises the chosen one
 * and hands the brain the blend time. Awake puts all priorities in a known state, Start ties the
 * game view to the start of play, and LateUpdate finds a target for the start and game cameras
 * while SetCameraTargets has given none. The builder at the end creates the cameras under an
 * inactive root and activates it last, because Awake reads the camera references.
 */
#include "runner/levels/CameraController.h"

#include <glm/geometric.hpp>
#include <iterator>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/spline/SplineComputer.h"
#include "engine/tween/Tween.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/PlayerPrefKeys.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelManager.h"

MM_REFLECT(Game::CameraController, "CameraController") {
    using C = Game::CameraController;
    type.Base<Game::CameraControllerBase>()
        .Field("startCamera", &C::startCamera)
        .Field("gameCamera", &C::gameCamera)
        .Field("finishCamera", &C::finishCamera)
        .Field("maskCamera", &C::maskCamera)
        .Field("renovationCamera", &C::renovationCamera)
        .Field("renovationMainCamera", &C::renovationMainCamera)
        .Field("brain", &C::brain)
        .Field("renderCam", &C::renderCam)
        .Field("defaultBlendTime", &C::defaultBlendTime)
        .Field("activeCameraType", &C::activeCameraType)
        .Field("activeCameraPriority", &C::activeCameraPriority)
        .Field("deActiveCameraPriority", &C::deActiveCameraPriority);
}

namespace Game {

namespace {

// Indexed by the CameraType value, so the order must follow the enumeration: 2 is the mask camera
// and 3 the finish camera, although the fields above list finish before mask.
constexpr const char* kTypeNames[] = {"StartCamera",  "GameCamera",       "MaskCamera",
                                      "FinishCamera", "RenovationCamera", "RenovationMainCamera"};

// A value outside 0 to 5 gives "StartCamera", the same choice GetCamera makes for it, so the log
// names the camera that was looked up.
const char* CameraTypeName(CameraController::CameraType type) {
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < 6 ? kTypeNames[index] : "StartCamera";
}

void Aim(Engine::VirtualCamera* camera, const Engine::Ref<Engine::Transform>& target) {
    if (!camera) return;
    camera->follow = target;
    camera->lookAt = target;
}

}  // namespace

void CameraController::Awake() {
    gameCameraBasicMultiChannelPerlin = gameCamera;
    for (int i = 0; i < 6; ++i)
        if (Engine::VirtualCamera* camera = GetCamera(static_cast<CameraType>(i)))
            camera->priority = deActiveCameraPriority;
    // Raised after the loop, which has just lowered this camera along with the others.
    if (Engine::VirtualCamera* active = GetCamera(activeCameraType)) active->priority = activeCameraPriority;
    if (!_levelStart) {
        Engine::GameObject* marker = GetWorld().CreateGameObject("Level Start Target", transform);
        _levelStart = marker->transform;
    }
}

void CameraController::Start() {
    EventManager::GameplayStarted.Subscribe(this, &CameraController::ActivateGameCamera);
}

void CameraController::ActivateCamera(CameraType cameraType, float blendTime) {
    // The −1 is matched exactly; any other value, 0 included, goes to the brain as given.
    if (blendTime == -1.0f) blendTime = defaultBlendTime;
    if (Engine::CameraBrain* rig = brain.Get()) rig->defaultBlend.time = blendTime;
    // Lowering comes before raising: when the active type is asked for again, both steps hit the
    // same camera, and the reverse order would leave it at the lower priority.
    DeActivateCamera(GetCamera(activeCameraType));
    activeCameraType = cameraType;
    // With no such camera nothing is raised, but the type is already stored, so the next switch
    // starts from it and DeActivateCamera receives null.
    if (Engine::VirtualCamera* camera = GetCamera(cameraType))
        camera->priority = activeCameraPriority;
    else
        Engine::Log::Error("CameraController: no camera for ", CameraTypeName(cameraType), " on '", Name(),
                           "'; the view stays where it is");
}

void CameraController::ActivateStartCamera() {
    ActivateCamera(CameraType::StartCamera, 0.0f);
}

// Handler of GameplayStarted; the 1 s is passed outright, so defaultBlendTime has no say in it.
void CameraController::ActivateGameCamera() {
    ActivateCamera(CameraType::GameCamera, 1.0f);
}

void CameraController::SetCameraTargets(Engine::Ref<Engine::Transform> target) {
    // A stored target is what makes LateUpdate stand back; storing an empty one lets it aim both
    // cameras at the fallback on its next run.
    _target = target;
    Aim(gameCamera.Get(), target);
    Aim(startCamera.Get(), target);
}

// Nothing is stored here or in the three setters below, and LateUpdate does not touch their
// cameras, so the last target given stays.
void CameraController::SetFinishCameraTarget(Engine::Ref<Engine::Transform> target) {
    Aim(finishCamera.Get(), target);
}

void CameraController::SetMask(Engine::Ref<Engine::Transform> maskTransform) {
    Aim(maskCamera.Get(), maskTransform);
}

void CameraController::SetRenovationCameraTarget(Engine::Ref<Engine::Transform> target) {
    Aim(renovationCamera.Get(), target);
}

void CameraController::SetRenovationMainCameraTarget(Engine::Ref<Engine::Transform> target) {
    Aim(renovationMainCamera.Get(), target);
}

Engine::VirtualCamera* CameraController::GetCamera(CameraType cameraType) const {
    switch (cameraType) {
        case CameraType::GameCamera:
            return gameCamera.Get();
        case CameraType::MaskCamera:
            return maskCamera.Get();
        case CameraType::FinishCamera:
            return finishCamera.Get();
        case CameraType::RenovationCamera:
            return renovationCamera.Get();
        case CameraType::RenovationMainCamera:
            return renovationMainCamera.Get();
        case CameraType::StartCamera:
        default:
            return startCamera.Get();
    }
}

void CameraController::DeActivateCamera(Engine::VirtualCamera* camera) {
    if (camera) camera->priority = deActiveCameraPriority;
}

Engine::Transform* CameraController::GameCameraTransform() const {
    const Engine::VirtualCamera* camera = gameCamera.Get();
    return camera ? camera->transform : nullptr;
}

// Raises the noise gain of the game camera and lets a delayed call bring it back to zero. With
// reduced shake, an intensity of 1 gives a gain of 0.2.
void CameraController::ShakeGameCamera(float intensity, float time) {
    // A second hit is dropped, not queued; were it let through, the first hit's timer would end it
    // early.
    if (_isShaking) return;
    Engine::VirtualCamera* noise = gameCameraBasicMultiChannelPerlin.Get();
    if (!noise) return;
    // The reduced-shake setting keeps a hint of the hit without moving the picture much.
    noise->noiseAmplitudeGain =
        Game::PlayerPrefKeys::GetIsReducedShakeEnabled() ? intensity * kReducedShakeScale : intensity;
    // Set after the noise check, so a missing camera does not leave the flag up with no timer to
    // lower it.
    _isShaking = true;
    Engine::DOVirtual::DelayedCall(
        time,
        [this] {
            // Looked up again because the camera may be gone by the time the delay ends; the flag
            // drops either way.
            if (Engine::VirtualCamera* camera = gameCameraBasicMultiChannelPerlin.Get())
                camera->noiseAmplitudeGain = 0.0f;
            _isShaking = false;
        },
        this);
}

void CameraController::SetActive(bool isActive) {
    if (Engine::Camera* camera = renderCam.Get()) camera->SetEnabled(isActive);
}

// Tries the level controller's player, then the marker at the road's start. Without a level
// controller, level or road the marker is returned where it last stood.
Engine::Transform* CameraController::FallbackTarget() {
    GameManager* manager = GameManager::Instance;
    GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
    auto* levels = gameplay ? dynamic_cast<LevelController*>(gameplay->levelController.Get()) : nullptr;
    if (!levels) return _levelStart.Get();
    if (PlayerControllerBase* player = levels->playerController.Get()) return player->transform;
    Engine::Transform* marker = _levelStart.Get();
    LevelManager* level = levels->activeLevel.Get();
    if (marker && level && !level->splineList.empty()) {
        if (Engine::SplineComputer* road = level->splineList.front().Get()) {
            const Engine::SplineSample start = road->Evaluate(0.0);
            // Height is dropped so the marker stays level on a sloping road. A road that starts
            // straight up or down leaves almost no heading (length under 0.0001), and normalising
            // that would divide by about zero, so +z is used.
            glm::vec3 heading{start.forward.x, 0.0f, start.forward.z};
            if (glm::dot(heading, heading) < 1e-8f) heading = {0.0f, 0.0f, 1.0f};
            marker->SetPosition(start.position);
            marker->SetForward(glm::normalize(heading));
        }
    }
    return marker;
}

void CameraController::LateUpdate() {
    if (_target) return;
    Engine::Transform* fallback = FallbackTarget();
    if (!fallback) return;
    for (Engine::VirtualCamera* camera : {startCamera.Get(), gameCamera.Get()})
        if (camera && (camera->follow.Get() != fallback || camera->lookAt.Get() != fallback))
            Aim(camera, fallback);
}

}  // namespace Game

namespace Runner {

namespace {

// How one of the runner's virtual cameras frames its target.
struct Framing {
    const char* name;
    // Offset from the target, negative z being behind it: the game camera sits 8 up and 16 back
    // and aims 6 ahead through the next field.
    glm::vec3 followOffset;
    glm::vec3 trackedObjectOffset;
    glm::vec3 followDamping;
    float aimDamping;
    float fieldOfView;
};

// In the order of Game::CameraController::CameraType.
constexpr Framing kFramings[] = {
    {"Start Camera", {0.0f, 12.0f, -24.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, 0.0f, 55.0f},
    {"Game Camera", {0.0f, 8.0f, -16.0f}, {0.0f, 0.0f, 6.0f}, {0.5f, 0.3f, 0.15f}, 0.1f, 60.0f},
    {"Mask Camera", {0.0f, 0.8f, -2.6f}, {0.0f, 0.6f, 0.0f}, {0.2f, 0.2f, 0.2f}, 0.1f, 40.0f},
    // Aimed below the desk, so the customer, the mask and its price stand in the upper half of the
    // frame, above the offer and its answers.
    {"Finish Camera", {0.0f, 6.5f, -8.5f}, {0.0f, -1.4f, 0.0f}, {0.4f, 0.4f, 0.4f}, 0.2f, 55.0f},
    {"Renovation Camera", {0.0f, 13.0f, -13.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 0.3f, 55.0f},
    {"Renovation Main Camera", {0.0f, 6.0f, -9.0f}, {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 0.3f, 55.0f},
};

}  // namespace

CameraObjects BuildCameraObjects(Engine::World& world, Game::GameplayController* gameplay) {
    CameraObjects objects;
    Engine::GameObject* root = world.CreateGameObject("CameraController", world.MainScene());
    // Created inactive so that Awake sees every camera wired.
    root->SetActive(false);
    auto* controller = root->AddComponent<Game::CameraController>();
    // Same order as kFramings and CameraType; the loop pairs row and slot by index, so a new row
    // needs a new slot too.
    Engine::Ref<Engine::VirtualCamera>* slots[] = {
        &controller->startCamera,  &controller->gameCamera,       &controller->maskCamera,
        &controller->finishCamera, &controller->renovationCamera, &controller->renovationMainCamera};
    for (size_t i = 0; i < std::size(kFramings); ++i) {
        const Framing& framing = kFramings[i];
        Engine::GameObject* object = world.CreateGameObject(framing.name, root->transform);
        auto* camera = object->AddComponent<Engine::VirtualCamera>();
        camera->body = Engine::VirtualCamera::Body::Transposer;
        camera->binding = Engine::VirtualCamera::Binding::LockToTargetWithWorldUp;
        camera->followOffset = framing.followOffset;
        camera->trackedObjectOffset = framing.trackedObjectOffset;
        camera->followDamping = framing.followDamping;
        camera->aimDamping = framing.aimDamping;
        camera->fieldOfView = framing.fieldOfView;
        camera->farClipPlane = 400.0f;
        *slots[i] = camera;
    }
    // The impact shake: a short, quick jolt of at most a third of a unit and two degrees at gain 1.
    if (Engine::VirtualCamera* game = controller->gameCamera.Get()) {
        game->noisePositionAmplitude = {0.3f, 0.3f, 0.1f};
        game->noiseRotationAmplitude = {2.0f, 1.5f, 1.0f};
        game->noiseFrequency = 12.0f;
    }

    if (Engine::Camera* main = Engine::Camera::Main(world)) {
        controller->renderCam = main;
        auto* brain = main->gameObject->GetComponent<Engine::CameraBrain>();
        if (!brain) brain = main->gameObject->AddComponent<Engine::CameraBrain>();
        brain->defaultBlend.time = controller->defaultBlendTime;
        controller->brain = brain;
        objects.brain = brain;
    } else {
        // The controller is still built: its brain and renderCam stay empty, and its methods test
        // both before use.
        Engine::Log::Error(
            "BuildCameraObjects: no camera tagged \"MainCamera\"; the runner view is not shown");
    }
    // Awake runs from here, with the slots filled, and sets the priorities.
    root->SetActive(true);
    if (gameplay) gameplay->cameraController = controller;
    objects.cameraController = controller;
    return objects;
}

}  // namespace Runner
