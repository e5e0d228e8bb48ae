/*
 * Puts the selected skin's model on the player and hands over to it what depended on the old one.
 * The new model is built first, then the animation, contact, reference and upgrade components are
 * pointed at its pile, then carried items move across, and only then is the old model destroyed.
 * Awake does this without an event, Start announces the first skin, and later changes come from
 * the end of skin selection.
 */
#include "arcade/PlayerSkinController.h"

#include "arcade/PlayerAnimationController.h"
#include "arcade/PlayerCollisionHandler.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/upgrades/Upgradeable.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "meta/skins/PlayerSkinsData.h"

MM_REFLECT(ArcadeIdle::Scripts::Player::PlayerSkinController, "ArcadePlayerSkinController") {
    using T = ArcadeIdle::Scripts::Player::PlayerSkinController;
    type.Base<Engine::Component>()
        .Field("animationController", &T::animationController)
        .Field("collisionHandler", &T::collisionHandler)
        .Field("referenceHandler", &T::referenceHandler)
        .Field("playerController", &T::playerController)
        .Field("playerUpgrade", &T::playerUpgrade);
}

namespace ArcadeIdle::Scripts::Player {

void PlayerSkinController::Awake() {
    if (!skinsData) skinsData = Data::PlayerSkinsData::Load();
    ChangePlayerSkin(false);
}

void PlayerSkinController::Start() {
    Game::EventManager::OnPlayerSkinChanged();
    Game::EventManager::PlayerSkinSelectionEnded.Subscribe(this, &PlayerSkinController::OnSkinSelectionEnded);
}

void PlayerSkinController::OnDestroy() {
    Game::EventManager::PlayerSkinSelectionEnded.Unsubscribe(this,
                                                             &PlayerSkinController::OnSkinSelectionEnded);
}

void PlayerSkinController::OnSkinSelectionEnded() {
    ChangePlayerSkin(true);
}

void PlayerSkinController::ChangePlayerSkin(bool sendEvent) {
    if (!skinsData || skinsData->data.empty()) {
        Engine::Log::Error("PlayerSkinController '", gameObject->Path(), "': the skin catalogue is empty");
        return;
    }
    int index = Game::PlayerPrefKeys::GetSelectedSkinIndex();
    if (index < 0 || index >= static_cast<int>(skinsData->data.size())) {
        Engine::Log::Error("PlayerSkinController '", gameObject->Path(), "': no skin ", index,
                           "; the first skin is worn");
        // Index 0 exists, as an empty catalogue was turned away above. With 4 skins, a stored 4 or
        // -1 ends up here.
        index = 0;
    }
    const Data::PlayerSkinData& skin = skinsData->data[static_cast<size_t>(index)];
    Engine::GameObject* model = skin.model.Instantiate(GetWorld(), {.parent = transform});
    if (!model) return;  // logged by the loader; the current skin stays
    auto* animator = model->GetComponentInChildren<Engine::Animator>();
    auto* stack = model->GetComponentInChildren<Stack::PlayerStack>();
    // A null pile is still passed on below, so the components do not keep pointing at the old one.
    if (!stack)
        Engine::Log::Error("PlayerSkinController '", gameObject->Path(), "': skin '", skin.displayName,
                           "' has no PlayerStack; the player carries nothing");
    if (PlayerAnimationController* animation = animationController.Get()) {
        // The animator goes in before the pile is followed, so count changes raised by the
        // transfer below act on the new model's arms.
        animation->animator = Engine::Ref<Engine::Animator>(animator);
        animation->SetPlayerStack(stack);
    }
    if (PlayerCollisionHandler* contacts = collisionHandler.Get())
        contacts->playerStack = Engine::Ref<Stack::PlayerStack>(stack);
    if (PlayerReferenceHandler* references = referenceHandler.Get())
        references->playerStack = Engine::Ref<Stack::PlayerStack>(stack);
    // Set before the transfer, because the loop there asks the new pile whether it has space.
    if (stack) stack->SetSkinStackSize(skin.extraStackSize);
    // The new pile keeps the bought capacity (before the old pile's items move over).
    if (::ArcadeIdle::Upgrade::Scripts::PlayerUpgrade* upgrade = playerUpgrade.Get()) {
        upgrade->playerStack = Engine::Ref<Stack::PlayerStack>(stack);
        upgrade->UpdateData();
    }
    if (PlayerController* controller = playerController.Get())
        controller->SetSkinSpeedMultiplier(skin.moveSpeedMultiplier);

    // Empty on the first call, from Awake, when there is nothing to move or destroy.
    if (Engine::GameObject* old = _currentSkin.Get()) {
        if (auto* oldStack = old->GetComponentInChildren<Stack::PlayerStack>(true); oldStack && stack) {
            stack->bonusSize = oldStack->bonusSize;  // a running glove bonus goes on with the new pile
            // The top item leaves first and becomes the new bottom, so A, B, C with C on top turns
            // into C, B, A. The loop also ends when the new pile is full: with 8 carried and room
            // for 6, two stay with the old pile.
            while (oldStack->GetCount() > 0 && stack->HasSpace())
                stack->AddCollectable(oldStack->RemoveLast());
        }
        GetWorld().Destroy(old);
    }
    _currentSkin = Engine::Ref<Engine::GameObject>(model);
    // Raised last, so listeners find the new pile and speed already in place.
    if (sendEvent) Game::EventManager::OnPlayerSkinChanged();
}

}  // namespace ArcadeIdle::Scripts::Player
