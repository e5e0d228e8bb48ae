/*
 * Turns a customer's moods into animator triggers. Most go through Fire, which first picks a
 * random variant of the animation; walking has no variants and sets its trigger directly. Without
 * an animator every call does nothing.
 */
#include "runner/finish/CustomerAnimationController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(Game::CustomerAnimationController, "CustomerAnimationController") {
    type.Base<Engine::Component>().Field("animator", &Game::CustomerAnimationController::animator);
}

namespace Game {

namespace {
// Parameter ids, computed once from the names.
const int kWalk = Engine::Animator::StringToHash(CustomerAnimationController::Walk);
const int kIdle = Engine::Animator::StringToHash(CustomerAnimationController::Idle);
}  // namespace

void CustomerAnimationController::Awake() {
    // A linked animator takes precedence; otherwise the one on this object is used.
    if (!animator) animator = GetComponent<Engine::Animator>();
    if (!animator)
        Engine::Log::Error("CustomerAnimationController on '", gameObject->Path(),
                           "': no Animator; the customer does not move its body");
}

void CustomerAnimationController::Fire(std::string_view trigger, std::string_view blend, int variants) {
    Engine::Animator* a = animator.Get();
    if (!a) return;
    // Spreads the drawn number evenly over 0 to 1: with 4 variants, 0, 1, 2 and 3 become 0, 1/3,
    // 2/3 and 1. A call with a blend name needs at least 2 variants, or the divisor is zero. The
    // blend is set before the trigger so that the variant is already chosen when the animation
    // starts.
    if (!blend.empty())
        a->SetFloat(blend, static_cast<float>(GetWorld().random.Range(0, variants)) /
                               static_cast<float>(variants - 1));
    a->SetTrigger(trigger);
}

void CustomerAnimationController::AnimateIdle() {
    Fire(Idle, IdleBlend, 4);
}
void CustomerAnimationController::AnimateWalk() {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(kWalk);
}
void CustomerAnimationController::AnimateHappy() {
    Fire(Happy, HappyBlend, 4);
}
void CustomerAnimationController::AnimateSad() {
    Fire(Sad, SadBlend, 4);
}
void CustomerAnimationController::AnimateTalk() {
    Fire(Talk, TalkBlend, 2);
}
void CustomerAnimationController::ResetIdle() {
    // Withdraws an idle trigger that was set but has not yet been acted on.
    if (Engine::Animator* a = animator.Get()) a->ResetTrigger(kIdle);
}

}  // namespace Game
