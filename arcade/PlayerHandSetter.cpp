/*
 * Keeps the two hand targets beside the lowest carried item. The pile's count event turns the IK
 * on with the first item and off with the last, and LateUpdate repeats the placing each frame
 * while the pile holds something, reading the item's current local position.
 */
#include "arcade/PlayerHandSetter.h"

#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/PlayerStack.h"
#include "engine/core/ReflectionBuilder.h"
#include "util/ik/IKHandler.h"

MM_REFLECT(ArcadeIdle::Scripts::Player::PlayerHandSetter, "PlayerHandSetter") {
    using T = ArcadeIdle::Scripts::Player::PlayerHandSetter;
    type.Base<Engine::Component>()
        .Field("playerStack", &T::playerStack)
        .Field("IKHandler", &T::ikHandler)
        .Field("offset", &T::offset);
}

namespace ArcadeIdle::Scripts::Player {

void PlayerHandSetter::Awake() {
    // The subscribed pile is remembered apart from the public field, so OnDestroy unsubscribes
    // from the same one even if playerStack has changed.
    _followed = playerStack;
    if (Stack::PlayerStack* stack = _followed.Get())
        stack->stackCountChanged.Subscribe(this, &PlayerHandSetter::OnStackCountChanged);
}

void PlayerHandSetter::OnDestroy() {
    if (Stack::PlayerStack* stack = _followed.Get())
        stack->stackCountChanged.Unsubscribe(this, &PlayerHandSetter::OnStackCountChanged);
}

void PlayerHandSetter::OnStackCountChanged(int count) {
    Tools::IKHandler* ik = ikHandler.Get();
    if (!ik) return;
    if (count <= 0) {
        ik->SetActive(false);
    } else if (count == 1) {
        ik->SetActive(true);
        PlaceHands();
    }
}

void PlayerHandSetter::LateUpdate() {
    if (Stack::PlayerStack* stack = playerStack.Get(); stack && stack->GetCount() > 0) PlaceHands();
}

void PlayerHandSetter::PlaceHands() {
    Tools::IKHandler* ik = ikHandler.Get();
    Stack::PlayerStack* stack = playerStack.Get();
    if (!ik || !stack || stack->GetCount() == 0) return;
    const Stack::Collectable* bottom = stack->Get(0);
    if (!bottom) return;
    // With a measured half width of 0.25 the reach becomes 0.35; without a catalogue it stays 0.1.
    float extent = 0.1f;
    if (const auto* manager = Stack::CollectableManager::Instance)
        extent += manager->GetPredefinedBounds(bottom->collectableType).bounds.extents.x;
    // A local position is handed straight to the targets, so they must share the item's parent.
    // With the default offset and a reach of 0.35, an item at (0, 0.2, 0) puts the hands at
    // (-0.35, 0.1, -0.1) and (0.35, 0.1, -0.1).
    const glm::vec3 at = offset + bottom->transform->LocalPosition();
    if (Engine::Transform* left = ik->leftHandTarget.Get())
        left->SetLocalPosition(at + glm::vec3(-extent, 0.0f, 0.0f));
    if (Engine::Transform* right = ik->rightHandTarget.Get())
        right->SetLocalPosition(at + glm::vec3(extent, 0.0f, 0.0f));
}

}  // namespace ArcadeIdle::Scripts::Player
