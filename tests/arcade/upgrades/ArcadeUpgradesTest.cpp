// The arcade upgrades: a grouped row's texts, prices and effect level by level, the re-apply of every
// group after a purchase, the tutorial's free row, the typed upgrades' maximum and rewarded purchase, the
// rewarded badge's timing, levels across a restart, bad data files, and the HUD's upgrade button in the
// real factory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/TavlinSDKManager.h"
#include "arcade/ArcadeGameplayPanel.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerStack.h"
#include "arcade/TutorialEventManager.h"
#include "arcade/upgrades/ArcadeInfoPanelController.h"
#include "arcade/upgrades/ArcadeInfoPanelItem.h"
#include "arcade/upgrades/ArcadeUpgrade.h"
#include "arcade/upgrades/ArcadeUpgradeData.h"
#include "arcade/upgrades/ArcadeUpgradePanel.h"
#include "arcade/upgrades/UpgradeListener.h"
#include "arcade/upgrades/Upgradeable.h"
#include "engine/assets/Assets.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "tests/support/ArcadeFixture.h"
#include "tests/support/TempDir.h"

namespace {

using ArcadeIdle::Scripts::Upgrade::ArcadeUpgrade;
using ArcadeIdle::Scripts::Upgrade::ArcadeUpgradePanelItem;
using ArcadeIdle::Scripts::Upgrade::UpgradeType;
using ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelItem;
using ArcadeIdle::Upgrade::Scripts::ArcadeUpgradeData;
using ArcadeIdle::Upgrade::Scripts::PlayerUpgrade;
using ArcadeIdle::Upgrade::Scripts::Upgradeable;
using Casual::Scripts::CurrencySaveController;
using Game::CurrencyType;
using Kind = Upgradeable::ArcadeUpgradeType;

constexpr float kFrame = 1.0f / 60.0f;

float Balance() {
    return static_cast<float>(CurrencySaveController::GetCurrentAmount(CurrencyType::ArcadeMoney));
}

std::string TextOf(const Engine::Ref<Engine::UI::Text>& text) {
    return text.Get() ? text.Get()->text : "<none>";
}

// Records the values a group applies.
class RecordingUpgradeable : public Upgradeable {
public:
    std::vector<std::pair<Kind, float>> applied;
    void Upgrade(ArcadeUpgradeType type, float value) override { applied.emplace_back(type, value); }
};

// A World on a store kept in a directory (a second World reads what the first one stored), with the
// currency objects, so that spending lowers the arcade-money balance.
class ArcadeUpgradesTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }

    void Restart() {
        world.reset();
        world = std::make_unique<Engine::World>();
        world->Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root())));
        Meta::BuildCurrencyObjects(*world);
    }

    void Advance(double seconds) { world->Advance(seconds, kFrame); }

    static std::shared_ptr<const ArcadeUpgradeData> Group(std::string name, std::vector<Kind> kinds,
                                                          std::vector<std::vector<float>> values,
                                                          std::vector<std::vector<float>> prices) {
        auto group = std::make_shared<ArcadeUpgradeData>();
        group->parentUpgradeName = std::move(name);
        group->upgradeTypes = std::move(kinds);
        for (size_t i = 0; i < values.size(); ++i)
            group->upgradePrices.push_back({values[i], prices[i]});
        return group;
    }

    // A row of the info panel with every text and its button.
    ArcadeInfoPanelItem* MakeRow() {
        Engine::GameObject* go = world->CreateGameObject("Row");
        auto* row = go->AddComponent<ArcadeInfoPanelItem>();
        auto text = [&](const char* name) {
            return world->CreateGameObject(name, go->transform)->AddComponent<Engine::UI::Text>();
        };
        row->levelText = text("Level");
        row->parentNameText = text("Group");
        row->upgradeNameText = text("Kind");
        row->oldValueText = text("Value");
        row->increasedText = text("Increase");
        row->priceText = text("Price");
        row->upgradeButton =
            world->CreateGameObject("Button", go->transform)->AddComponent<Engine::UI::Button>();
        return row;
    }

    // The typed upgrades with one entry per (type, max level, prices).
    ArcadeUpgrade* MakeTyped(std::vector<std::tuple<UpgradeType, int, std::vector<int>>> entries) {
        Engine::GameObject* go = world->CreateGameObject("Upgrades");
        go->SetActive(false);
        auto* typed = go->AddComponent<ArcadeUpgrade>();
        typed->arcadeUpgradeData = std::make_shared<ArcadeIdle::Data::ArcadeUpgradeData>();
        for (auto& [type, max, prices] : entries) {
            ArcadeIdle::Data::ArcadeUpgradeDataContainer entry;
            entry.maxLevel = max;
            entry.prices = prices;
            entry.name = std::string(ToString(type));
            typed->arcadeUpgradeData->upgradeData.emplace_back(type, entry);
        }
        go->SetActive(true);
        return typed;
    }

    TestSupport::TempDir dir{"upgrades"};
    std::unique_ptr<Engine::World> world;
};

// Values [0, 10, 20] and prices [100, 250]: the row reads level, value, increase and price at each level,
// a purchase spends the price, and the player's _speedIncrease is 1, 1.1 and 1.2.
TEST_F(ArcadeUpgradesTest, GroupedRowShowsEachLevelAndThePlayerSpeedFollowsIt) {
    CurrencySaveController::SetCurrencyAmount(CurrencyType::ArcadeMoney, 400.0);
    Engine::GameObject* player = world->CreateGameObject("Player");
    player->SetActive(false);
    auto* controller = player->AddComponent<ArcadeIdle::Scripts::Player::PlayerController>();
    auto* upgrade = player->AddComponent<PlayerUpgrade>();
    upgrade->playerController = controller;
    upgrade->selfUnlock = true;
    upgrade->arcadeUpgradeData = Group("Player", {Kind::MoveSpeed}, {{0, 10, 20}}, {{100, 250}});
    player->SetActive(true);
    ArcadeInfoPanelItem* row = MakeRow();
    row->SetData(upgrade->arcadeUpgradeData.get(), 0);
    row->Init();
    Advance(Upgradeable::FirstUpdateDelay + 0.1);

    struct Expected {
        const char* level;
        const char* value;
        const char* increase;  // null: hidden
        const char* price;
        float speedIncrease;
        float balance;
    };
    const Expected levels[] = {{"Level 0", "%0", "+%10", "$100", 1.0f, 400.0f},
                               {"Level 1", "%10", "+%10", "$250", 1.1f, 300.0f},
                               {"Level MAX", "%20", nullptr, "MAX", 1.2f, 50.0f}};
    for (size_t i = 0; i < std::size(levels); ++i) {
        const Expected& e = levels[i];
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(TextOf(row->parentNameText), "Player");
        EXPECT_EQ(TextOf(row->upgradeNameText), "Move Speed");
        EXPECT_EQ(TextOf(row->levelText), e.level);
        EXPECT_EQ(TextOf(row->oldValueText), e.value);
        EXPECT_EQ(TextOf(row->priceText), e.price);
        EXPECT_EQ(row->increasedText->gameObject->ActiveSelf(), e.increase != nullptr);
        if (e.increase) EXPECT_EQ(TextOf(row->increasedText), e.increase);
        EXPECT_NEAR(controller->CurrentSpeed() - controller->moveSpeed, e.speedIncrease, 1e-5f);
        EXPECT_FLOAT_EQ(Balance(), e.balance);
        EXPECT_EQ(row->upgradeButton->interactable, i + 1 < std::size(levels));
        row->upgradeButton->Press();
    }
    EXPECT_EQ(Game::PlayerPrefKeys::Store().GetInt("PlayerMoveSpeed", -1), 2);
    EXPECT_FLOAT_EQ(Balance(), 50.0f);  // the press at the maximum did nothing
}

// A purchase in any row makes every group apply its current values again, in kind order.
TEST_F(ArcadeUpgradesTest, BuyingAnyRowReappliesEveryGroup) {
    CurrencySaveController::SetCurrencyAmount(CurrencyType::ArcadeMoney, 100.0);
    std::vector<RecordingUpgradeable*> receivers;
    const auto bought = Group("Bought", {Kind::StackSize}, {{0, 2, 4}}, {{10, 20}});
    const auto other = Group("Other", {Kind::ProductionSpeed, Kind::Value}, {{0, 5}, {3, 6}}, {{10}, {10}});
    for (const auto& group : {bought, other}) {
        Engine::GameObject* go = world->CreateGameObject(group->parentUpgradeName);
        go->SetActive(false);
        auto* receiver = go->AddComponent<RecordingUpgradeable>();
        receiver->arcadeUpgradeData = group;
        receiver->selfUnlock = true;
        go->SetActive(true);
        receivers.push_back(receiver);
    }
    ArcadeInfoPanelItem* row = MakeRow();
    row->SetData(bought.get(), 0);
    row->Init();
    row->upgradeButton->Press();
    EXPECT_EQ(receivers[0]->applied, (std::vector<std::pair<Kind, float>>{{Kind::StackSize, 2.0f}}));
    EXPECT_EQ(receivers[1]->applied,
              (std::vector<std::pair<Kind, float>>{{Kind::ProductionSpeed, 0.0f}, {Kind::Value, 3.0f}}));
    EXPECT_FLOAT_EQ(Balance(), 90.0f);
}

// While the tutorial offers a kind, its row reads "FREE!", can be bought without money and costs nothing;
// when the offer stops the row shows its price again. Rows of other kinds keep their price.
TEST_F(ArcadeUpgradesTest, TutorialOfferMakesTheRowFreeUntilItStops) {
    CurrencySaveController::SetCurrencyAmount(CurrencyType::ArcadeMoney, 0.0);
    const auto group =
        Group("Player", {Kind::MoveSpeed, Kind::StackSize}, {{0, 10, 20}, {0, 1}}, {{100, 250}, {50}});
    ArcadeInfoPanelItem* speed = MakeRow();
    speed->SetData(group.get(), 0);
    speed->Init();
    ArcadeInfoPanelItem* stack = MakeRow();
    stack->SetData(group.get(), 1);
    stack->Init();
    using Tutorial = ArcadeIdle::Scripts::Managers::TutorialEventManager;
    Tutorial::OnUpgradeTutorialStarted(static_cast<int32_t>(Kind::MoveSpeed));
    EXPECT_EQ(TextOf(speed->priceText), "FREE!");
    EXPECT_TRUE(speed->upgradeButton->interactable);
    EXPECT_EQ(TextOf(stack->priceText), "$50");
    EXPECT_FALSE(stack->upgradeButton->interactable);
    std::vector<Kind> bought;
    ArcadeInfoPanelItem::upgradedType.Subscribe([&](Kind kind) { bought.push_back(kind); });
    speed->upgradeButton->Press();
    EXPECT_EQ(bought, std::vector<Kind>{Kind::MoveSpeed});
    EXPECT_EQ(group->GetCurrentLevel(Kind::MoveSpeed), 1);
    EXPECT_FLOAT_EQ(Balance(), 0.0f);
    Tutorial::OnUpgradeTutorialStopped(static_cast<int32_t>(Kind::MoveSpeed));
    EXPECT_EQ(TextOf(speed->priceText), "$250");
    EXPECT_FALSE(speed->upgradeButton->interactable);
    EXPECT_FLOAT_EQ(speed->upgradeButton->transform->LocalScale().x, 1.0f);
}

// A typed upgrade of maxLevel 3 sells levels 1, 2 and 3 and then refuses; its row then shows "MAX". A
// rewarded level spends nothing, and an unaffordable paid level is not bought.
TEST_F(ArcadeUpgradesTest, TypedUpgradeSellsUpToItsMaximumAndARewardedLevelSpendsNothing) {
    CurrencySaveController::SetCurrencyAmount(CurrencyType::ArcadeMoney, 100.0);
    ArcadeUpgrade* typed = MakeTyped({{UpgradeType::PressMachineSpeed, 3, {10, 20, 30}},
                                      {UpgradeType::PainterMachineSpeed, 2, {500, 600}}});
    Advance(kFrame);
    std::vector<std::pair<UpgradeType, int>> heard;
    Game::EventManager::ArcadeUpgraded.Subscribe(
        [&](UpgradeType t, int level) { heard.emplace_back(t, level); });
    for (int i = 0; i < 4; ++i)
        Game::EventManager::OnUpgradeClicked(UpgradeType::PressMachineSpeed, false);
    EXPECT_EQ(heard, (std::vector<std::pair<UpgradeType, int>>{{UpgradeType::PressMachineSpeed, 1},
                                                               {UpgradeType::PressMachineSpeed, 2},
                                                               {UpgradeType::PressMachineSpeed, 3}}));
    EXPECT_FLOAT_EQ(Balance(), 40.0f);
    EXPECT_FALSE(typed->Upgrade(UpgradeType::PressMachineSpeed, true));
    EXPECT_EQ(Game::PlayerPrefKeys::Store().GetInt("PressMachineSpeed", -1), 3);

    Engine::GameObject* go = world->CreateGameObject("Row");
    auto* row = go->AddComponent<ArcadeUpgradePanelItem>();
    row->priceText = world->CreateGameObject("Price", go->transform)->AddComponent<Engine::UI::Text>();
    row->button = world->CreateGameObject("Button", go->transform)->AddComponent<Engine::UI::Button>();
    row->Init(typed->arcadeUpgradeData->Find(UpgradeType::PressMachineSpeed), UpgradeType::PressMachineSpeed);
    row->CheckPrice();
    EXPECT_EQ(row->priceText->text, "MAX");
    EXPECT_FALSE(row->button->interactable);

    heard.clear();
    Game::EventManager::OnUpgradeClicked(UpgradeType::PainterMachineSpeed, false);  // 500 > 40: refused
    Game::EventManager::OnUpgradeClicked(UpgradeType::PainterMachineSpeed, true);
    EXPECT_EQ(heard, (std::vector<std::pair<UpgradeType, int>>{{UpgradeType::PainterMachineSpeed, 1}}));
    EXPECT_FLOAT_EQ(Balance(), 40.0f);
}

// An unaffordable row offers the rewarded ad 0.5 s after it went out of reach, and only while an ad is
// ready; paying with the ad buys the level without money.
TEST_F(ArcadeUpgradesTest, RewardedBadgeShowsHalfASecondAfterThePriceIsOutOfReachWhileAnAdIsReady) {
    using Sdk = TavlinSDK::TavlinSDKManager;
    CurrencySaveController::SetCurrencyAmount(CurrencyType::ArcadeMoney, 5.0);
    ArcadeUpgrade* typed = MakeTyped({{UpgradeType::AssemblerMachineSpeed, 5, {10, 10, 10, 10, 10}}});
    Engine::GameObject* go = world->CreateGameObject("Row");
    auto* row = go->AddComponent<ArcadeUpgradePanelItem>();
    row->priceText = world->CreateGameObject("Price", go->transform)->AddComponent<Engine::UI::Text>();
    row->button = world->CreateGameObject("Button", go->transform)->AddComponent<Engine::UI::Button>();
    Engine::GameObject* badge = world->CreateGameObject("RWIcon", go->transform);
    row->RWIcon = badge;
    row->Init(typed->arcadeUpgradeData->Find(UpgradeType::AssemblerMachineSpeed),
              UpgradeType::AssemblerMachineSpeed);

    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "ad ready" : "no ad");
        Sdk::rewardedState = ready ? Sdk::RewardedState::Ready : Sdk::RewardedState::NotReady;
        row->CheckPrice();
        EXPECT_FALSE(row->button->interactable);
        Advance(0.4);
        EXPECT_FALSE(badge->ActiveSelf());
        Advance(0.2);
        EXPECT_EQ(badge->ActiveSelf(), ready);
        EXPECT_EQ(row->priceText->gameObject->ActiveSelf(), !ready);
        EXPECT_EQ(row->button->interactable, ready);
    }
    row->FinishReward(true);  // what the ad's reward callback runs
    EXPECT_EQ(typed->arcadeUpgradeData->Find(UpgradeType::AssemblerMachineSpeed)->level, 1);
    EXPECT_FLOAT_EQ(Balance(), 5.0f);
}

// Grouped and typed levels are read back after a restart: the group reports its level, and the typed
// upgrades announce theirs to the listeners when the factory starts.
TEST_F(ArcadeUpgradesTest, LevelsSurviveARestart) {
    CurrencySaveController::SetCurrencyAmount(CurrencyType::ArcadeMoney, 100.0);
    const auto group = Group("Source", {Kind::StackSize}, {{0, 1, 2}}, {{10, 10}});
    group->Upgrade(Kind::StackSize);
    ArcadeUpgrade* typed = MakeTyped({{UpgradeType::PlayerStackSize, 4, {5, 5, 5, 5}}});
    Advance(kFrame);
    ASSERT_TRUE(typed->Upgrade(UpgradeType::PlayerStackSize, false));
    ASSERT_TRUE(typed->Upgrade(UpgradeType::PlayerStackSize, false));

    Restart();
    EXPECT_EQ(group->GetCurrentLevel(Kind::StackSize), 1);
    EXPECT_FLOAT_EQ(group->GetCurrentValue(Kind::StackSize), 1.0f);
    Engine::GameObject* player = world->CreateGameObject("Player");
    auto* pile = player->AddComponent<ArcadeIdle::Scripts::Stack::PlayerStack>();
    auto* listener = player->AddComponent<ArcadeIdle::Upgrade::Scripts::PlayerStackUpgrade>();
    listener->upgradeType = UpgradeType::PlayerStackSize;
    listener->playerStack = pile;
    const int base = pile->Capacity();
    MakeTyped({{UpgradeType::PlayerStackSize, 4, {5, 5, 5, 5}}});
    Advance(kFrame);
    EXPECT_EQ(pile->Capacity(), base + 2);
    EXPECT_FLOAT_EQ(Balance(), 90.0f);
}

// A bad group file is reported in one line naming the file and the entry, and what is left plays.
TEST_F(ArcadeUpgradesTest, BadGroupFileIsReportedByEntryAndTheRestPlays) {
    TestSupport::TempDir assets{"upgrade-assets"};
    std::filesystem::create_directories(assets.Root() / "Arcade/Upgrades");
    std::ofstream(assets.Root() / "Arcade/Upgrades/Bad.json") << R"({
      "group": {"subPanelType": 7, "parentUpgradeName": "Bad", "upgradeTypes": [0, 9, 1, 2]},
      "upgradePrices": [{"upgrades": [0, 1], "prices": [5, 6, 7]}, {"upgrades": [0], "prices": []},
                        {"upgrades": [0, 1, 2], "prices": [3, -1]}, {"upgrades": [], "prices": []}]})";
    world->Get<Engine::Assets>().SetRoot(assets.Root());
    std::vector<std::string> problems;
    const ArcadeUpgradeData group = ArcadeUpgradeData::Read("Arcade/Upgrades/Bad", problems);
    const std::vector<std::string> expected = {
        "Arcade/Upgrades/Bad.json: group: subPanelType 7 is not a tab (0..2); Player is used",
        "Arcade/Upgrades/Bad.json: upgradePrices[0] (MoveSpeed): 3 prices need 4 values, it has 2; the "
        "levels "
        "without a value are left out",
        "Arcade/Upgrades/Bad.json: group: upgradeTypes[1] = 9 is not an upgrade kind (0..3); left out",
        "Arcade/Upgrades/Bad.json: upgradePrices[2] (StackSize): prices[1] is negative or not a number; the "
        "levels from there on are left out",
        "Arcade/Upgrades/Bad.json: upgradePrices[3] (ProductionSpeed): has no upgrades values; left out"};
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(group.upgradeTypes, (std::vector<Kind>{Kind::MoveSpeed, Kind::StackSize}));
    EXPECT_EQ(group.GetPriceValues(Kind::MoveSpeed), std::vector<float>{5.0f});
    EXPECT_EQ(group.GetPriceValues(Kind::StackSize), std::vector<float>{3.0f});
}

// In the factory: the upgrade menu unlock after the press hand shows the HUD's upgrade button, which
// opens the info panel with the player's rows; pressed while highlighted it reports the tutorial's click
// and ends the highlight.
class UpgradeHudTest : public TestSupport::ArcadeFixture {};

TEST_F(UpgradeHudTest, UpgradeMenuUnlockShowsTheButtonThatOpensTheInfoPanel) {
    BuildToMenu(10.0);
    auto* hud = frame.arcadeGameplayPanel;
    Engine::UI::Button* button = hud->arcadeUpgradeButton.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->gameObject->ActiveSelf());
    // The press hand is hired: the free upgrade-menu unlock is next.
    world->Get<Engine::StoreService>().Prefs().SetInt(Game::PlayerPrefKeys::Keys::UnlockIndex, 3);
    EnterArcade();
    Advance(1.0);
    EXPECT_TRUE(button->gameObject->ActiveSelf());
    EXPECT_EQ(Game::PlayerPrefKeys::Store().GetInt(Game::PlayerPrefKeys::Keys::UnlockIndex, 0), 4);

    auto* info = frame.arcadeInfoPanel;
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->canvasGroup->alpha, 0.0f);
    int clicks = 0;
    ArcadeIdle::Scripts::Managers::TutorialEventManager::UpgradeButtonClicked.Subscribe([&] { ++clicks; });
    hud->HighlightUpgradeButton();
    EXPECT_TRUE(hud->arcadeUpgradeButtonTutorial->ActiveSelf());
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(hud->IsUpgradeButtonHighlighted());
    EXPECT_FALSE(hud->arcadeUpgradeButtonTutorial->ActiveSelf());
    EXPECT_TRUE(info->IsShown());
    EXPECT_FLOAT_EQ(info->canvasGroup->alpha, 1.0f);
    ASSERT_EQ(info->playerPanel->Rows().size(), 2u);
    EXPECT_EQ(TextOf(info->playerPanel->Rows()[0]->upgradeNameText), "Move Speed");
    ASSERT_TRUE(button->Press());  // not highlighted any more: no second report
    EXPECT_EQ(clicks, 1);
}

}  // namespace

// A save from before the upgrade menu joined the order (four unlocks done, the fourth being the assembler)
// catches up: the assembler, which owes nothing, unlocks at once and the next one opens.
TEST_F(UpgradeHudTest, SaveFromTheOrderWithoutTheMenuUnlockCatchesUp) {
    BuildToMenu(10.0);
    Engine::PreferenceStore& prefs = world->Get<Engine::StoreService>().Prefs();
    prefs.SetInt(Game::PlayerPrefKeys::Keys::UnlockIndex, 4);
    prefs.SetInt("UnlockAssembler0", 0);
    EnterArcade();
    Advance(1.0);
    EXPECT_EQ(Game::PlayerPrefKeys::Store().GetInt(Game::PlayerPrefKeys::Keys::UnlockIndex, 0), 5);
    EXPECT_EQ(world->Get<Engine::Console>().ExecuteJson("arcade")["earning"]["openUnlock"], "UnlockShop");
    EXPECT_TRUE(frame.arcadeGameplayPanel->arcadeUpgradeButton->gameObject->ActiveSelf());
}
