/*
 * Feeds raw pointer and key events to Input and checks what the game sees in each frame. Events
 * take effect at the next Step, so every test steps before reading button, key or touch state.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace Engine;

TEST(InputTest, QuickClickBetweenFramesIsSeenDownThenUp) {
    World world;
    Input& input = world.Get<Input>();
    input.PointerDown({10, 20});
    input.PointerMove({30, 20});
    // Press, move and release all arrive before one Step. The release is held back a frame so that
    // polling code sees both edges, while the position is already the latest, (30, 20).
    input.PointerUp();
    world.Step(1.0f / 60);
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_FALSE(input.GetMouseButtonUp());
    EXPECT_EQ(input.MousePosition(), glm::vec2(30, 20));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    world.Step(1.0f / 60);
    EXPECT_FALSE(input.GetMouseButtonDown());
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    world.Step(1.0f / 60);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, DragReportsMovementPerFrame) {
    World world;
    Input& input = world.Get<Input>();
    input.PointerDown({100, 100});
    world.Step(1.0f / 60);
    // The press frame has no earlier position to measure from, so the delta is zero, not (100,
    // 100).
    EXPECT_EQ(input.PointerDelta(), glm::vec2(0, 0));
    input.PointerMove({110, 100});
    world.Step(1.0f / 60);
    EXPECT_EQ(input.PointerDelta(), glm::vec2(10, 0));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    world.Step(1.0f / 60);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputTest, KeysAndViewportConversion) {
    World world;
    Input& input = world.Get<Input>();
    input.SetScreenSize(540, 960);
    // Viewport coordinates run from 0 to 1: 0.5 × 540 = 270 and 1 × 960 = 960.
    EXPECT_EQ(input.ViewportToScreen({0.5f, 1.0f}), glm::vec2(270, 960));
    input.KeyDown("f1");
    input.KeyUp("f1");
    world.Step(1.0f / 60);
    EXPECT_TRUE(input.GetKeyDown("f1"));
    world.Step(1.0f / 60);
    EXPECT_TRUE(input.GetKeyUp("f1"));
    EXPECT_FALSE(input.GetKey("f1"));
}

TEST(InputTest, BlockedPointerIsHiddenFromTheGameButNotFromTheCoveringLayer) {
    World world;
    Input& input = world.Get<Input>();
    bool covered = true;
    input.pointerBlocked = [&covered] { return covered; };
    input.PointerDown({5, 5});
    world.Step(1.0f / 60);
    EXPECT_FALSE(input.GetMouseButtonDown());
    EXPECT_EQ(input.TouchCount(), 0);
    // The covering layer reads the raw state, which ignores the block.
    EXPECT_TRUE(input.RawMouseButtonDown());
    covered = false;
    input.PointerUp();
    world.Step(1.0f / 60);
    EXPECT_TRUE(input.GetMouseButtonUp());
}
