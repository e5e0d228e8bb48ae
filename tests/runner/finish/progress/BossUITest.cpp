// The level progress strip built into the main menu, read from the runner's level catalogue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/MainSceneFlow.h"
#include "runner/finish/BossUI.h"
#include "runner/finish/BossUIBuilder.h"
#include "runner/finish/BossUIItem.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelObjects.h"
#include "ui/MainSceneUi.h"
#include "ui/menus/MenuObjects.h"

namespace {

// Each test sets the level counter by hand, calls UpdateState and compares the strip's markers as
// short strings.
class BossUITest : public ::testing::Test {
protected:
    // The order matters because each builder takes what an earlier one returned: the flow feeds
    // the levels, the UI feeds the menus, and the menus carry the strip.
    void SetUp() override {
        world = std::make_unique<Engine::World>();
        Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
        Game::FlowObjects flow = Game::BuildFlowObjects(*world);
        levels = Runner::BuildLevelObjects(*world, flow.gameplayController).levelController;
        UI::UiObjects ui = UI::BuildUiObjects(*world);
        menus = UI::BuildMenuObjects(*world, ui);
        strip = Runner::BuildBossUI(*world, menus);
        world->Step(1.0f / 60.0f);
    }

    /// Each marker as its number, "boss" for a boss marker, with "*" when it carries the pin.
    std::vector<std::string> Markers() {
        std::vector<std::string> out;
        for (const auto& ref : strip->bossUIItems) {
            Game::BossUIItem& item = *ref;
            // The boss text decides the kind of marker; the number is read only when that text is
            // off.
            std::string s = item.bossText->ActiveSelf() ? "boss" : item.levelText->text;
            if (item.pin->gameObject->ActiveSelf()) s += "*";
            out.push_back(s);
        }
        return out;
    }

    // Owns what the raw pointers below refer to.
    std::unique_ptr<Engine::World> world;
    Game::LevelController* levels = nullptr;
    UI::MenuObjects menus;
    Game::BossUI* strip = nullptr;
};

TEST_F(BossUITest, WindowStartsAtTheLevelsFiveBlockAndPinsTheCurrentLevel) {
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(levels, nullptr);
    // Bonus levels would show as "boss", so the flags are cleared to leave plain numbers in the
    // window.
    for (auto& level : levels->OrderedLevelData())
        level->isBonusLevel = false;
    struct Case {
        int counter;
        std::vector<std::string> markers;
    };
    // The window starts at the highest multiple of five not above the level, but never below 1:
    // level 7 starts at 5, level 3 at 1, and level 10 opens its own window.
    for (const Case& c : std::vector<Case>{{1, {"1*", "2", "3", "4", "5"}},
                                           {3, {"1", "2", "3*", "4", "5"}},
                                           {7, {"5", "6", "7*", "8", "9"}},
                                           {10, {"10*", "11", "12", "13", "14"}}}) {
        SCOPED_TRACE(c.counter);
        levels->levelCount = c.counter;
        strip->UpdateState();
        EXPECT_EQ(Markers(), c.markers);
    }
}

TEST_F(BossUITest, BonusLevelShowsTheBossMarkerInsteadOfItsNumber) {
    ASSERT_NE(strip, nullptr);
    for (auto& level : levels->OrderedLevelData())
        level->isBonusLevel = false;
    // The catalogue hands out its levels as const. Casting that away edits the shared entry, so
    // the strip sees the change at the next UpdateState.
    auto bonus = std::const_pointer_cast<Game::LevelData>(levels->GetLevel(8));
    ASSERT_NE(bonus, nullptr);
    bonus->isBonusLevel = true;
    bonus->bonusIcon = "checker";
    levels->levelCount = 8;
    strip->UpdateState();
    const std::vector<std::string> markers = Markers();
    // Level 8 is a boss marker and, as the current level, carries the pin.
    EXPECT_EQ(markers[3], "boss*");
    EXPECT_FALSE(strip->bossUIItems[3]->levelText->gameObject->ActiveSelf());
    EXPECT_NE(strip->bossUIItems[3]->icon->sprite, nullptr);
    // A neighbour without the bonus flag keeps its number.
    EXPECT_EQ(markers[0], "5");
}

}  // namespace
