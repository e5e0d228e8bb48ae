#pragma once
// The model of the points finish. On RoadFinished it takes the runner's mask onto its head (the spot of
// `masks` for that mask's id), turns to face the world's forward and walks the catwalk while the garments
// are picked; MaskPutted is raised as the walk starts. It stands still once the picking is over
// (DressSelectionFinished) and cheers or slumps when the points are in (PointsFinished): "Win" when the
// first three entries of the level's pointList reach its minPoint, "Lose" otherwise.
//
// A mask without an entry in `masks` stays where it is; MaskPutted is then never raised, so the picking
// does not start. The mask is taken once per level.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Animator;
class SplineFollower;
}  // namespace Engine

namespace Game {

class PlayerMask;
struct LevelData;

class EndGirlController : public Engine::Component {
public:
    // Trigger names of the model's animations.
    static constexpr std::string_view Rotate = "Rotate";
    static constexpr std::string_view Move = "Move";
    static constexpr std::string_view Idle = "Idle";
    static constexpr std::string_view Win = "Win";
    static constexpr std::string_view Lose = "Lose";

    /// Where one mask model sits on the model's head.
    struct MaskData {
        /// The PlayerMask::maskID this spot is for.
        int maskID = 0;
        /// The spot on the head.
        Engine::Ref<Engine::Transform> mask;
    };

    // Serialised fields.
    /// One spot per mask model a level can end with; gathered from the EndGirlMaskSpot markers among the
    /// model's objects when none are authored.
    std::vector<MaskData> masks;
    /// The model's animator; found on this object when empty.
    Engine::Ref<Engine::Animator> animator;
    /// Walks the catwalk while enabled; disabled until the mask is on.
    Engine::Ref<Engine::SplineFollower> splineFollower;
    /// Seconds the mask takes from the runner to the head.
    float maskMoveDuration = 1.0f;

    /// The runner character whose mask is taken; the level controller's character when empty.
    Engine::Ref<Engine::GameObject> runner;
    /// The finished level's data; the level controller's active level when null.
    std::shared_ptr<const LevelData> levelData;

    /// Subscribes to the bus and keeps the catwalk follower still.
    void Awake() override;
    /// Points the finish camera at the model and turns it to face the runner's approach.
    void Start() override;

    /// Bus handler of RoadFinished: moves the mask onto the head, then turns and starts the walk.
    void PutMask();
    /// Bus handler of DressSelectionFinished: "Idle", "Move" cleared, the walk stopped.
    void SetIdle();
    /// Bus handler of PointsFinished: "Win" or "Lose" by the level's points, the walk stopped.
    void SetAnim();

    /// The mask taken from the runner (null before the road ended or without a spot for it).
    PlayerMask* Mask() const;
    /// True once the mask is on and the walk has started.
    bool IsMaskPutted() const { return _maskPutted; }

private:
    void OnMaskOnHead();
    void StopWalking();

    Engine::Ref<PlayerMask> _mask;
    bool _maskTaken = false;
    bool _maskPutted = false;
};

}  // namespace Game
