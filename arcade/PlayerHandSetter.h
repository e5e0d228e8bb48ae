#pragma once
// Puts the arcade character's hands on its carried pile: with the first item the hand IK switches on and
// the hand targets go to either side of the bottom item (its kind's measured half width plus 0.1, shifted
// by `offset`); with the last item gone it switches off. While the pile is carried the targets keep to the
// bottom item, so the hands follow it as it flies in and settles.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Tools {
class IKHandler;
}

namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace ArcadeIdle::Scripts::Player {

class PlayerHandSetter : public Engine::Component {
public:
    /// The pile held.
    Engine::Ref<Stack::PlayerStack> playerStack;
    /// The character's two-hand IK (its hand targets are children of the pile's stack point).
    Engine::Ref<Tools::IKHandler> ikHandler;
    /// Added to both hand positions.
    glm::vec3 offset{0.0f, -0.1f, -0.1f};

    /// Follows the pile's count.
    void Awake() override;
    void OnDestroy() override;
    /// Keeps the targets on the bottom item while something is carried.
    void LateUpdate() override;

private:
    void OnStackCountChanged(int count);
    void PlaceHands();

    Engine::Ref<Stack::PlayerStack> _followed;
};

}  // namespace ArcadeIdle::Scripts::Player
