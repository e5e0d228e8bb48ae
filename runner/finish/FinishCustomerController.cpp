/*
 * Moves one customer along the path by writing the follower's percent, and prices the offer that
 * customer makes. MoveTo is the shared walk: going to the desk and leaving both end in it and add
 * their own animation before or after. The price and the walk are independent, meeting only in the
 * customer's fields, so an offer has to be calculated before anything reads `offer`. Two stored
 * tweens, one for the walk and one for the delayed exit, let a newer request replace the one still
 * pending.
 */
#include "runner/finish/FinishCustomerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "runner/finish/CustomerAnimationController.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/RunnerUpgradeController.h"

MM_REFLECT(Game::FinishCustomerController, "FinishCustomerController") {
    type.Base<Engine::Component>()
        .Field("splineFollower", &Game::FinishCustomerController::splineFollower)
        .Field("animationController", &Game::FinishCustomerController::animationController)
        .Field("waitingLinePositionPercents", &Game::FinishCustomerController::waitingLinePositionPercents)
        .Field("offerPositionPercent", &Game::FinishCustomerController::offerPositionPercent)
        .Field("moveSpeed", &Game::FinishCustomerController::moveSpeed)
        .Field("maskPoint", &Game::FinishCustomerController::maskPoint)
        .Field("isLastCustomer", &Game::FinishCustomerController::isLastCustomer)
        .Field("offer", &Game::FinishCustomerController::offer);
}

namespace Game {

// The limits are running totals of the chances, and each comparison is strict, so a boundary value
// belongs to the better quality: 0.35 gives Normal, not Bad. A draw of exactly 1 still ends as
// VeryGood.
FinishCustomerController::OfferType FinishCustomerController::DrawOfferType(float r) {
    if (r < 0.1f) return OfferType::VeryBad;
    if (r < 0.35f) return OfferType::Bad;
    if (r < 0.7f) return OfferType::Normal;
    if (r < 0.9f) return OfferType::Good;
    return OfferType::VeryGood;
}

// Neighbouring ranges share their end points, so a better quality never has a lower factor than a
// worse one. Factors below 1 put the offer under the mask's price before the upgrade is added.
bool FinishCustomerController::OfferFactorRange(OfferType offerType, glm::vec2& range) {
    switch (offerType) {
        case OfferType::VeryBad:
            range = {0.6f, 0.85f};
            return true;
        case OfferType::Bad:
            range = {0.85f, 1.0f};
            return true;
        case OfferType::Normal:
            range = {1.0f, 1.2f};
            return true;
        case OfferType::Good:
            range = {1.2f, 1.35f};
            return true;
        case OfferType::VeryGood:
            range = {1.35f, 1.6f};
            return true;
    }
    return false;
}

// Rounding up comes last, after the upgrade: price 50, factor 1.25 and upgrade 0.5 give 93.75, so
// 94 gold. A price of zero or less counts as 1, which keeps the offer at 1 or more while the
// upgrade is not negative.
float FinishCustomerController::OfferAmount(float maskPrice, float factor, float betterCustomer) {
    return std::ceil(std::max(maskPrice, 1.0f) * factor * (1.0f + betterCustomer));
}

void FinishCustomerController::Awake() {
    // Only empty references are looked up on this object; ones already set are kept.
    if (!splineFollower) splineFollower = GetComponent<Engine::SplineFollower>();
    if (!animationController) animationController = GetComponent<CustomerAnimationController>();
    // The walks move the follower; it never advances on its own.
    if (Engine::SplineFollower* follower = splineFollower.Get()) follower->follow = false;
}

void FinishCustomerController::Start() {
    if (CustomerAnimationController* anim = animationController.Get()) anim->AnimateIdle();
}

void FinishCustomerController::PlaceOnWaitingPosition(int index) {
    Engine::SplineFollower* follower = splineFollower.Get();
    if (!follower) {
        Engine::Log::Error("FinishCustomerController on '", gameObject->Path(), "': no splineFollower");
        return;
    }
    if (waitingLinePositionPercents.empty()) {
        Engine::Log::Error("FinishCustomerController on '", gameObject->Path(),
                           "': no waitingLinePositionPercents; stays at the back of the line");
        follower->Rebuild();
        follower->SetPercent(0.0);
        return;
    }
    // With three places the last index is 2, so a request for place 5 is logged and lands on place
    // 2.
    const int last = static_cast<int>(waitingLinePositionPercents.size()) - 1;
    if (index < 0 || index > last)
        Engine::Log::Error("FinishCustomerController on '", gameObject->Path(), "': no waiting place ", index,
                           "; uses place ", std::clamp(index, 0, last));
    follower->Rebuild();
    follower->SetPercent(waitingLinePositionPercents[std::clamp(index, 0, last)]);
}

bool FinishCustomerController::IsOnWaitingLine() const {
    return GetPercent() < offerPositionPercent;
}

// The desk position itself counts as arrived, making this the opposite of IsOnWaitingLine. Without
// a follower the percent is 0, so the customer counts as waiting for any positive desk position.
bool FinishCustomerController::IsOnOfferPosition() const {
    return GetPercent() >= offerPositionPercent;
}

double FinishCustomerController::GetPercent() const {
    const Engine::SplineFollower* follower = splineFollower.Get();
    return follower ? follower->GetPercent() : 0.0;
}

void FinishCustomerController::MoveTo(float targetPercent, std::function<void()> onComplete) {
    Engine::SplineFollower* follower = splineFollower.Get();
    // Without a path the callback runs before this method returns, so a caller must be ready for
    // arrival inside its own call.
    if (!follower || !follower->spline) {
        Engine::Log::Error("FinishCustomerController on '", gameObject->Path(),
                           "': no follower on a path; arrives at once");
        if (onComplete) onComplete();
        return;
    }
    // Two walks running together would both write the follower's percent.
    _moveTween.Kill();
    if (CustomerAnimationController* anim = animationController.Get()) anim->AnimateWalk();
    const float from = static_cast<float>(follower->GetPercent());
    const float length = static_cast<float>(follower->spline->CalculateLength());
    // A zero or negative speed would give an endless or negative duration, so the default speed
    // stands in.
    const float speed = moveSpeed > 0.0f ? moveSpeed : 8.0f;
    // On a path 40 units long, going from 0 to 0.4 at speed 8 takes 40 × 0.4 / 8 = 2 s. The
    // absolute difference lets a walk go backwards too.
    const float duration = length * std::abs(targetPercent - from) / speed;
    Engine::Ref<Engine::SplineFollower> followerRef = follower;
    _moveTween = Engine::DOVirtual::Float(
                     from, targetPercent, duration,
                     [followerRef](float p) {
                         if (Engine::SplineFollower* f = followerRef.Get()) f->SetPercent(p);
                     },
                     this)
                     .SetEase(Engine::Ease::Linear)
                     .OnComplete([this, done = std::move(onComplete)] {
                         // Idle is set before the callback so that the callback can choose another
                         // animation, as MoveToOfferPosition does with talking.
                         if (CustomerAnimationController* anim = animationController.Get())
                             anim->AnimateIdle();
                         if (done) done();
                     });
}

void FinishCustomerController::MoveToOfferPosition(std::function<void()> onComplete) {
    MoveTo(offerPositionPercent, [this, done = std::move(onComplete)] {
        if (CustomerAnimationController* anim = animationController.Get()) anim->AnimateTalk();
        if (done) done();
    });
}

void FinishCustomerController::MoveOut(std::function<void()> onComplete) {
    if (CustomerAnimationController* anim = animationController.Get()) anim->AnimateSad();
    // A repeated call restarts the one-second wait instead of leaving two exit walks pending.
    _moveOutCall.Kill();
    _moveOutCall = Engine::DOVirtual::DelayedCall(
        1.0f, [this, done = std::move(onComplete)]() mutable { MoveTo(1.0f, std::move(done)); }, this);
}

void FinishCustomerController::PlaceMask(PlayerMask* mask) {
    if (!mask) {
        Engine::Log::Error("FinishCustomerController on '", gameObject->Path(), "': no mask to take");
        return;
    }
    Engine::Transform* point = maskPoint ? maskPoint.Get() : transform;
    mask->HidePriceTag();
    // The new parent is set first because the move and rotation below are in local space, measured
    // from that parent.
    mask->transform->SetParent(point, true);
    Engine::Ref<PlayerMask> maskRef = mask;
    Engine::DOLocalMove(mask->transform, mask->maskOffset, 1.0f).OnComplete([maskRef] {
        if (PlayerMask* m = maskRef.Get()) m->ActivateBones();
    });
    Engine::DOLocalRotate(mask->transform, glm::vec3(0.0f), 1.0f);
    // The callback holds a reference and checks it, since the customer may be gone when the second
    // is over.
    Engine::Ref<FinishCustomerController> self = this;
    Engine::DOScale(mask->transform, 0.33f, 1.0f).OnComplete([self] {
        if (FinishCustomerController* c = self.Get())
            if (CustomerAnimationController* anim = c->animationController.Get()) anim->AnimateHappy();
    });
}

void FinishCustomerController::TurnTo(const glm::vec3& worldPoint, float duration) {
    glm::vec3 toPoint = worldPoint - transform->Position();
    // Dropping the height keeps the customer upright when the point is above or below.
    toPoint.y = 0.0f;
    // A point within about 0.001 units horizontally gives no usable direction, so the current
    // facing stays.
    if (glm::dot(toPoint, toPoint) < 1e-6f) return;
    // Yaw is measured from +Z towards +X: a point straight along +X gives 90 degrees, one along +Z
    // gives 0.
    const float yaw = glm::degrees(std::atan2(toPoint.x, toPoint.z));
    Engine::DORotate(transform, glm::vec3(0.0f, yaw, 0.0f), duration);
}

FinishCustomerController::OfferType FinishCustomerController::CalculateOffer(float maskPrice) {
    // This draw picks only the quality; the overload makes a second draw for the factor within
    // that quality's range.
    const OfferType type = DrawOfferType(GetWorld().random.Value());
    CalculateOffer(maskPrice, type);
    return type;
}

void FinishCustomerController::CalculateOffer(float maskPrice, OfferType offerType) {
    // These are Normal's limits, and they survive when the lookup fails because it leaves the
    // range untouched.
    glm::vec2 range{1.0f, 1.2f};
    if (!OfferFactorRange(offerType, range))
        Engine::Log::Error("FinishCustomerController on '", gameObject->Path(), "': invalid offer type ",
                           static_cast<int>(offerType), "; priced as Normal");
    const float factor = GetWorld().random.Range(range.x, range.y);
    offer = OfferAmount(maskPrice, factor,
                        RunnerUpgradeController::Percentage(RunnerUpgradeType::BetterCustomer));
}

}  // namespace Game
