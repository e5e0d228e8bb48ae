#pragma once
// The score boards of the points finish. When the picking is over (DressSelectionFinished) `parent` is
// shown and board i reveals pointList[i] 0.5 + 0.5 × i seconds of real time later; at once the total of
// the boards' points is raised as PointEarned, PointsFinished follows 2 s of real time later, and the level
// is finished as won when the total reaches minPoint, boards × 0.5 + 4.5 s later. The reveal runs on the
// real-time clock, so slow motion never stretches it. GameplayFinished hides the boards and stands them
// up again. A level reveals its boards once. A won points level pays what its own run earned, the price
// of the mask it brought to the end, stored with the advanced level counter.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Game {

class PointBoardController;
struct LevelData;

class PointBoardMainController : public Engine::Component {
public:
    // Serialised fields.
    /// The boards, board i showing pointList[i].
    std::vector<Engine::Ref<PointBoardController>> points;
    /// The object holding the boards, hidden until the reveal.
    Engine::Ref<Engine::GameObject> parent;

    /// The finished level's data; the level controller's active level when null.
    std::shared_ptr<const LevelData> levelData;

    /// Subscribes to the bus.
    void Awake() override;

    /// Bus handler of DressSelectionFinished: the reveal (see the class comment).
    void ShowPoints();
    /// Bus handler of GameplayFinished: `parent` hidden, each board back to its start rotation.
    void DeactivatePoints(bool success);

    /// The total of the boards' points: pointList[0 .. boards − 1], a missing entry counting 0 (logged).
    int TotalPoints(const LevelData& level) const;
    /// The seconds from the reveal to the end of the level: boards × 0.5 + 4.5.
    float FinishDelay() const;
    /// True once the reveal has started.
    bool IsRevealed() const { return _revealed; }

    /// The price of the mask this level brought to the finish (on the model, or still with the runner).
    double MaskValue() const;

private:
    bool _revealed = false;
};

}  // namespace Game
