/*
 * Builds roads from comma-separated layout strings with the "Builder" fixture's templates and
 * checks the pieces, their joints, the finish and the log. A test wakes a builder through
 * MakeCreator, passes CreateLevel a LevelData made by Level, then reads the LevelManager it gets
 * back with PieceIds and ExpectJoined. Complaints about the template table land in creationLog
 * while the builder wakes, so those about a layout are caught by a separate LogCapture opened
 * before CreateLevel. The yaw test at the end needs no world and checks the sign rule of the
 * turning angle by itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "runner/levels/RuntimeLevelCreator.h"
#include "runner/levels/Stage.h"
#include "tests/runner/levels/LevelsFixture.h"

namespace LevelsTest {
namespace {

using Game::LevelManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// In world units, for positions. Headings are compared by dot product instead: above 0.9999 means
// less than about 0.8 degrees apart.
constexpr float kTolerance = 1e-3f;

/// The stage ids of the road pieces of `level`, in order (the finish is not a stage).
std::vector<std::string> PieceIds(const LevelManager& level) {
    // Children without a Stage component are passed over, which keeps the finish out of the
    // result, so the count here can be one less than splineList.size().
    std::vector<std::string> ids;
    for (const auto& child : level.transform->Children())
        if (const auto* stage = child->GetComponent<Game::Stage>()) ids.push_back(stage->ID);
    return ids;
}

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

/// Each piece starts where the previous one ends, heading the same way.
void ExpectJoined(const LevelManager& level) {
    // Starts at the second spline and looks back, so a level with fewer than two splines passes
    // without a check; callers test the count themselves. The finish has a spline too, so its
    // joint with the last piece is covered.
    for (size_t i = 1; i < level.splineList.size(); ++i) {
        const Engine::SplineComputer& previous = *level.splineList[i - 1];
        const Engine::SplineComputer& next = *level.splineList[i];
        EXPECT_LT(Distance(previous.EvaluatePosition(1.0), next.EvaluatePosition(0.0)), kTolerance)
            << "joint " << i;
        EXPECT_GT(glm::dot(previous.EvaluateDirection(1.0), next.EvaluateDirection(0.0)), 0.9999f)
            << "joint " << i;
    }
}

TEST_F(BuilderFixture, SingleEntryBuildsOnePieceAndTheFinishAtItsEnd) {
    Game::RuntimeLevelCreator& creator = MakeCreator();
    // The second argument asks for the finish and the third lets turns stand; the tests that pass
    // false get no finish and straight pieces in place of turns.
    LevelManager* level = creator.CreateLevel(Level("5U", 7), true, true);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject->Name(), "Level 7");
    EXPECT_EQ(level->transform->Parent(), creator.transform);
    ASSERT_EQ(level->transform->ChildCount(), 2);
    // One layout entry gives two splines, the piece's own and the finish's, in the same order as
    // the children.
    ASSERT_EQ(level->splineList.size(), 2u);
    EXPECT_EQ(level->splineList[0]->gameObject, level->transform->GetChild(0)->gameObject);

    Engine::GameObject* finish = level->finishController.Get();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->transform, level->transform->GetChild(1));
    EXPECT_EQ(level->splineList[1]->gameObject, finish);
    // A "5U" piece is 10 long and the road starts at the origin heading along +z, so its end is
    // (0, 0, 10).
    EXPECT_LT(Distance(finish->transform->Position(), glm::vec3(0, 0, 10)), kTolerance);
    EXPECT_GT(glm::dot(finish->transform->Forward(), glm::vec3(0, 0, 1)), 0.9999f);
    ExpectJoined(*level);
}

TEST_F(BuilderFixture, LayoutEntriesAreTrimmedAndReadUpToTheirFirstUnderscore) {
    Game::RuntimeLevelCreator& creator = MakeCreator();
    struct Case {
        const char* layout;
        std::vector<std::string> pieces;
    };
    // Blanks and tabs around an entry go first, then everything from the first underscore: "
    // 5U_first " becomes "5U_first" and then "5U". "5U_5U" is therefore one piece, not two.
    const Case cases[] = {
        {"5U", {"5U"}},
        {"  5U_first ,A_x_y,\t5U  ", {"5U", "A", "5U"}},
        {"B_, 5U_5U", {"B", "5U"}},
        {"A", {"A"}},  // the repeated "A" of the table kept its first template
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a line logged by one layout cannot fail the next.
        Engine::LogCapture log;
        LevelManager* level = creator.CreateLevel(Level(c.layout), false, true);
        EXPECT_EQ(PieceIds(*level), c.pieces) << c.layout;
        EXPECT_EQ(level->splineList.size(), c.pieces.size()) << c.layout;
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.Lines().empty()) << c.layout << ": " << log.Lines().front();
        ExpectJoined(*level);
    }
    // The duplicate is reported once, while the table is filled in MakeCreator, and not again by
    // the builds above.
    EXPECT_THAT(creationLog, ElementsAre(HasSubstr("Duplicated stage id: A")));
}

TEST_F(BuilderFixture, StraightPiecesFollowEachOtherAlongTheirLengths) {
    Game::RuntimeLevelCreator& creator = MakeCreator();
    LevelManager* level = creator.CreateLevel(Level("5U,A,B"), true, true);
    // Three pieces and the finish. The starts below follow from the lengths 10, 4 and 6 of "5U",
    // "A" and "B": 0, 10, 14, and the finish at 20.
    ASSERT_EQ(level->splineList.size(), 4u);
    EXPECT_LT(Distance(level->splineList[1]->EvaluatePosition(0.0), glm::vec3(0, 0, 10)), kTolerance);
    EXPECT_LT(Distance(level->splineList[2]->EvaluatePosition(0.0), glm::vec3(0, 0, 14)), kTolerance);
    EXPECT_LT(Distance(level->finishController->transform->Position(), glm::vec3(0, 0, 20)), kTolerance);
}

TEST_F(BuilderFixture, PieceAfterAQuarterTurnIsTurnedAndJoinedWithoutGap) {
    Game::RuntimeLevelCreator& creator = MakeCreator();
    struct Case {
        const char* layout;
        glm::vec3 heading;  // of the straight after the turn
        glm::vec3 finish;
    };
    // A quarter turn moves the road 12 forward and 12 sideways. "TR0,5U" leaves the turn at (12,
    // 0, 12) heading +x, and 10 more give (22, 0, 12). With "TR0,TLS,5U" the left turn goes on
    // from there to (24, 0, 24), heading +z again, and the straight ends at (24, 0, 34).
    const Case cases[] = {
        {"TR0,5U", {1, 0, 0}, {22, 0, 12}},
        {"TLS,5U", {-1, 0, 0}, {-22, 0, 12}},
        {"TR0,TLS,5U", {0, 0, 1}, {24, 0, 34}},
        {"TR0,TR0,5U", {0, 0, -1}, {24, 0, -10}},
    };
    for (const Case& c : cases) {
        LevelManager* level = creator.CreateLevel(Level(c.layout), true, true);
        ASSERT_GE(level->splineList.size(), 3u) << c.layout;
        ExpectJoined(*level);
        // The last spline is the finish's, so the straight is the one before it; the size check
        // above keeps this index in range.
        const Engine::SplineComputer& straight = *level->splineList[level->splineList.size() - 2];
        EXPECT_GT(glm::dot(straight.transform->Forward(), c.heading), 0.9999f) << c.layout;
        EXPECT_GT(glm::dot(straight.EvaluateDirection(0.5), c.heading), 0.9999f) << c.layout;
        EXPECT_LT(Distance(level->finishController->transform->Position(), c.finish), kTolerance) << c.layout;
        EXPECT_GT(glm::dot(level->finishController->transform->Forward(), c.heading), 0.9999f) << c.layout;
        // Pieces only turn about the up axis.
        EXPECT_GT(glm::dot(straight.transform->Up(), glm::vec3(0, 1, 0)), 0.9999f) << c.layout;
    }
}

TEST_F(BuilderFixture, EntriesWithoutTemplateAreReportedWithLevelAndEntryAndSkipped) {
    Game::RuntimeLevelCreator& creator = MakeCreator();
    Engine::LogCapture log;
    // Entries are counted from 1 and the trailing comma makes an empty sixth. Ids are
    // case-sensitive, so "5u" does not find "5U".
    LevelManager* level = creator.CreateLevel(Level("5U, XX_b, 5u, NS, 5U,", 42), true, true);
    EXPECT_THAT(PieceIds(*level), ElementsAre("5U", "5U"));
    EXPECT_EQ(level->splineList.size(), 3u);  // two pieces and the finish
    ExpectJoined(*level);
    // ElementsAre also fixes the number and order of the lines. Entry 4, "NS", does have a
    // template, so its complaint names the template file instead of the entry.
    EXPECT_THAT(log.Lines(),
                ElementsAre(HasSubstr("Level 42: entry 2 'XX_b': no stage 'XX' in StagesInfo; skipped"),
                            HasSubstr("Level 42: entry 3 '5u': no stage '5u' in StagesInfo; skipped"),
                            HasSubstr("Stages/NoSpline.json: the stage's root has no SplineComputer"),
                            HasSubstr("Level 42: entry 6 '': empty entry")));
    // The piece without a spline left nothing behind.
    EXPECT_EQ(world->Find("Level 42/NoSpline"), nullptr);
}

// A layout that builds no road (unknown stages, pieces without a usable road, a control point at 3e38)
// is reported and a straight road stands in, so the run has a road to its finish; the over-long piece
// is refused at once instead of hanging the builder.
TEST_F(BuilderFixture, LayoutThatBuildsNothingGetsAStraightRoadToTheFinish) {
    Game::RuntimeLevelCreator& creator = MakeCreator();
    for (const char* layout : {"XX", "NS", "FAR", "FAR, XX"}) {
        SCOPED_TRACE(layout);
        Engine::LogCapture log;
        LevelManager* level = creator.CreateLevel(Level(layout, 3), true, true);
        EXPECT_TRUE(log.Contains(std::string("Level 3: the layout '") + layout +
                                 "' built no road piece; a straight road of stage '5U' stands in"));
        EXPECT_THAT(PieceIds(*level), ElementsAre("5U", "5U", "5U"));
        ASSERT_EQ(level->splineList.size(), 4u);
        EXPECT_EQ(level->splineList.back()->gameObject, level->finishController.Get());
        ExpectJoined(*level);
        if (std::string(layout).find("FAR") != std::string::npos)
            EXPECT_TRUE(log.Contains("Stages/Endless.json: the stage's road is"));
    }
}

TEST_F(BuilderFixture, TurnsLeftOutBecomeThreeStraightPieces) {
    Game::RuntimeLevelCreator& creator = MakeCreator();
    // With turns left out, "TR0" is replaced by three "5U" pieces, and with no finish asked for
    // there are exactly three splines.
    LevelManager* level = creator.CreateLevel(Level("TR0_x"), false, false);
    EXPECT_THAT(PieceIds(*level), ElementsAre("5U", "5U", "5U"));
    EXPECT_EQ(level->finishController.Get(), nullptr);
    EXPECT_EQ(level->splineList.size(), 3u);
    ExpectJoined(*level);

    // Only the turn is replaced, in its own place; the straights around it stay.
    level = creator.CreateLevel(Level("A,TLS,A"), false, false);
    EXPECT_THAT(PieceIds(*level), ElementsAre("A", "5U", "5U", "5U", "A"));
}

TEST_F(BuilderFixture, EachRandomEntryDrawsOnePieceOnItsOwn) {
    Game::RuntimeLevelCreator& creator = MakeCreator({"A", "B"});
    // "R" and then "R_0" to "R_38" make 40 entries, which all read as "R" once cut at the
    // underscore.
    std::string layout = "R";
    for (int i = 0; i < 39; ++i)
        layout += ", R_" + std::to_string(i);
    LevelManager* level = creator.CreateLevel(Level(layout), false, true);
    const std::vector<std::string> ids = PieceIds(*level);
    EXPECT_EQ(ids.size(), 40u);
    // With 40 even draws from two stages, missing one of them has a chance of about 2 in a million
    // million, so a failure points at the drawing and not at bad luck.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), (std::set<std::string>{"A", "B"}));
    bool sameTwiceInARow = false;
    for (size_t i = 1; i < ids.size(); ++i)
        sameTwiceInARow |= ids[i] == ids[i - 1];
    // Guards against a builder that merely alternates between the stages, which would pass the set
    // check above.
    EXPECT_TRUE(sameTwiceInARow);

    // With nothing to draw from, the entry is skipped and the rest of the layout is still built.
    Game::RuntimeLevelCreator& empty = MakeCreator({});
    Engine::LogCapture log;
    level = empty.CreateLevel(Level("5U,R", 9), false, true);
    EXPECT_THAT(PieceIds(*level), ElementsAre("5U"));
    EXPECT_TRUE(log.Contains("Level 9: entry 2 'R': \"R\" draws from randomStages, which is empty; skipped"));
}

TEST_F(BuilderFixture, EachBuildIsANewLevelRootUnderTheCreator) {
    Game::RuntimeLevelCreator& creator = MakeCreator();
    LevelManager* first = creator.CreateLevel(Level("5U", 1), true, true);
    LevelManager* second = creator.CreateLevel(Level("A", 2), true, true);
    EXPECT_NE(first, second);
    // The creator refers to the newest level, but the earlier one stays as a child beside it:
    // building does not remove it.
    EXPECT_EQ(creator.levelController.Get(), second);
    EXPECT_EQ(creator.transform->ChildCount(), 2);
    // The second road starts at the origin again, not at the end of the first.
    EXPECT_LT(Distance(second->splineList[0]->EvaluatePosition(0.0), glm::vec3(0)), kTolerance);
}

TEST(SignedYawDegrees, TurnsForwardTowardRightPositive) {
    EXPECT_NEAR(Game::SignedYawDegrees({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Game::SignedYawDegrees({0, 0, 1}, {-1, 0, 0}), -90.0f, 1e-4f);
    // The same two directions as in the first check, swapped: the angle runs from the first
    // argument to the second, so its sign flips.
    EXPECT_NEAR(Game::SignedYawDegrees({1, 0, 0}, {0, 0, 1}), -90.0f, 1e-4f);
    // A half turn can be reached either way round, so only its size is checked.
    EXPECT_NEAR(std::abs(Game::SignedYawDegrees({0, 0, 1}, {0, 0, -1})), 180.0f, 1e-4f);
    EXPECT_NEAR(Game::SignedYawDegrees({0, 0.5f, 1}, {0, -0.2f, 1}), 0.0f, 1e-4f);  // slopes ignored
    // A vertical direction has no heading on the ground; the result is then exactly 0.
    EXPECT_EQ(Game::SignedYawDegrees({0, 1, 0}, {1, 0, 0}), 0.0f);
}

}  // namespace
}  // namespace LevelsTest
