// The roulette upgrade panel of the bottom menu's upgrade tab, its result panel and the hidden mask
// upgrade list, on the menus of a headless UI shell.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "game/SaveManager.h"
#include "meta/CurrencySaveController.h"
#include "runner/play/upgrades/MaskUpgradePanel.h"
#include "runner/play/upgrades/UpgradeButton.h"
#include "runner/play/upgrades/UpgradeItem.h"
#include "runner/play/upgrades/UpgradePanel.h"
#include "runner/play/upgrades/UpgradeResultPanel.h"
#include "runner/play/upgrades/UpgradeSaveData.h"
#include "runner/play/upgrades/UpgradeScreenObjects.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiFixture.h"
#include "ui/menus/BottomMenuButton.h"
#include "ui/menus/BottomMenuController.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"

namespace {

class UpgradeScreensTest : public UiTest::UiFixture {
protected:
    // The base set-up comes first because it provides the world and the UI that everything here is
    // built on. The asset root is set before the screens are built, since they need the project's
    // data, and the upgrade screens go under a panel that the menu build creates.
    void SetUp() override {
        UiFixture::SetUp();
        world->Get<Engine::Assets>().SetRoot(std::string(MM_SOURCE_DIR) + "/assets");
        menus = UI::BuildMenuObjects(*world, ui);
        screens = UI::BuildUpgradeScreenObjects(*world, menus.upgradePanel);
        Manager().OpenMenu();
        Panels().ShowPanel(ui.menuPanel);
        world->Step(kFrame);
    }

    // Returns the index of the lit item, or -1 if none is lit. The loop does not stop at the first
    // match, so a second lit item fails the test instead of going unnoticed.
    int Highlighted() const {
        int shown = -1;
        for (size_t i = 0; i < screens.upgradePanel->items.size(); ++i)
            if (screens.upgradePanel->items[i]->IsHighlighted()) {
                EXPECT_EQ(shown, -1) << "one item at a time";
                shown = static_cast<int>(i);
            }
        return shown;
    }

    UI::MenuObjects menus;
    UI::UpgradeScreenObjects screens;
};

TEST_F(UpgradeScreensTest, TheUpgradeTabShowsTheRouletteAndTheMaskListStaysHidden) {
    ASSERT_NE(screens.upgradePanel, nullptr);
    EXPECT_EQ(screens.upgradePanel->items.size(), screens.upgradePanel->upgradeData.items.size());
    // The spin moves to a different item each time, which takes at least two.
    EXPECT_GE(screens.upgradePanel->items.size(), 2u);
    EXPECT_FALSE(screens.upgradePanel->gameObject->ActiveInHierarchy()) << "the tab is not chosen yet";
    Tap(*menus.bottomMenu->upgradeButton->button);
    Advance(0.5);
    EXPECT_EQ(menus.bottomMenu->ActivePanel(), menus.upgradePanel);
    EXPECT_TRUE(screens.upgradePanel->gameObject->ActiveInHierarchy());
    EXPECT_TRUE(screens.upgradePanel->upgradeButton->gameObject->ActiveInHierarchy());
    EXPECT_FALSE(screens.maskUpgradePanel->gameObject->ActiveSelf()) << "the mask list hides itself";
    EXPECT_FALSE(screens.maskUpgradePanel->IsShown());
    EXPECT_EQ(ui.menuPanel->upgradeResultPanel.Get(), nullptr) << "wired by the main scene, not here";
}

// Expected timeline: 16 highlights of 0.17 s make 2.72 s, four blinks of 0.24 s add 0.96 s, and a
// hold of 0.5 s puts the result at about 4.18 s. The sampling loops below follow these times, so a
// change to one of them must be matched here.
TEST_F(UpgradeScreensTest, SpinHighlightsSixteenItemsBlinksTheLastAndRaisesItsLevel) {
    Tap(*menus.bottomMenu->upgradeButton->button);
    Advance(0.5);
    UI::UpgradePanel& panel = *screens.upgradePanel;
    panel.upgradeButton->Press();
    EXPECT_TRUE(panel.IsSpinning());
    EXPECT_FALSE(panel.upgradeButton->IsInteractable()) << "no second spin while one runs";

    // Sampled once per frame: the highlight moves every 0.17 s, to another item each time.
    world->Step(kFrame);
    int moves = 0;
    int last = Highlighted();
    ASSERT_NE(last, -1);
    // Stops 0.03 s short of 2.72 s. The last highlight starts at 15 x 0.17 = 2.55 s, so it is
    // still lit and the first blink has not begun. The first highlight was sampled before the
    // loop, which leaves 15 moves to count.
    for (double t = kFrame; t < 16 * 0.17 - 0.03; t += kFrame) {
        world->Step(kFrame);
        const int now = Highlighted();
        if (now != last) {
            ++moves;
            EXPECT_NE(now, -1);
        }
        last = now;
    }
    EXPECT_EQ(moves, 15) << "16 highlights";
    const int chosen = last;
    // Four blinks: off 0.12 s, on 0.12 s.
    int offs = 0;
    bool wasOn = true;
    // Counts only changes from lit to unlit, so a dark phase lasting several frames counts once.
    // The fourth one starts about 0.75 s into this loop, well before its end at 0.96 s.
    for (double t = 0.0; t < 4 * 0.24; t += kFrame) {
        world->Step(kFrame);
        const bool on = panel.items[static_cast<size_t>(chosen)]->IsHighlighted();
        if (wasOn && !on) ++offs;
        wasOn = on;
    }
    EXPECT_EQ(offs, 4);
    // Read during the hold, before the level goes up, so that the comparisons after the result
    // have the old level to start from.
    const int before = screens.saveData->GetLevel(chosen);
    // 0.4 s stays inside the 0.5 s hold, and the further 0.2 s goes past it. The result must
    // appear between the two checks.
    Advance(0.4);
    EXPECT_FALSE(screens.resultPanel->IsShown()) << "held 0.5 s before the result";
    Advance(0.2);
    ASSERT_TRUE(screens.resultPanel->IsShown());
    EXPECT_EQ(screens.saveData->GetLevel(chosen), before + 1);
    const UI::UpgradeDataItem& item = panel.upgradeData.items[static_cast<size_t>(chosen)];
    EXPECT_EQ(screens.resultPanel->oldValueText->text, item.ValueText(before));
    EXPECT_EQ(screens.resultPanel->newValueText->text, item.ValueText(before + 1));
    // The label counts from 1 while the saved level counts from 0: a saved level of before + 1
    // reads as before + 2.
    EXPECT_EQ(panel.items[static_cast<size_t>(chosen)]->levelText->text, "LV. " + std::to_string(before + 2));
    EXPECT_TRUE(panel.upgradeButton->IsInteractable());
    screens.resultPanel->continueButton->Press();
    EXPECT_FALSE(screens.resultPanel->IsShown());

    // The level is in the save file: a new save object under the same name reads it back.
    Engine::GameObject* again = world->CreateGameObject(UI::UpgradeSaveData::ObjectName);
    EXPECT_EQ(again->AddComponent<UI::UpgradeSaveData>()->GetLevel(chosen), before + 1);
}

TEST_F(UpgradeScreensTest, TheMaskUpgradeListSellsLevelsForTheGoldHeldOnceSetUp) {
    UI::MaskUpgradePanel& list = *screens.maskUpgradePanel;
    const UI::MaskUpgradeData::Entry& startMoney = list.maskUpgradeData.upgrades[0];
    ASSERT_GE(startMoney.prices.size(), 2u);
    std::vector<float> spent;
    // Records gold alone, so spending in another currency cannot disturb the comparisons with
    // spent.
    Game::EventManager::GameCurrencySpent.Subscribe(
        [&spent](Game::CurrencyType type, float amount) {
            if (type == Game::CurrencyType::Gold) spent.push_back(amount);
        },
        nullptr);
    // One more than the first price, set before Init, so the button comes up interactable and the
    // first level can be bought.
    Casual::Scripts::CurrencySaveController::SetCurrencyAmount(Game::CurrencyType::Gold,
                                                               startMoney.prices[0] + 1.0f);
    list.Init();
    EXPECT_TRUE(list.upgradeButtons[0]->button->interactable);
    EXPECT_TRUE(list.UpgradeMask(Game::MaskUpgradeType::StartMoney));
    EXPECT_EQ(spent, std::vector<float>{startMoney.prices[0]});
    EXPECT_EQ(Game::PlayerPrefKeys::GetUpgradeLevel(Game::MaskUpgradeType::StartMoney), 1);
    // Leaves too little for the second level. The refused purchase must change neither the saved
    // level nor the list of amounts spent.
    Casual::Scripts::CurrencySaveController::SetCurrencyAmount(Game::CurrencyType::Gold, 1.0f);
    EXPECT_FALSE(list.UpgradeMask(Game::MaskUpgradeType::StartMoney)) << "short of gold";
    EXPECT_EQ(Game::PlayerPrefKeys::GetUpgradeLevel(Game::MaskUpgradeType::StartMoney), 1);
    EXPECT_EQ(spent.size(), 1u);
    EXPECT_FALSE(list.gameObject->ActiveInHierarchy()) << "still hidden: the game never shows it";
}

// The first entry has text where its rate should be a number. Loading must drop that entry alone
// and keep the second, which fills its absent fields with defaults.
TEST(UpgradeData, ABrokenEntryIsLoggedWithItsPlaceAndSkipped) {
    const TestSupport::TempDir temp("upgradedata");
    const std::filesystem::path& root = temp.Root();
    TestSupport::WriteText(
        root / "Data" / "UpgradeData.json",
        R"({"items": [{"name": "LACE", "increaseRate": "fast"}, {"name": "PEARLS", "startValue": 10}]})");
    Engine::World world;
    world.Get<Engine::Assets>().SetRoot(root.string());
    // Has to exist before Load runs, since the message checked at the end is written during
    // loading.
    Engine::LogCapture log;
    const UI::UpgradeData data = UI::UpgradeData::Load();
    ASSERT_EQ(data.items.size(), 1u);
    EXPECT_EQ(data.items[0].name, "PEARLS");
    EXPECT_EQ(data.items[0].ValueText(0), " 10%") << "the defaults: rate 1, prefix space, postfix %";
    EXPECT_TRUE(log.Contains("Data/UpgradeData.json: items[0]: left out"));
}

TEST(UpgradeDataItem, ValueIsStartPlusRateTimesLevelBetweenPrefixAndPostfix) {
    UI::UpgradeDataItem item;
    item.startValue = 5.0f;
    item.increaseRate = 1.5f;
    EXPECT_EQ(item.ValueText(0), " 5%");
    EXPECT_EQ(item.ValueText(2), " 8%");
    EXPECT_EQ(item.ValueText(1), " 6.50%");
    item.prefix = "+";
    item.postfix = "";
    EXPECT_EQ(item.ValueText(4), "+11");
}

}  // namespace
