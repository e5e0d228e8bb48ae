#pragma once
// The runner character's run along the road: forward by distance over the ordered segments of
// `splineList` (the overshoot of a frame carries into the next segment, so the character never stalls at
// a joint), sideways under the finger's relative drag within the road's limits, with a yaw that leans
// into the drag and relaxes back. Entering the last segment halves the speed and raises RoadFinished on
// the bus exactly once; running past its end stops the character for good.
//
// The object this sits on is the moving object; `player` (the visible character), `tracker` and
// `tracker2` (camera follow points) are its children and are offset sideways in local x.

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "runner/levels/LevelContracts.h"

namespace Game {

class PlayerController : public PlayerControllerBase {
public:
    /// Raised when the character enters the last segment of the road.
    Engine::Event<> OnSplineFinished;
    /// Raised when the character enters either of the last two segments.
    Engine::Event<> OnLastSpline;

    /// The run is on: set by StartPlayer, cleared when gameplay finishes.
    bool isActive = false;
    /// The segment the character is on.
    Engine::Ref<Engine::SplineComputer> splineComputer;
    /// The visible character, offset sideways in local x.
    Engine::Ref<Engine::Transform> player;
    /// Camera follow point, offset by `trackerCoef` of the character's offset.
    Engine::Ref<Engine::Transform> tracker;
    /// Second follow point, offset exactly like the character.
    Engine::Ref<Engine::Transform> tracker2;
    /// Distance along the first segment at which the character is placed.
    float startDistance = 3.0f;
    /// Left limit of the sideways offset, world units.
    float clampLimitMin = -3.0f;
    /// Right limit of the sideways offset, world units.
    float clampLimitMax = 3.0f;
    /// Factor from the character's offset to `tracker`'s.
    float trackerCoef = 0.5f;
    /// Forward speed (world units per second); replaced at run start by the remote playerMoveSpeed.
    float moveSpeed = 4.0f;
    /// World units of offset per inch of finger movement.
    float horizontalSpeed = 3.0f;
    /// Rate (per second) at which the shown offset follows the target offset.
    float horizontalMoveLerpSpeed = 8.0f;
    /// Minimum and maximum yaw of the character, degrees.
    glm::vec2 lookRotationClamp{-30.0f, 30.0f};
    /// Degrees of yaw per world unit of offset change in one frame.
    float lookDirectionMultiplier = 16.0f;
    /// Rate (per second) at which the yaw relaxes back to straight ahead.
    float localLookLerp = 4.0f;
    /// Signed factor on the forward speed: 0.5 on the last segment, negative while knocked back.
    float speedMultiplier = 1.0f;

    /// Starts the run (bound to GameplayStarted): remote speed in, sideways sensitivity set.
    void StartPlayer();
    /// Stops the run at once (bound to GameplayFinished).
    void StopPlayer(bool isSuccessful);
    /// Brings the forward speed to 0 over `time` seconds (at once for 0).
    void StopPlayer(float time);
    /// Brings the forward speed back to `moveSpeed` over `time` seconds (at once for 0).
    void ContinuePlayer(float time);
    /// Switches finger input on or off; the offset stays where it is while off.
    void SetInput(bool enabled) { _getInput = enabled; }
    /// Places the character `startDistance` along the current segment, facing along the road.
    void PositionPlayerInitially(float distance);
    /// Makes `tracker` the runner camera's follow target (through `setCameraTarget`, when wired).
    void SetCamera();

    /// Wiring to the runner camera controller: receives `tracker` when the character is placed.
    static std::function<void(Engine::Transform*)> setCameraTarget;

    // Read-outs of the run's state.
    bool GetInput() const { return _getInput; }
    bool IsRoadFinished() const { return _isRoadFinished; }
    double Percent() const { return _percent; }
    int SplineIndex() const { return _splineIndex; }
    float CurrentSpeed() const { return _currentSpeed; }
    float TotalTravel() const { return _totalTravel; }
    float Offset() const { return _offset; }
    float CurrentOffset() const { return _currentOffset; }
    float Rotation() const { return _rotation; }
    float SplineLength() const { return _splineLength; }
    /// The forward speed factor the road gives where the character is: 0.5 on the last segment, else 1.
    float RoadSpeedMultiplier() const;
    /// Sets the target sideways offset directly (clamped to the limits); tools and tests.
    void SetOffset(float offset);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Moves onto the next segment, carrying this frame's overshoot; false when there is none.
    bool NextSpline();
    void PlaceOnRoad();

    bool _getInput = true;
    bool _isRoadFinished = false;
    double _percent = 0.0;
    float _rotation = 0.0f;
    float _currentSpeed = 0.0f;
    float _horizontalCurrentSpeed = 0.0f;
    float _totalTravel = 0.0f;
    float _delta = 0.0f;
    float _offset = 0.0f;
    float _currentOffset = 0.0f;
    int _splineIndex = 0;
    Engine::Transform* _transform = nullptr;
    float _splineLength = 0.0f;
    Engine::Tween _speedTween;
};

}  // namespace Game
