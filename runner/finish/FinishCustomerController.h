#pragma once
// One customer of the finish: waits in the line on the customers' path, walks up to the desk, makes its
// offer for the mask, and either leaves or takes the mask. Its place on the path is the follower's
// percent (0 the back of the line, 1 the exit); walks are linear number tweens of that percent at
// `moveSpeed` world units per second.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"

namespace Game {

class CustomerAnimationController;
class PlayerMask;

class FinishCustomerController : public Engine::Component {
public:
    using OfferType = Game::OfferType;

    /// Follows the finish's customer path; its percent is the customer's place.
    Engine::Ref<Engine::SplineFollower> splineFollower;
    /// Plays the customer's animations.
    Engine::Ref<CustomerAnimationController> animationController;
    /// Path positions of the first, second and third place in the line.
    std::vector<double> waitingLinePositionPercents{0.3, 0.15, 0.0};
    /// Path position at the desk.
    float offerPositionPercent = 0.4f;
    /// Walking speed, world units per second along the path.
    float moveSpeed = 8.0f;
    /// Where an accepted mask sits on the customer.
    Engine::Ref<Engine::Transform> maskPoint;
    /// The third customer, whose offer cannot be declined.
    bool isLastCustomer = false;
    /// This customer's offer in gold.
    float offer = 0.0f;

    /// Draws an offer quality from r in [0, 1]: 10 % VeryBad, 25 % Bad, 35 % Normal, 20 % Good, 10 %
    /// VeryGood.
    static OfferType DrawOfferType(float r);
    /// The range the price factor of `offerType` is drawn from; false (range untouched) for a value
    /// outside the enumeration.
    static bool OfferFactorRange(OfferType offerType, glm::vec2& range);
    /// ceil(max(maskPrice, 1) × factor × (1 + betterCustomer)).
    static float OfferAmount(float maskPrice, float factor, float betterCustomer);

    /// Rebuilds the follower and stands at place `index` of the line (clamped to the places there are).
    void PlaceOnWaitingPosition(int index);
    /// True while the customer is before the desk.
    bool IsOnWaitingLine() const;
    /// True once the customer is at (or past) the desk.
    bool IsOnOfferPosition() const;
    /// The follower's percent on the path (0 without a follower).
    double GetPercent() const;
    /// Walks to `targetPercent` (walk animation, then idle on arrival); `onComplete` (may be empty) runs
    /// on arrival. A walk already under way is replaced.
    void MoveTo(float targetPercent, std::function<void()> onComplete);
    /// Walks to the desk, then talks; `onComplete` (may be empty) runs after.
    void MoveToOfferPosition(std::function<void()> onComplete);
    /// Looks sad, and 1 s later walks to the exit; `onComplete` (may be empty) runs there.
    void MoveOut(std::function<void()> onComplete);
    /// Takes `mask`: its price label is hidden and it moves in 1 s onto `maskPoint` at the mask's offset,
    /// a third of its size; the bones wobble again once it arrives and the customer is happy after.
    void PlaceMask(PlayerMask* mask);
    /// Turns about the vertical axis to face `worldPoint` in `duration` seconds (the buyer faces the
    /// desk and the player to take the mask).
    void TurnTo(const glm::vec3& worldPoint, float duration);
    /// Offer for a mask of `maskPrice` with a quality drawn at random; returns the quality drawn.
    OfferType CalculateOffer(float maskPrice);
    /// Offer for a mask of `maskPrice` with quality `offerType` and the BetterCustomer upgrade; a value
    /// outside the enumeration is logged and priced as Normal.
    void CalculateOffer(float maskPrice, OfferType offerType);

    void Awake() override;
    void Start() override;

private:
    Engine::Tween _moveTween;
    Engine::Tween _moveOutCall;
};

}  // namespace Game
