#pragma once
// A finish customer's animations, played by the customer's Animator (controller "Animations/Customer"):
// idle, happy and sad draw their blend float from 0, 1/3, 2/3 and 1 (which variant plays) and fire
// their trigger; talk draws its blend from 0 and 1; walk fires "Walk".

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Animator;
}

namespace Game {

class CustomerAnimationController : public Engine::Component {
public:
    // Parameter names of the customer's animations.
    static constexpr std::string_view Walk = "Walk";
    static constexpr std::string_view Idle = "Idle";
    static constexpr std::string_view IdleBlend = "IdleBlend";
    static constexpr std::string_view Happy = "Happy";
    static constexpr std::string_view HappyBlend = "HappyBlend";
    static constexpr std::string_view Sad = "Sad";
    static constexpr std::string_view SadBlend = "SadBlend";
    static constexpr std::string_view Talk = "Talk";
    static constexpr std::string_view TalkBlend = "TalkBlend";

    /// The customer's animator; found on this object when empty.
    Engine::Ref<Engine::Animator> animator;

    void AnimateIdle();
    void AnimateWalk();
    void AnimateHappy();
    void AnimateSad();
    void AnimateTalk();
    /// Clears a pending "Idle" trigger.
    void ResetIdle();

    void Awake() override;

private:
    void Fire(std::string_view trigger, std::string_view blend, int variants);
};

}  // namespace Game
