// The arcade player in the real factory: walking under the joystick (dead zone, half stick, turning,
// speed bonuses), stopping at the walls, picking up free items by contact with the carry pose, the
// camera zoom, and a stand-on pad's ticks.

#include <gtest/gtest.h>

#include "tests/support/ArcadeFixture.h"

#include <cmath>
#include <memory>

#include "arcade/ActivationArea.h"
#include "arcade/ArcadeGameManager.h"
#include "arcade/ArcadeGameplayPanel.h"
#include "arcade/ArcadeLayers.h"
#include "arcade/ArcadePlayerCamera.h"
#include "arcade/ArcadeSceneObjects.h"
#include "arcade/BonusItemDataContainer.h"
#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/PlayerAnimationController.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerSkinController.h"
#include "arcade/PlayerStack.h"
#include "arcade/VirtualJoystick.h"
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/PlayerPrefKeys.h"
#include "meta/skins/PlayerSkinsData.h"
#include "ui/MainSceneUi.h"
#include "util/ik/IKHandler.h"

namespace {

using ArcadeIdle::Scripts::VirtualJoystick;
using ArcadeIdle::Scripts::Player::PlayerController;
using ArcadeIdle::Scripts::Stack::PlayerStack;

class ArcadePlayerTest : public TestSupport::ArcadeFixture {
protected:
    void SetUp() override {
        BuildToMenu(1.0);
        ASSERT_NO_FATAL_FAILURE(EnterArcade());
        auto* references = ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler;
        ASSERT_NE(references, nullptr);
        player = references->playerController.Get();
        stack = references->playerStack.Get();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(stack, nullptr);
        joystick = VirtualJoystick::Instance;
        ASSERT_NE(joystick, nullptr);
        Advance(0.5);  // the player settles on the floor
    }

    glm::vec3 Position() const { return player->transform->Position(); }
    /// Holds the stick at (x, y) for `seconds`, then lets go; returns how far the player moved.
    glm::vec3 Walk(glm::vec2 stick, double seconds) {
        const glm::vec3 from = Position();
        joystick->Hold(stick);
        Advance(seconds);
        joystick->Hold({0.0f, 0.0f});
        return Position() - from;
    }
    Engine::Transform* Factory() const { return player->transform->Parent()->Find("Factory"); }

    PlayerController* player = nullptr;
    PlayerStack* stack = nullptr;
    VirtualJoystick* joystick = nullptr;
};

// Full stick walks at 8 units per second the way the stick points (up is away from the camera); half a
// stick walks at half speed; a deflection inside the dead zone neither moves nor turns the player; a
// skate bonus of 1.5 speeds the walk up until it ends, and the speed returns exactly.
TEST_F(ArcadePlayerTest, WalksWhereTheStickPointsAtTheStickSpeed) {
    const glm::vec3 still = Position();
    Advance(0.5);
    EXPECT_NEAR(glm::length(Position() - still), 0.0f, 1e-4f);  // grounded and at rest

    glm::vec3 moved = Walk({0.0f, 1.0f}, 0.5);
    EXPECT_NEAR(moved.z, 4.0f, 0.15f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);

    joystick->Hold({0.0f, 0.5f});
    Advance(0.1);
    auto* animation = player->GetComponent<ArcadeIdle::Scripts::Player::PlayerAnimationController>();
    EXPECT_EQ(
        animation->animator->GetFloat(ArcadeIdle::Scripts::Player::PlayerAnimationController::MoveSpeed),
        1.0f);  // half a stick plays the full walk
    moved = Walk({0.0f, 0.5f}, 0.5);
    EXPECT_NEAR(moved.z, 2.0f, 0.1f);

    const glm::quat heading = player->transform->Rotation();
    moved = Walk({0.05f, 0.05f}, 0.5);
    EXPECT_NEAR(glm::length(moved), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(heading, player->transform->Rotation())), 1.0f, 1e-6f);

    // Stick right: the player turns towards +x and walks there.
    moved = Walk({1.0f, 0.0f}, 1.0);
    EXPECT_GT(moved.x, 4.0f);
    EXPECT_NEAR(player->TargetAngle(), 90.0f, 1e-3f);
    EXPECT_NEAR(player->transform->Forward().x, 1.0f, 0.02f);

    const float base = player->CurrentSpeed();
    Game::BonusItemDataContainer skate{nullptr, 1.5f, 10.0f};
    Game::EventManager::OnActivateBonus(Game::BonusItemType::Skate, skate);
    EXPECT_FLOAT_EQ(player->CurrentSpeed(), base * 1.5f);
    moved = Walk({-1.0f, 0.0f}, 0.1);  // turn round first
    moved = Walk({-1.0f, 0.0f}, 2.0);
    moved = Walk({0.0f, -1.0f}, 0.3);
    const glm::vec3 before = Position();
    joystick->Hold({0.0f, -1.0f});
    Advance(0.25);
    joystick->Hold({0.0f, 0.0f});
    EXPECT_NEAR(before.z - Position().z, 8.0f * 1.5f * 0.25f, 0.2f);
    Game::EventManager::OnDeactivateBonus(Game::BonusItemType::Skate);
    EXPECT_EQ(player->CurrentSpeed(), base);
}

// Walking into a wall stops the player at it; the invisible edge of the open side holds too.
TEST_F(ArcadePlayerTest, StopsAtTheWalls) {
    Walk({1.0f, 0.0f}, 4.0);
    const Engine::Transform* right = Factory()->Find("WallRight");
    const float wallInside = right->Position().x - right->LossyScale().x * 0.5f;
    EXPECT_LT(Position().x, wallInside - 0.4f);
    EXPECT_GT(Position().x, wallInside - 0.6f);
    const float x = Position().x;
    Walk({1.0f, 0.0f}, 1.0);
    EXPECT_NEAR(Position().x, x, 1e-3f);

    Walk({0.0f, -1.0f}, 4.0);
    const Engine::Transform* edge = Factory()->Find("FrontEdge");
    EXPECT_GT(Position().z, edge->Position().z);
    EXPECT_GT(Position().y, Factory()->Position().y - 0.05f);  // still on the floor
}

// Walking over a free item picks it up; the carrying arms come 0.4 s after the first item, a second
// item does not restart that, and they drop 0.01 s after the last item is handed over. The hands hold
// the bottom item from either side while anything is carried.
TEST_F(ArcadePlayerTest, PicksUpFreeItemsByContactAndCarriesThem) {
    auto* manager = ArcadeIdle::Scripts::Stack::CollectableManager::Instance;
    ASSERT_NE(manager, nullptr);
    auto* animator =
        player->GetComponent<ArcadeIdle::Scripts::Player::PlayerAnimationController>()->animator.Get();
    ASSERT_NE(animator, nullptr);
    auto* first = manager->GetCollectable(Game::CollectableType::Mask1);
    first->transform->SetPosition(Position() + glm::vec3(0.0f, 0.0f, 1.5f));
    Walk({0.0f, 1.0f}, 0.15);  // touches it after about 0.07 s
    ASSERT_EQ(stack->GetCount(), 1);
    EXPECT_EQ(first->transform->Parent(), stack->stackPoint.Get());
    auto* hands = player->GetComponent<ArcadeIdle::Scripts::Player::PlayerSkinController>()
                      ->CurrentSkin()
                      ->GetComponent<Tools::IKHandler>();
    ASSERT_NE(hands, nullptr);
    EXPECT_TRUE(hands->isActive);
    Advance(0.2);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
    const float half = manager->GetPredefinedBounds(Game::CollectableType::Mask1).bounds.extents.x + 0.1f;
    const glm::vec3 held = first->transform->LocalPosition() + glm::vec3(0.0f, -0.1f, -0.1f);
    EXPECT_NEAR(glm::length(hands->leftHandTarget->LocalPosition() - (held - glm::vec3(half, 0, 0))), 0.0f,
                1e-4f);
    EXPECT_NEAR(glm::length(hands->rightHandTarget->LocalPosition() - (held + glm::vec3(half, 0, 0))), 0.0f,
                1e-4f);
    auto* second = manager->GetCollectable(Game::CollectableType::Mask2C1);
    second->transform->SetPosition(Position());
    Advance(kFrame);
    EXPECT_EQ(stack->GetCount(), 2);
    Advance(0.06);  // about 0.37 s after the first item
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
    Advance(0.07);
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f);

    bool isNull = true;
    stack->RemoveCollectable(Game::CollectableType::Mask1, isNull);
    Advance(0.1);
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f);
    stack->RemoveCollectable(Game::CollectableType::Mask2C1, isNull);
    Advance(2 * kFrame);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
    EXPECT_FALSE(hands->isActive);
}

// A skin change moves what fits from the old pile to the new one, top first (so the order flips),
// destroys the rest with the old model, applies the new skin's bonuses and announces the change.
TEST_F(ArcadePlayerTest, SkinChangeKeepsWhatFitsInTheNewPile) {
    auto* skins = player->GetComponent<ArcadeIdle::Scripts::Player::PlayerSkinController>();
    ASSERT_NE(skins, nullptr);
    auto catalogue = std::make_shared<ArcadeIdle::Data::PlayerSkinsData>(*skins->skinsData);
    ASSERT_GE(catalogue->data.size(), 1u);
    catalogue->data.resize(1);
    catalogue->data.push_back(catalogue->data.front());
    catalogue->data.back().displayName = "Fast";
    catalogue->data.back().extraStackSize = 0;
    catalogue->data.back().moveSpeedMultiplier = 1.25f;
    catalogue->data.front().extraStackSize = 2;
    skins->skinsData = catalogue;
    skins->ChangePlayerSkin(false);  // wear the big-pile skin
    PlayerStack* big =
        ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler->playerStack.Get();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Capacity(), 8);
    auto* manager = ArcadeIdle::Scripts::Stack::CollectableManager::Instance;
    std::vector<ArcadeIdle::Scripts::Stack::Collectable*> items;
    for (int i = 0; i < 8; ++i) {
        items.push_back(
            manager->GetCollectable(i % 2 ? Game::CollectableType::Mask1 : Game::CollectableType::Sample));
        ASSERT_TRUE(big->AddCollectable(items.back()));
    }
    const Engine::Ref<Engine::GameObject> oldModel(skins->CurrentSkin());
    const Engine::Ref<ArcadeIdle::Scripts::Stack::Collectable> bottom(items[0]);
    int changed = 0;
    Game::EventManager::PlayerSkinChanged.Subscribe([&] { ++changed; });

    Game::PlayerPrefKeys::SetSelectedSkinIndex(1);
    Game::EventManager::OnPlayerSkinSelectionEnded();
    EXPECT_EQ(changed, 1);
    PlayerStack* small =
        ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler->playerStack.Get();
    ASSERT_NE(small, big);
    EXPECT_EQ(small->Capacity(), 6);
    ASSERT_EQ(small->GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(small->Get(i), items[static_cast<size_t>(7 - i)]) << i;
    EXPECT_FLOAT_EQ(player->CurrentSpeed(), 8.0f * 1.25f);
    Advance(kFrame);
    EXPECT_EQ(oldModel.Get(), nullptr);
    EXPECT_EQ(bottom.Get(), nullptr);  // did not fit: lost with the old model
    EXPECT_EQ(
        player->GetComponent<ArcadeIdle::Scripts::Player::PlayerAnimationController>()->GetPlayerStack(),
        small);
}

// The zoom button cycles the camera distance through the list from its first entry; before the first
// press the camera keeps its authored distance.
TEST_F(ArcadePlayerTest, ZoomButtonCyclesTheCameraDistance) {
    auto* rig = world->FindObjectOfType<ArcadeIdle::Scripts::Player::ArcadePlayerCamera>();
    ASSERT_NE(rig, nullptr);
    Engine::VirtualCamera* framing = rig->camera.Get();
    ASSERT_NE(framing, nullptr);
    ASSERT_EQ(rig->zooms.size(), 3u);
    EXPECT_EQ(framing->cameraDistance, 20.0f);
    Engine::UI::Button* zoom = frame.arcadeGameplayPanel->zoomButton.Get();
    ASSERT_NE(zoom, nullptr);
    for (int press : {0, 1, 2, 0}) {
        Engine::UI::Canvas::ForceUpdateCanvases(*world);
        const Engine::UI::Rect box =
            Engine::UI::RectTransformUtility::ScreenRectOf(*Engine::UI::RectTransform::Of(*zoom->gameObject));
        world->Get<Engine::UI::EventSystem>().Tap(box.Center());
        Advance(kFrame);
        EXPECT_EQ(framing->cameraDistance, rig->zooms[static_cast<size_t>(press)]);
    }
    // The camera follows the player from that distance along its view.
    Advance(2.0);
    const glm::vec3 target = Position() + framing->trackedObjectOffset;
    EXPECT_NEAR(glm::distance(framing->transform->Position(), target), rig->zooms[0], 0.05f);
}

// A finger dragged on the screen deflects the joystick and walks the player; lifting it stops him.
TEST_F(ArcadePlayerTest, AFingerDragDrivesTheJoystick) {
    Engine::Input& input = world->Get<Engine::Input>();
    const glm::vec2 start = input.ViewportToScreen({0.5f, 0.35f});
    input.PointerDown(start);
    Advance(kFrame);
    input.PointerMove(start + glm::vec2(0.0f, static_cast<float>(input.ScreenHeight()) * 0.2f));
    Advance(kFrame);
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_NEAR(joystick->Vertical(), 1.0f, 1e-4f);
    const glm::vec3 from = Position();
    Advance(0.5);
    EXPECT_GT(Position().z - from.z, 3.5f);
    input.PointerUp();
    Advance(2 * kFrame);
    EXPECT_FALSE(joystick->IsHeld());
    const glm::vec3 stopped = Position();
    Advance(0.3);
    EXPECT_NEAR(glm::distance(Position(), stopped), 0.0f, 1e-4f);
}

// A pad ticks 0.3 s after the player steps on and then every 0.2 s, raising areaActivated once per
// stay; leaving after 0.2 s gives neither.
TEST_F(ArcadePlayerTest, StandOnPadActivatesAndTicksWhileThePlayerStays) {
    Engine::GameObject* go = world->CreateGameObject("Pad", player->transform->Parent());
    go->SetLayer(ArcadeIdle::LayerOf(ArcadeIdle::Layers::CollectableArea));
    go->transform->SetPosition(Position() + glm::vec3(0.0f, 0.0f, 3.0f));
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {1.5f, 0.2f, 1.5f};
    auto* pad = go->AddComponent<ArcadeIdle::Scripts::ActivationArea>();
    int triggered = 0, activated = 0, ticks = 0, left = 0;
    pad->areaTriggered.Subscribe([&](Engine::Collider*) { ++triggered; });
    pad->areaActivated.Subscribe([&] { ++activated; });
    pad->areaUpdate.Subscribe([&] { ++ticks; });
    pad->areaDeActivated.Subscribe([&] { ++left; });

    const glm::vec3 on = go->transform->Position();
    const glm::vec3 off = on + glm::vec3(0.0f, 0.0f, 5.0f);
    player->transform->SetPosition(on);
    Advance(kFrame);
    ASSERT_EQ(triggered, 1);
    Advance(0.2);
    EXPECT_EQ(ticks, 0);
    Advance(0.15);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(ticks, 1);
    Advance(0.4);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(ticks, 3);

    player->transform->SetPosition(off);
    Advance(kFrame);
    EXPECT_EQ(left, 1);
    Advance(0.5);
    EXPECT_EQ(ticks, 3);

    player->transform->SetPosition(on);  // back on, and off again within 0.2 s
    Advance(0.2);
    EXPECT_EQ(triggered, 2);
    player->transform->SetPosition(off);
    Advance(kFrame);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
