/*
 * Reveals the points of a dressed model board by board and decides whether the level is won. The
 * end of the picking triggers ShowPoints, which schedules the boards, announces the total and
 * finishes the level at once with a delay that outlasts the reveal. On a win the price found by
 * MaskValue becomes the reward passed to FinishReward. The end of the gameplay triggers
 * DeactivatePoints, which puts the boards back and allows another reveal.
 */
#include "runner/finish/PointBoardMainController.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/tween/Tween.h"
#include "game/EventManager.h"
#include "game/GameplayController.h"
#include "runner/finish/EndGirlController.h"
#include "runner/finish/FinishReward.h"
#include "runner/finish/PointBoardController.h"
#include "runner/finish/PointsFinishContext.h"
#include "runner/levels/LevelData.h"
#include "runner/play/PlayerMask.h"

MM_REFLECT(Game::PointBoardMainController, "PointBoardMainController") {
    type.Base<Engine::Component>()
        .Field("points", &Game::PointBoardMainController::points)
        .Field("parent", &Game::PointBoardMainController::parent, Engine::FieldRequired);
}

namespace Game {

void PointBoardMainController::Awake() {
    EventManager::DressSelectionFinished.Subscribe(this, &PointBoardMainController::ShowPoints);
    EventManager::GameplayFinished.Subscribe(this, &PointBoardMainController::DeactivatePoints);
}

// Three boards give 3 × 0.5 + 4.5 = 6 s. The last of them is revealed at 0.5 + 0.5 × 2 = 1.5 s, so
// the delay exceeds the last reveal by 4.5 s for every number of boards above zero.
float PointBoardMainController::FinishDelay() const {
    return static_cast<float>(points.size()) * 0.5f + 4.5f;
}

int PointBoardMainController::TotalPoints(const LevelData& level) const {
    int total = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i < level.pointList.size()) {
            total += level.pointList[i];
        } else {
            Engine::Log::Error("Level ", level.levelID, ": no pointList entry for board ", i,
                               "; it counts 0");
        }
    }
    return total;
}

double PointBoardMainController::MaskValue() const {
    // The mask is on the model of this piece once it was put on, else still with the runner.
    if (const PlayerMask* onModel = gameObject->GetComponentInChildren<PlayerMask>())
        return FinishReward::MaskPrice(onModel);
    const EndGirlController* girl = gameObject->GetComponentInChildren<EndGirlController>();
    if (const Engine::GameObject* runner = girl ? girl->runner.Get() : nullptr)
        if (const PlayerMask* held = runner->GetComponentInChildren<PlayerMask>())
            return FinishReward::MaskPrice(held);
    // Reached only when neither search finds a mask. A mask found earlier without a price tag
    // already counts as 0 and does not lead here.
    return FinishReward::RunnerMaskPrice();
}

void PointBoardMainController::ShowPoints() {
    if (_revealed) return;
    std::shared_ptr<const LevelData> level = PointsFinish::Level(levelData);
    if (!level) {
        Engine::Log::Error("PointBoardMainController on '", gameObject->Path(),
                           "': no level data; the boards stay hidden and the level is not finished");
        return;
    }
    // Set only once level data is found, so after a failed attempt a later event can still start
    // the reveal.
    _revealed = true;
    if (Engine::GameObject* holder = parent.Get()) holder->SetActive(true);
    for (size_t i = 0; i < points.size(); ++i) {
        const int point = i < level->pointList.size() ? level->pointList[i] : 0;
        // Held as a Ref because the call runs later: a board destroyed by then is skipped. The
        // point is copied, so the call does not depend on the level data.
        Engine::Ref<PointBoardController> board = points[i];
        Engine::DOVirtual::DelayedCall(
            0.5f + 0.5f * static_cast<float>(i),
            [board, point] {
                if (PointBoardController* b = board.Get()) b->SetPoint(point);
            },
            this, true);
    }
    const int total = TotalPoints(*level);
    EventManager::OnPointEarned(total);
    Engine::DOVirtual::DelayedCall(
        2.0f, [] { EventManager::OnPointsFinished(); }, this, true);
    // A passed points level pays what its own run earned: the value of the mask it brought to the end.
    if (GameplayController* gameplay = PointsFinish::Gameplay()) {
        // Reaching the limit exactly is enough: with minPoint 10, a total of 10 wins and 9 fails.
        if (total >= level->minPoint)
            FinishReward::WinLevel(*gameplay, MaskValue(), FinishDelay());
        else
            gameplay->FinishGameplay(false, FinishDelay(), {});
    }
}

void PointBoardMainController::DeactivatePoints(bool) {
    // Reopens the guard in ShowPoints for the next picking.
    _revealed = false;
    if (Engine::GameObject* holder = parent.Get()) holder->SetActive(false);
    for (const Engine::Ref<PointBoardController>& board : points)
        if (PointBoardController* b = board.Get()) b->ResetRotation();
}

}  // namespace Game
