/*
 * Plays the points finish as a chain of events and tween callbacks: the road's end moves the
 * runner's mask to a spot on the model, the scale tween's completion starts the turn, and the
 * turn's completion announces the mask and starts the walk. Later bus events stop the walk and
 * choose the closing animation. `_maskTaken` makes the chain run at most once, while `_mask` is
 * filled only when a spot was found. The callbacks hold a Ref to the controller and do nothing if
 * it is gone.
 */
#include "runner/finish/EndGirlController.h"

#include <numeric>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/spline/SplineFollower.h"
#include "game/EventManager.h"
#include "runner/finish/EndGirlMaskSpot.h"
#include "runner/finish/PointsFinishContext.h"
#include "runner/levels/CameraController.h"
#include "runner/levels/LevelData.h"
#include "runner/play/PlayerMask.h"

namespace Game {
MM_JSON_VIA_REFLECTION(EndGirlController::MaskData)
}  // namespace Game

MM_REFLECT(Game::EndGirlController::MaskData, "EndGirlMaskData") {
    using M = Game::EndGirlController::MaskData;
    type.Field("maskID", &M::maskID).Field("mask", &M::mask);
}

MM_REFLECT(Game::EndGirlController, "EndGirlController") {
    using C = Game::EndGirlController;
    type.Base<Engine::Component>()
        .Field("masks", &C::masks)
        .Field("animator", &C::animator)
        .Field("splineFollower", &C::splineFollower)
        .Field("maskMoveDuration", &C::maskMoveDuration);
}

namespace Game {

void EndGirlController::Awake() {
    if (!animator) animator = GetComponent<Engine::Animator>();
    EventManager::RoadFinished.Subscribe(this, &EndGirlController::PutMask);
    EventManager::DressSelectionFinished.Subscribe(this, &EndGirlController::SetIdle);
    EventManager::PointsFinished.Subscribe(this, &EndGirlController::SetAnim);
    if (Engine::SplineFollower* follower = splineFollower.Get()) follower->SetEnabled(false);
    // Markers are read only when no entries are authored. Each id of a marker becomes its own
    // entry, so a marker listing 1 and 2 gives two entries with the same transform.
    if (masks.empty())
        for (EndGirlMaskSpot* spot : gameObject->GetComponentsInChildren<EndGirlMaskSpot>(true))
            for (int id : spot->maskIDs)
                masks.push_back({id, spot->transform});
}

void EndGirlController::Start() {
    if (CameraController* cameras = PointsFinish::Cameras()) cameras->SetFinishCameraTarget(transform);
    // The half turn set here is undone by the turn to zero in OnMaskOnHead, just before the walk.
    transform->SetLocalEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
}

PlayerMask* EndGirlController::Mask() const {
    return _mask.Get();
}

void EndGirlController::PutMask() {
    if (_maskTaken) return;  // the road ends once per level
    // Set before the lookups, so a failed attempt is not retried on a later road event.
    _maskTaken = true;
    Engine::GameObject* character = PointsFinish::Runner(runner);
    PlayerMask* mask = character ? character->GetComponentInChildren<PlayerMask>() : nullptr;
    if (!mask) {
        Engine::Log::Error("EndGirlController on '", gameObject->Path(),
                           "': no mask under the runner character");
        return;
    }
    Engine::Transform* spot = nullptr;
    // The search runs through the whole list, so the last entry with a matching id and a live spot
    // wins.
    for (const MaskData& entry : masks)
        if (entry.maskID == mask->maskID && entry.mask) spot = entry.mask.Get();
    if (!spot) {
        Engine::Log::Error("EndGirlController on '", gameObject->Path(), "': no spot for mask ", mask->maskID,
                           "; the mask stays with the runner");
        return;
    }
    _mask = mask;
    mask->DisableBones();
    if (CameraController* cameras = PointsFinish::Cameras()) {
        cameras->SetMask(mask->transform);
        cameras->ActivateCamera(CameraController::CameraType::MaskCamera, 0.75f);
    }
    // Parented first, so that local zero in the tweens below means the spot itself.
    mask->transform->SetParent(spot, true);
    Engine::DOLocalMove(mask->transform, glm::vec3(0.0f), maskMoveDuration);
    Engine::DOLocalRotate(mask->transform, glm::vec3(0.0f), maskMoveDuration);
    Engine::Ref<EndGirlController> self = this;
    // The three tweens share one duration; the completion of this one alone carries the sequence
    // on.
    Engine::DOScale(mask->transform, 1.0f, maskMoveDuration).OnComplete([self] {
        if (EndGirlController* girl = self.Get()) girl->OnMaskOnHead();
    });
}

void EndGirlController::OnMaskOnHead() {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(Rotate);
    Engine::Ref<EndGirlController> self = this;
    Engine::DORotate(transform, glm::vec3(0.0f), 1.5f).OnComplete([self] {
        EndGirlController* girl = self.Get();
        if (!girl) return;
        // Set before the event, so a handler asking IsMaskPutted already gets true.
        girl->_maskPutted = true;
        EventManager::OnMaskPutted();
        if (Engine::SplineFollower* follower = girl->splineFollower.Get()) {
            follower->follow = true;
            follower->SetEnabled(true);
        }
        if (Engine::Animator* a = girl->animator.Get()) a->SetTrigger(Move);
    });
    if (CameraController* cameras = PointsFinish::Cameras())
        cameras->ActivateCamera(CameraController::CameraType::FinishCamera, -1.0f);
}

void EndGirlController::StopWalking() {
    if (Engine::SplineFollower* follower = splineFollower.Get()) follower->follow = false;
}

void EndGirlController::SetIdle() {
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger(Idle);
        // Clears a Move trigger that is still pending, so it cannot follow Idle.
        a->ResetTrigger(Move);
    }
    StopWalking();
}

void EndGirlController::SetAnim() {
    std::shared_ptr<const LevelData> level = PointsFinish::Level(levelData);
    if (!level) {
        Engine::Log::Error("EndGirlController on '", gameObject->Path(),
                           "': no level data; the model stays idle");
        StopWalking();
        return;
    }
    // Caps the range at the list's length, so a short or empty list is summed without running past
    // its end. With points 4, 5, 6 and 9 the sum is 15: a minPoint of 15 gives Win, 16 gives Lose.
    const size_t counted = std::min<size_t>(3, level->pointList.size());
    const int sum = std::accumulate(level->pointList.begin(), level->pointList.begin() + counted, 0);
    if (Engine::Animator* a = animator.Get()) {
        a->SetFloat("WinBlend", static_cast<float>(GetWorld().random.Range(0, 2)));
        a->SetTrigger(sum < level->minPoint ? Lose : Win);
    }
    StopWalking();
}

}  // namespace Game
