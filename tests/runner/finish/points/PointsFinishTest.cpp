/*
 * Plays the points finish through on the shipped prefab: the road end puts the runner's mask on
 * the model, the dress panel opens its stages one after another in slow motion, and the level's
 * point total settles win or loss. The fixture holds the world, the flow and counters filled by
 * event subscriptions. The tests raise events, press buttons and advance the clock, then read back
 * the counters and the state of the objects. Build has to run first, since girl, boards and panel
 * are null until then.
 */
#include <gtest/gtest.h>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/TextMesh.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Button.h"
#include "game/EventManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/MainSceneFlow.h"
#include "meta/CurrencySaveController.h"
#include "runner/finish/DressSelectionPanel.h"
#include "runner/finish/EndGirlController.h"
#include "runner/finish/EndGirlDress.h"
#include "runner/finish/PointBoardController.h"
#include "runner/finish/PointBoardMainController.h"
#include "runner/finish/PointsFinishUi.h"
#include "runner/levels/LevelData.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/PriceTag.h"
#include "tests/support/LevelOrderController.h"
#include "ui/UIPanel.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The shipped points finish piece with its model, a stand-in runner carrying mask `maskID`, the flow, and
/// the dress selection built on a bare canvas.
struct PointsFinishFixture : ::testing::Test {
    Engine::World world;
    Game::FlowObjects flow;
    Game::EndGirlController* girl = nullptr;
    Game::PointBoardMainController* boards = nullptr;
    Game::DressSelectionPanel* panel = nullptr;
    Game::PlayerMask* mask = nullptr;
    std::shared_ptr<Game::LevelData> level = std::make_shared<Game::LevelData>();
    std::vector<std::pair<int, int>> picks;
    int putted = 0, selectionFinished = 0, earned = -1, pointsFinished = 0, won = 0, lost = 0;

    // The ASSERT lines leave only this function, not the calling test. The subscriptions are made
    // before the flow is activated, so events raised by the activation or the first step are
    // counted too.
    void Build(std::vector<int> points, int minPoint, int maskID = 3) {
        world.Get<Engine::Assets>().SetRoot(std::string(MM_SOURCE_DIR) + "/assets");
        flow = TestSupport::BuildTestFlow(world);
        level->pointList = std::move(points);
        level->minPoint = minPoint;

        Engine::GameObject* runner = world.CreateGameObject("Runner");
        mask = world.CreateGameObject("Mask", runner->transform)->AddComponent<Game::PlayerMask>();
        mask->maskID = maskID;
        mask->priceTag = world.CreateGameObject("PriceTag", mask->transform)->AddComponent<Game::PriceTag>();
        mask->priceTag->SetPrice(640.0f);

        Engine::GameObject* piece = Engine::Instantiate(world, "Stages/PointsFinish");
        ASSERT_NE(piece, nullptr);
        girl = piece->GetComponentInChildren<Game::EndGirlController>();
        boards = piece->GetComponent<Game::PointBoardMainController>();
        ASSERT_NE(girl, nullptr);
        ASSERT_NE(boards, nullptr);
        girl->runner = runner;
        girl->levelData = level;
        boards->levelData = level;

        Engine::GameObject* canvas = world.CreateGameObject("UICanvas");
        UI::UiObjects ui;
        ui.gameplayPanel =
            world.CreateGameObject("GameplayPanel", canvas->transform)->AddComponent<UI::UIPanel>();
        panel = Runner::BuildPointsFinishUi(world, ui);
        ASSERT_NE(panel, nullptr);

        using E = Game::EventManager;
        E::MaskPutted.Subscribe([this] { ++putted; });
        E::DressSelected.Subscribe([this](int part, int dress) { picks.emplace_back(part, dress); });
        E::DressSelectionFinished.Subscribe([this] { ++selectionFinished; });
        E::PointEarned.Subscribe([this](int p) { earned = p; });
        E::PointsFinished.Subscribe([this] { ++pointsFinished; });
        E::GameplayFinished.Subscribe([this](bool ok) { ok ? ++won : ++lost; });
        flow.gameplayController->SetIsActive(true);
        world.Step(kFrame);
    }

    Engine::UI::Button* Button(int i) { return panel->dressButtons.at(i)->button.Get(); }
    Game::PointBoardController* Board(int i) { return boards->points.at(i).Get(); }
    /// A garment piece by name, wherever on the rig it rides.
    Engine::GameObject* Piece(const std::string& name) {
        Engine::GameObject* found = nullptr;
        // Depth-first search over the model's children. A match stops further descent, while the
        // remaining siblings are still compared by name. The lambda calls itself, hence the
        // std::function.
        std::function<void(Engine::Transform*)> visit = [&](Engine::Transform* t) {
            for (const auto& child : t->Children()) {
                if (child->Name() == name) found = child.get();
                if (!found) visit(child->transform);
            }
        };
        visit(girl->transform);
        if (!found) ADD_FAILURE() << "no garment " << name;
        return found;
    }
    /// Road end, mask on, turn, and the first stage's opening.
    void ReachFirstStage() {
        Game::EventManager::OnRoadFinished();
        // By 2.6 s the mask must be on with the picking still closed; one more second, 3.6 s in
        // all, opens stage 0. The 0.1 s is slack, so that frame rounding does not decide the
        // result.
        world.Advance(1.0 + 1.5 + 0.1, kFrame);
        ASSERT_EQ(putted, 1);
        ASSERT_FALSE(panel->IsStageOpen());
        world.Advance(1.0, kFrame);
        ASSERT_TRUE(panel->IsStageOpen());
    }
};

TEST_F(PointsFinishFixture, TheMaskGoesOnTheModelWhichWalksAndEachStageRunsInSlowMotion) {
    Build({5, 8, 9}, 20);
    EXPECT_EQ(girl->transform->LocalEulerAngles().y, 180.0f);
    ReachFirstStage();
    EXPECT_EQ(mask->transform->Parent(), girl->masks.front().mask.Get());
    EXPECT_NEAR(glm::length(mask->transform->LocalPosition()), 0.0f, 1e-4f);
    EXPECT_TRUE(girl->splineFollower->Enabled());
    EXPECT_EQ(girl->animator->CurrentStateName(), "Move");
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), Game::DressSelectionPanel::SlowMotionScale);
    EXPECT_TRUE(panel->IsShown());

    // Each pass presses one button, sees normal speed and a hidden panel at once, and finds the
    // stage closed by 1.4 s. The extra 0.2 s leads into the next stage, which the assertion at the
    // top of the loop relies on, or after the third pass to the end of the selection.
    for (int stage = 0; stage < 3; ++stage) {
        ASSERT_TRUE(panel->IsStageOpen()) << stage;
        ASSERT_TRUE(Button(stage == 0 ? 2 : 0)->Press());
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(panel->IsShown());
        world.Advance(1.4, kFrame);
        EXPECT_FALSE(panel->IsStageOpen());
        world.Advance(0.2, kFrame);
    }
    EXPECT_EQ(picks, (std::vector<std::pair<int, int>>{{0, 2}, {1, 0}, {2, 0}}));
    // Choice 2 of stage 0 shows that top alone; the default top is gone too.
    EXPECT_TRUE(Piece("Top2")->ActiveSelf());
    EXPECT_FALSE(Piece("Top0")->ActiveSelf());
    EXPECT_FALSE(Piece("TopDefault")->ActiveSelf());
    for (const char* foot : {"L", "R"})
        EXPECT_TRUE(!Piece(std::string("ShoesDefault") + foot)->ActiveSelf() &&
                    Piece(std::string("Shoes0") + foot)->ActiveSelf());

    EXPECT_EQ(selectionFinished, 1);
    EXPECT_FALSE(Button(0)->gameObject->ActiveSelf());
    EXPECT_FALSE(girl->splineFollower->follow);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    // 5 + 8 + 9 = 22, the sum of the level's point list.
    EXPECT_EQ(earned, 22);
}

TEST_F(PointsFinishFixture, BoardsRevealInRealTimeAndTheTotalDecidesTheLevel) {
    struct Case {
        std::vector<int> points;
        int minPoint;
        bool win;
    };
    // The totals lie on both sides of the limit: 4 + 7 + 9 = 20 just reaches minPoint and wins, 4
    // + 7 + 8 = 19 loses.
    for (const Case& c : {Case{{4, 7, 9}, 20, true}, Case{{4, 7, 8}, 20, false}}) {
        SCOPED_TRACE(c.minPoint + c.points[2]);
        won = lost = 0;
        // The world is built once, and the second case runs on what the first left behind. Only
        // pointList is replaced after that, which is enough because both cases use minPoint 20.
        if (!girl) Build(c.points, c.minPoint);
        level->pointList = c.points;
        // Read anew for each case, since the win in the first one moves both the saved level and
        // the gold.
        const int before = Save::LevelSaveData::GetLevel();
        const double goldBefore =
            Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
        flow.gameplayController->levelReward = 999.0;  // what an earlier level earned
        flow.gameplayController->SetIsActive(true);
        Engine::Time::SetTimeScale(0.05f);  // the reveal ignores slow motion
        Game::EventManager::OnDressSelectionFinished();
        Engine::Time::SetTimeScale(1.0f);
        EXPECT_TRUE(boards->parent->ActiveSelf());
        // The clock has not moved yet, so the total has to be out as soon as the selection ends,
        // ahead of the reveal.
        EXPECT_EQ(earned, 20 - (c.win ? 0 : 1));
        // Boards take 0.5 s each, so at 0.55 s the first has its number and the third has not.
        world.Advance(0.55, kFrame);
        EXPECT_EQ(Board(0)->pointText->text, "4");
        EXPECT_EQ(Board(0)->pointText->color, Board(0)->lowColor);
        EXPECT_NE(Board(2)->pointText->text, std::to_string(c.points[2]));
        world.Advance(1.0, kFrame);
        EXPECT_EQ(Board(2)->pointText->color, Board(2)->highColor);
        world.Advance(0.5, kFrame);
        // Euler angles read back between 0 and 360, so -22 appears as 338.
        EXPECT_NEAR(Board(2)->transform->LocalEulerAngles().x, 360.0f - 22.0f, 0.5f);  // -22 degrees
        EXPECT_EQ(pointsFinished > 0, true);
        // The saved level and the gold have changed by about 2 s, well before GameplayFinished
        // arrives at 6 s.
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), before + (c.win ? 1 : 0));
        // A won points level pays its own mask's price with the counter, never an earlier offer.
        EXPECT_EQ(flow.gameplayController->levelReward, c.win ? 640.0 : 0.0);
        EXPECT_EQ(Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold),
                  goldBefore + (c.win ? 640.0 : 0.0));
        // The level ends boards x 0.5 + 4.5 = 6 s after the reveal started.
        world.Advance(3.9, kFrame);
        // 0.55 + 1.0 + 0.5 + 3.9 = 5.95 s, just short of the end; the next 0.1 s crosses it.
        EXPECT_EQ(won + lost, 0);
        world.Advance(0.1, kFrame);
        EXPECT_EQ(won, c.win ? 1 : 0);
        EXPECT_EQ(lost, c.win ? 0 : 1);
        EXPECT_FALSE(boards->parent->ActiveSelf());
        EXPECT_EQ(Board(0)->transform->LocalEulerAngles(), Board(0)->StartRotation());
        Game::EventManager::OnPointsFinished();
        EXPECT_TRUE(girl->animator->IsTriggerSet(c.win ? "Win" : "Lose"));
    }
}

TEST_F(PointsFinishFixture, TwoStagesEndAfterTwoPicksAndAGameplayFinishResetsTheStage) {
    Build({5, 8, 9}, 20);
    panel->dresses.resize(2);
    ReachFirstStage();
    ASSERT_TRUE(Button(1)->Press());
    // Long enough for the second stage to open, so the finish below interrupts stage 1 and index
    // really has to go back to 0.
    world.Advance(1.6, kFrame);
    // A gameplay finish with a stage open restores the time scale and the first stage.
    flow.gameplayController->FinishGameplay(false, 0.0f);
    world.Advance(0.1, kFrame);
    EXPECT_EQ(panel->index, 0);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(panel->IsShown());

    // Called directly to start the picking again without a road end; 1.1 s covers the wait before
    // stage 0 opens.
    panel->OnMaskPutted();
    world.Advance(1.1, kFrame);
    ASSERT_TRUE(Button(0)->Press());
    world.Advance(1.6, kFrame);
    ASSERT_TRUE(Button(0)->Press());
    world.Advance(1.6, kFrame);
    // One finish in total: the run that was cut short did not raise the event, the two fresh picks
    // did.
    EXPECT_EQ(selectionFinished, 1);
    EXPECT_EQ(picks.back(), std::make_pair(1, 0));
    EXPECT_FALSE(Button(0)->gameObject->ActiveSelf());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(PointsFinishFixture, AMaskWithoutASpotStaysAndThePickingNeverStarts) {
    // The model has no spot for mask id 42, so the chain that starts at the road end stops before
    // MaskPutted and the panel is not set going.
    Build({5, 8, 9}, 20, 42);
    Game::EventManager::OnRoadFinished();
    world.Advance(5.0, kFrame);
    EXPECT_EQ(putted, 0);
    EXPECT_NE(mask->transform->Parent(), girl->masks.front().mask.Get());
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

}  // namespace
