#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/unlockbar/UnlockBarController.h"

namespace {

using Game::UnlockBarController;

constexpr float kFrame = 1.0f / 60.0f;

/// Stands in for the character's point controller: the two events the bar listens to.
class PointSource : public Engine::Component {
public:
    Engine::Event<float, float, float> pointChanged;
    Engine::Event<> maskChanged;
};

TEST(UnlockBarMath, FractionAndFillTimes) {
    EXPECT_FLOAT_EQ(UnlockBarController::Fraction(0, 40, 100), 0.4f);
    EXPECT_FLOAT_EQ(UnlockBarController::Fraction(100, 130, 200), 0.3f);
    EXPECT_FLOAT_EQ(UnlockBarController::Fraction(0, 150, 100), 1.0f);    // past the next threshold
    EXPECT_FLOAT_EQ(UnlockBarController::Fraction(6000, 7000, 0), 1.0f);  // top level: no next threshold
    EXPECT_FLOAT_EQ(UnlockBarController::FillSeconds(0.2f, 0.25f), 0.05f);
    EXPECT_FLOAT_EQ(UnlockBarController::FillSeconds(-0.2f, 0.25f), 0.05f);
    EXPECT_FLOAT_EQ(UnlockBarController::FillSeconds(0.001f, 0.25f), 0.03f);  // tiny changes still show
    EXPECT_FLOAT_EQ(UnlockBarController::FillSeconds(9.0f, 1.0f / 3.0f), 1.0f);
}

class UnlockBarFixture : public ::testing::Test {
protected:
    Engine::World world;
    PointSource* source = nullptr;
    UnlockBarController* bar = nullptr;

    void SetUp() override {
        Engine::GameObject* character = world.CreateGameObject("Character");
        source = character->AddComponent<PointSource>();
        Engine::GameObject* canvas = world.CreateGameObject("UnlockBarCanvas");
        Engine::UI::RectTransform::Of(*canvas);
        bar = UnlockBarController::Create(world, character->transform, {0, 2.5f, 0},
                                          *canvas->AddComponent<Engine::UI::Canvas>());
        bar->Bind(*source, source->pointChanged, source->maskChanged);
    }
    float Fill() const { return bar->fillImage->fillAmount; }
    float FrameScale() const { return bar->fillImage->transform->Parent()->LocalScale().x; }
    bool Visible() const { return bar->parent->ActiveInHierarchy(); }
    /// Runs `seconds` of frames and returns the fill after each.
    std::vector<float> Run(float seconds) {
        std::vector<float> fills;
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world.Step(kFrame);
            fills.push_back(Fill());
        }
        return fills;
    }
    /// Settles the bar at `value` between 0 and 100 and lets it hide.
    void Settle(float value) {
        source->pointChanged.Raise(0, value, 100);
        Run(2.5f);
    }
};

TEST_F(UnlockBarFixture, ChangeWithinALevelFillsQuicklyAndHidesAfterTwoSeconds) {
    Settle(40);
    ASSERT_FLOAT_EQ(Fill(), 0.4f);
    ASSERT_FALSE(Visible());

    source->pointChanged.Raise(0, 60, 100);
    EXPECT_TRUE(Visible());
    std::vector<float> fills = Run(2.0f / 60.0f);
    EXPECT_GT(fills.back(), 0.45f);
    EXPECT_LT(fills.back(), 0.59f);  // still moving after 2 frames of a 0.05-second animation
    Run(2.0f / 60.0f);
    EXPECT_NEAR(Fill(), 0.6f, 1e-4);
    EXPECT_GT(FrameScale(), 1.0f);  // pulsed to 1.2, on its way back

    Run(1.8f);
    EXPECT_TRUE(Visible());
    EXPECT_NEAR(FrameScale(), 1.0f, 1e-4);
    Run(0.2f);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(bar->isActive);
}

TEST_F(UnlockBarFixture, LevelUpRunsOutToFullPulsesThenRestartsFromEmpty) {
    Settle(90);
    source->maskChanged.Raise();
    source->pointChanged.Raise(100, 130, 200);
    const std::vector<float> fills = Run(0.6f);
    // 0.9 -> 1 in 0.033 s, then the bar holds full through the 0.2-second pulse, then 0 -> 0.3 in 0.1 s.
    const auto firstFull =
        std::find_if(fills.begin(), fills.end(), [](float f) { return f >= 1.0f - 1e-4f; });
    ASSERT_NE(firstFull, fills.end());
    EXPECT_LE(firstFull - fills.begin(), 2);
    const auto held = std::count_if(fills.begin(), fills.end(), [](float f) { return f >= 1.0f - 1e-4f; });
    EXPECT_GE(held, 11);  // about 0.2 s of frames
    EXPECT_LE(held, 14);
    const auto restarted = std::find_if(firstFull, fills.end(), [](float f) { return f < 0.5f; });
    ASSERT_NE(restarted, fills.end());
    EXPECT_LT(*restarted, 0.2f);  // begins again near empty
    EXPECT_NEAR(fills.back(), 0.3f, 1e-4);
    EXPECT_NEAR(FrameScale(), 1.0f, 1e-4);
    EXPECT_FALSE(bar->maskChanged);
}

TEST_F(UnlockBarFixture, LevelDownEmptiesThenRestartsFromFullWithoutDelay) {
    Settle(30);
    source->pointChanged.Raise(0, 130, 100);  // lastPoint 130 above the coming value
    Run(1.0f);
    source->maskChanged.Raise();
    source->pointChanged.Raise(0, 90, 100);
    const std::vector<float> fills = Run(0.4f);
    // 1 -> 0 in 1/3 s, then at once 1 -> 0.9 in 0.033 s.
    size_t jump = 0;  // the frame on which the fill leaps back up from (nearly) empty
    for (size_t i = 1; i < fills.size() && !jump; ++i)
        if (fills[i] - fills[i - 1] > 0.5f) jump = i;
    ASSERT_NE(jump, 0u);
    EXPECT_LT(fills[jump - 1], 0.1f);
    EXPECT_GE(jump, 18u);  // after about 1/3 s of emptying
    EXPECT_LE(jump, 21u);  // and with no pause at empty
    EXPECT_GE(fills[jump], 0.9f);
    EXPECT_NEAR(fills.back(), 0.9f, 1e-4);
}

TEST_F(UnlockBarFixture, DeactivatedBarIgnoresChangesAndOutlivesItsSource) {
    bar->Deactivate();
    source->pointChanged.Raise(0, 50, 100);
    Run(0.2f);
    EXPECT_FALSE(Visible());
    EXPECT_FLOAT_EQ(Fill(), 0.0f);

    // Rebinding and then losing the source: destroying the bar afterwards must not touch its events.
    bar->Bind(*source, source->pointChanged, source->maskChanged);
    Engine::Ref<Engine::GameObject> view = bar->parent;
    world.Destroy(source);
    world.Step(kFrame);
    world.Destroy(bar->gameObject);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FALSE(view);  // the bar's picture goes with it
}

}  // namespace
