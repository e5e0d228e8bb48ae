#pragma once
// The runner's view: one virtual camera per phase (the start view in the menu, the game view while
// running, a close view of the mask, the finish view and two views for the shop renovation). Exactly one
// of them holds `activeCameraPriority` after any switch, the one it replaced holds
// `deActiveCameraPriority`, and the brain on the real camera blends between them over the time given to
// the switch (0 cuts). The game view shakes through its noise gain, one shake at a time.
//
// Until the runner character hands over its transform (SetCameraTargets), the start and game cameras
// follow the character of the active level when there is one, else a marker placed at the start of the
// level's road, so the menu always frames the road that will be played.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/FlowContracts.h"

namespace Engine {
class VirtualCamera;
class CameraBrain;
class Camera;
class World;
}  // namespace Engine

namespace Game {

class GameplayController;

class CameraController : public CameraControllerBase {
public:
    /// The phases of the runner's view.
    enum class CameraType : int32_t {
        StartCamera = 0,
        GameCamera = 1,
        MaskCamera = 2,
        FinishCamera = 3,
        RenovationCamera = 4,
        RenovationMainCamera = 5,
    };

    // Serialised fields.
    Engine::Ref<Engine::VirtualCamera> startCamera;
    Engine::Ref<Engine::VirtualCamera> gameCamera;
    Engine::Ref<Engine::VirtualCamera> finishCamera;
    Engine::Ref<Engine::VirtualCamera> maskCamera;
    Engine::Ref<Engine::VirtualCamera> renovationCamera;
    Engine::Ref<Engine::VirtualCamera> renovationMainCamera;
    /// The rig's controller on the real camera; its default blend time is set by every switch.
    Engine::Ref<Engine::CameraBrain> brain;
    /// The real camera, switched off while the arcade scene is shown.
    Engine::Ref<Engine::Camera> renderCam;
    /// The blend time used for a switch asked with −1, seconds.
    float defaultBlendTime = 1.0f;
    /// The camera shown (or being blended to).
    CameraType activeCameraType = CameraType::StartCamera;
    /// The priority of the chosen camera.
    int activeCameraPriority = 10;
    /// The priority given to the camera a switch replaces.
    int deActiveCameraPriority = 9;
    /// The camera whose noise shakes the game view (the game camera, found when created).
    Engine::Ref<Engine::VirtualCamera> gameCameraBasicMultiChannelPerlin;

    /// Switches to the camera of `cameraType` with a blend of `blendTime` seconds (−1: defaultBlendTime,
    /// 0: a cut). A camera that is missing is logged and left out; the type still becomes active.
    void ActivateCamera(CameraType cameraType, float blendTime);
    /// Cuts to the start camera.
    void ActivateStartCamera() override;
    /// Blends to the game camera in 1 s.
    void ActivateGameCamera();
    /// The game and start cameras follow and look at `target`; null gives them back to the level start.
    void SetCameraTargets(Engine::Ref<Engine::Transform> target);
    /// The finish camera follows and looks at `target`.
    void SetFinishCameraTarget(Engine::Ref<Engine::Transform> target);
    /// The mask camera follows and looks at `maskTransform`.
    void SetMask(Engine::Ref<Engine::Transform> maskTransform);
    /// The renovation camera follows and looks at `target`.
    void SetRenovationCameraTarget(Engine::Ref<Engine::Transform> target);
    /// The renovation main camera follows and looks at `target`.
    void SetRenovationMainCameraTarget(Engine::Ref<Engine::Transform> target);
    /// The camera of `cameraType` (the start camera for a value outside the enumeration); may be null.
    Engine::VirtualCamera* GetCamera(CameraType cameraType) const;
    /// Gives `camera` (may be null) the inactive priority.
    void DeActivateCamera(Engine::VirtualCamera* camera);
    /// The share of a shake's strength kept when the player asked for reduced screen shake.
    static constexpr float kReducedShakeScale = 0.2f;
    /// Shakes the game view at noise gain `intensity` (times kReducedShakeScale with the reduced-shake
    /// setting) for `time` seconds of game time; ignored while a shake runs.
    void ShakeGameCamera(float intensity, float time) override;
    Engine::Transform* GameCameraTransform() const override;
    /// True while a shake runs.
    bool IsShaking() const { return _isShaking; }
    /// Enables or disables the real camera.
    void SetActive(bool isActive) override;

    /// The start and game cameras' target while the character has not handed over its own: placed at
    /// the start of the active level's road each frame.
    Engine::Transform* LevelStartTarget() const { return _levelStart.Get(); }

    /// Finds the game camera's noise and puts the active camera on top.
    void Awake() override;
    /// Subscribes the switch to the game camera to the start of play.
    void Start() override;
    /// Keeps the start and game cameras on a target (runs before the brain).
    void LateUpdate() override;

private:
    Engine::Transform* FallbackTarget();

    bool _isShaking = false;
    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<Engine::Transform> _levelStart;
};

}  // namespace Game

namespace Runner {

/// What BuildCameraObjects created.
struct CameraObjects {
    Game::CameraController* cameraController = nullptr;
    Engine::CameraBrain* brain = nullptr;
};

/// Creates the runner's virtual cameras and their CameraController in the main scene, adds a CameraBrain
/// to the object tagged "MainCamera" (logged, and no brain, when there is none), and makes the controller
/// the camera controller of `gameplay` (when given).
CameraObjects BuildCameraObjects(Engine::World& world, Game::GameplayController* gameplay);

}  // namespace Runner
