/*
 * Moves the runner along a chain of splines by accumulated distance and lays a smoothed sideways
 * offset and a yaw on top. Start subscribes to the gameplay events and places the character;
 * StartPlayer then supplies the speeds, without which Update returns early. Each frame Update
 * advances _totalTravel, lets NextSpline switch segments when the end is reached, places the
 * moving object through PlaceOnRoad and finally offsets the children. Forward motion is the
 * product of _currentSpeed, which the stop and continue tweens drive, and speedMultiplier, which
 * other classes may set, so the two can change independently.
 */
#include "runner/play/PlayerController.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/RemoteConfigValues.h"
#include "runner/play/InputHandler.h"

// isActive and speedMultiplier describe a run in progress rather than a setting, hence
// FieldNotSaved.
MM_REFLECT(Game::PlayerController, "PlayerController") {
    using C = Game::PlayerController;
    type.Base<Game::PlayerControllerBase>()
        .Field("isActive", &C::isActive, Engine::FieldNotSaved)
        .Field("player", &C::player)
        .Field("tracker", &C::tracker)
        .Field("tracker2", &C::tracker2)
        .Field("startDistance", &C::startDistance)
        .Field("clampLimitMin", &C::clampLimitMin)
        .Field("clampLimitMax", &C::clampLimitMax)
        .Field("trackerCoef", &C::trackerCoef)
        .Field("moveSpeed", &C::moveSpeed)
        .Field("horizontalSpeed", &C::horizontalSpeed)
        .Field("horizontalMoveLerpSpeed", &C::horizontalMoveLerpSpeed)
        .Field("lookRotationClamp", &C::lookRotationClamp)
        .Field("lookDirectionMultiplier", &C::lookDirectionMultiplier)
        .Field("localLookLerp", &C::localLookLerp)
        .Field("speedMultiplier", &C::speedMultiplier, Engine::FieldNotSaved);
}

namespace Game {

std::function<void(Engine::Transform*)> PlayerController::setCameraTarget;
MM_STATIC_RESET(PlayerController::setCameraTarget);

namespace {

// The forward speed factor on the last segment, where the finish begins.
constexpr float kLastSegmentSpeed = 0.5f;

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3{0.0f, 1.0f, 0.0f});
}

// Changes x alone, so the height and depth given to the object are kept. A null transform is
// skipped.
void SetLocalX(Engine::Transform* t, float x) {
    if (!t) return;
    glm::vec3 p = t->LocalPosition();
    p.x = x;
    t->SetLocalPosition(p);
}

}  // namespace

void PlayerController::Start() {
    _transform = transform;
    // The drag is read from the scene's one InputHandler; a scene without one gets it here, or no finger
    // would ever move the character.
    if (!GetWorld().FindObjectOfType<InputHandler>(true))
        GetWorld().CreateGameObject("InputHandler")->AddComponent<InputHandler>();
    EventManager::GameplayStarted.Subscribe(this, &PlayerController::StartPlayer);
    // StopPlayer is overloaded, so the cast is needed to choose the bool version. That one clears
    // isActive and halts Update at once, while the float version only eases the speed.
    EventManager::GameplayFinished.Subscribe(
        this, static_cast<void (PlayerController::*)(bool)>(&PlayerController::StopPlayer));
    _splineIndex = 0;
    _getInput = true;
    _currentSpeed = 0.0f;
    if (splineList.empty() || !splineList.front()) {
        Engine::Log::Error("PlayerController on '", gameObject->Path(),
                           "': no road was given (splineList is empty); the character stays where it is");
        // Update checks this flag first, so a runner without a road never reaches the spline code
        // even if StartPlayer is called later.
        _isRoadFinished = true;
        return;
    }
    splineComputer = splineList.front();
    PositionPlayerInitially(startDistance);
    SetCamera();
    // A runner built after the run began missed its start: it sets off now.
    if (GameManager::IsGameplayUnderWay()) StartPlayer();
}

void PlayerController::PositionPlayerInitially(float distance) {
    Engine::SplineComputer* spline = splineComputer.Get();
    if (!spline) return;
    _totalTravel = distance;
    _splineLength = static_cast<float>(spline->CalculateLength());
    _percent = spline->Travel(0.0, _totalTravel);
    const glm::vec3 at = spline->EvaluatePosition(_percent);
    // A point slightly further along gives the facing direction. At the very end of the spline
    // both points coincide, and the check below skips LookAt because there would be no direction
    // to look in.
    const glm::vec3 ahead = spline->EvaluatePosition(std::min(1.0, _percent + 0.005));
    // The moving object comes first because its children move with it; placing a tracker earlier
    // would have its position shifted again by the parent.
    for (Engine::Transform* t : {_transform, tracker2.Get(), tracker.Get()}) {
        if (!t) continue;
        t->SetPosition(at);
        if (ahead != at) t->LookAt(ahead);
    }
    if (Engine::Transform* p = player.Get()) SetLocalX(tracker.Get(), p->LocalPosition().x * trackerCoef);
}

void PlayerController::SetCamera() {
    if (setCameraTarget) setCameraTarget(tracker.Get());
}

void PlayerController::StartPlayer() {
    isActive = true;
    // Overwrites the serialized moveSpeed, so ContinuePlayer also returns to the remote value.
    moveSpeed = TavlinSDK::RemoteConfigValues::playerMoveSpeed;
    _currentSpeed = moveSpeed;
    _horizontalCurrentSpeed = horizontalSpeed;
}

void PlayerController::StopPlayer(bool) {
    isActive = false;
}

void PlayerController::StopPlayer(float time) {
    // Only one tween may write _currentSpeed. Without the kill, an earlier stop or continue would
    // keep fighting the new one, or overwrite the immediate value set below.
    _speedTween.Kill();
    if (time == 0.0f) {
        _currentSpeed = 0.0f;
        return;
    }
    _speedTween = Engine::DOVirtual::Float(
        _currentSpeed, 0.0f, time, [this](float v) { _currentSpeed = v; }, this);
}

void PlayerController::ContinuePlayer(float time) {
    _speedTween.Kill();
    if (time == 0.0f) {
        _currentSpeed = moveSpeed;
        return;
    }
    _speedTween = Engine::DOVirtual::Float(
        _currentSpeed, moveSpeed, time, [this](float v) { _currentSpeed = v; }, this);
}

void PlayerController::SetOffset(float offset) {
    _offset = std::clamp(offset, clampLimitMin, clampLimitMax);
}

float PlayerController::RoadSpeedMultiplier() const {
    // With three segments, indices 0 and 1 give 1 and index 2 gives 0.5. The index is used instead
    // of speedMultiplier because a knock-back changes the latter.
    return _splineIndex >= static_cast<int>(splineList.size()) - 1 ? kLastSegmentSpeed : 1.0f;
}

bool PlayerController::NextSpline() {
    Engine::SplineComputer* current = splineComputer.Get();
    // Stores the unused rest of the old segment as a negative distance, to which Update then adds
    // the full step. With 0.1 left and a step of 0.3, travel becomes -0.1 and then 0.2 on the new
    // segment. It has to be computed before _percent is reset.
    _totalTravel = current ? -static_cast<float>(current->CalculateLength(_percent, 1.0)) : 0.0f;
    _percent = 0.0;
    _splineIndex += 1;
    const int count = static_cast<int>(splineList.size());
    // The index only grows between starts, so the equality holds for a single call and these
    // notifications are not repeated.
    if (_splineIndex == count - 1) {
        OnSplineFinished.Raise();
        speedMultiplier = kLastSegmentSpeed;
        EventManager::OnRoadFinished();
    }
    // With four segments this is raised on reaching index 2 and again on index 3, so listeners can
    // hear it more than once.
    if (_splineIndex >= count - 2) OnLastSpline.Raise();
    if (_splineIndex >= count) return false;
    splineComputer = splineList[_splineIndex];
    if (!splineComputer) {
        Engine::Log::Error("PlayerController on '", gameObject->Path(), "': segment ", _splineIndex,
                           " of the road is gone; the character stops");
        return false;
    }
    _splineLength = static_cast<float>(splineComputer->CalculateLength());
    return true;
}

void PlayerController::PlaceOnRoad() {
    Engine::SplineComputer* spline = splineComputer.Get();
    if (!spline) return;
    // The position is recomputed from the segment's start out of the total distance, so rounding
    // in _percent does not build up from frame to frame.
    _percent = spline->Travel(0.0, _totalTravel);
    const Engine::SplineSample sample = spline->Evaluate(_percent);
    _transform->SetPositionAndRotation(sample.position, sample.Rotation());
}

void PlayerController::Update() {
    // A speed of exactly 0 skips the whole frame, including steering and yaw, so a standing runner
    // does not react to the finger.
    if (!isActive || _currentSpeed == 0.0f || _isRoadFinished || !_transform) return;
    const float dt = GetWorld().time.deltaTime;

    // Forward move; a step past the segment's end carries into the next one.
    const float step = _currentSpeed * speedMultiplier * dt;
    // Landing exactly on the end counts as crossing. The step keeps the multiplier it was computed
    // with, so a slowdown set by NextSpline takes effect from the next frame.
    if (_splineLength <= _totalTravel + step) {
        if (!NextSpline()) {
            _isRoadFinished = true;
            return;
        }
    }
    _totalTravel += step;
    PlaceOnRoad();

    // Target offset: the drag moves the character relative to where it is.
    if (_getInput) {
        _delta = InputHandler::DeltaMouseInchesPosition().x * _horizontalCurrentSpeed;
        // The target is clamped as it accumulates, so dragging past the edge stores nothing: at
        // 2.8, a delta of 0.5 gives 3.0 with the default limits, and the first move back responds
        // immediately.
        _offset = std::clamp(_offset + _delta, clampLimitMin, clampLimitMax);
    }

    // Shown offset eases toward the target.
    _currentOffset += (_offset - _currentOffset) * std::clamp(dt * horizontalMoveLerpSpeed, 0.0f, 1.0f);
    // At 0.02 s per frame and a rate of 8, the easing above closes 16% of the gap. Its factor is
    // capped at 1 so that a long frame reaches the target instead of overshooting it.
    SetLocalX(player.Get(), _currentOffset);
    if (Engine::Transform* p = player.Get()) {
        const glm::vec3 local = p->LocalPosition();
        // Both trackers copy the character's local y and z, so they stay level with it and differ
        // in x only.
        if (Engine::Transform* t2 = tracker2.Get()) t2->SetLocalPosition({_currentOffset, local.y, local.z});
        if (Engine::Transform* t = tracker.Get())
            t->SetLocalPosition({_currentOffset * trackerCoef, local.y, local.z});
    }

    // Yaw leans into the drag, then relaxes toward straight ahead for the next frame.
    _rotation =
        std::clamp(_rotation + _delta * lookDirectionMultiplier, lookRotationClamp.x, lookRotationClamp.y);
    // Shown before it relaxes: with the defaults, a change of 0.5 units adds 8 degrees, which are
    // displayed in full, and a 0.02 s frame then leaves 7.36 to start the next one.
    if (Engine::Transform* p = player.Get()) p->SetLocalRotation(Yaw(_rotation));
    _rotation += (0.0f - _rotation) * std::clamp(localLookLerp * dt, 0.0f, 1.0f);
}

void PlayerController::OnDestroy() {
    EventManager::GameplayStarted.Unsubscribe(this, &PlayerController::StartPlayer);
    EventManager::GameplayFinished.Unsubscribe(
        this, static_cast<void (PlayerController::*)(bool)>(&PlayerController::StopPlayer));
    for (Engine::Transform* t : {player.Get(), tracker2.Get(), tracker.Get()})
        if (t) Engine::DOKill(t);
}

}  // namespace Game
