// The factory's tutorial chain: when the first card shows, what a finished step pays and stores, what
// each kind of step counts and waits for, resuming after a restart, and a chain that is over.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arcade/ArcadeSceneObjects.h"
#include "arcade/TutorialEventManager.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/tutorial/Tutorial.h"
#include "arcade/tutorial/TutorialManager.h"
#include "arcade/tutorial/TutorialStatus.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/upgrades/ArcadeInfoPanelItem.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreService.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using namespace ArcadeIdle::Scripts;
using Casual::Scripts::CurrencySaveController;
using Game::CollectableType;
using Game::CurrencyType;
using Managers::TutorialEventManager;
using Managers::TutorialManager;

json Step(const std::string& name, const std::string& type, json fields) {
    return {{"name", name}, {"components", {{{"type", type}, {"fields", std::move(fields)}}}}};
}

json Info(const std::string& text, int amount, int reward) {
    return {{"info", text}, {"amount", amount}, {"reward", reward}};
}

// The chain most tests run: pick up two Mask1, run the machine, open the pad once its 50 are affordable
// (resumed at, it goes back 0 steps), put one item on the pile (resumed at, it goes back 2 steps).
json FourSteps() {
    return json::array({
        Step("StepCollect", "CollectableTutorial",
             {{"tutorialInfo", Info("Pick up masks", 2, 10)},
              {"conditionMet", true},
              {"movePoint", "Pile"},
              {"collectableType", static_cast<int>(CollectableType::Mask1)}}),
        Step("StepMachine", "ProducerTutorial",
             {{"tutorialInfo", Info("Run the machine", 1, 20)},
              {"prevTutorial", "Tutorial/StepCollect"},
              {"productionLineBase", "Machine"},
              {"target", "Machine"}}),
        Step("StepGold", "UnlockTutorialGold",
             {{"tutorialInfo", Info("Open the pad", 1, 30)},
              {"prevTutorial", "Tutorial/StepMachine"},
              {"unlockItem", "Pad"},
              {"target", "Pad"}}),
        Step("StepTransfer", "TransferCollectableTutorial",
             {{"tutorialInfo", Info("Drop one", 1, 40)},
              {"prevTutorial", "Tutorial/StepGold"},
              {"backIndex", 2},
              {"stackBase", "Pile"},
              {"target", "Pile"}}),
    });
}

// What a store holds before the chain is built.
struct Saved {
    int index = -1;                       ///< stored "ArcadeTutorialIndex" (-1: none)
    std::vector<std::string> conditions;  ///< step names stored as met
    float balance = 0.0f;
};

// A hall with a pile, a machine, an unlock pad of price 50 and the chain `steps` under "Tutorial", on a
// store kept in a directory, so that a second Build reads what the first one stored. The cards, target
// and progress the tutorial raises are recorded.
class TutorialTest : public ::testing::Test {
protected:
    void Build(const json& steps, const Saved& saved = {}) {
        world.reset();
        world = std::make_unique<Engine::World>();
        world->Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root())));
        Meta::BuildCurrencyObjects(*world);
        Engine::PreferenceStore& store = Game::PlayerPrefKeys::Store();
        if (saved.index >= 0) store.SetInt(TutorialManager::IndexKey, saved.index);
        for (const std::string& name : saved.conditions)
            store.SetInt(name, 1);
        CurrencySaveController::SetCurrencyAmount(CurrencyType::ArcadeMoney, saved.balance);
        cards.clear();
        targets.clear();
        freeUpgrades = 0;
        TutorialEventManager::TutorialStarted.Subscribe([this](const Managers::TutorialInfo& info, int id) {
            cards.push_back({info.info, id});
        });
        TutorialEventManager::TutorialTargetSet.Subscribe([this](glm::vec3 p) { targets.push_back(p); });
        TutorialEventManager::UpgradeTutorialStarted.Subscribe([this](int) { ++freeUpgrades; });
        json list = json::array();
        for (const json& s : steps)
            list.push_back("Tutorial/" + s["name"].get<std::string>());
        const json hall = {
            {"name", "Hall"},
            {"children",
             {{{"name", "Pile"}, {"position", {2, 0, 3}}, {"components", {{{"type", "StackBase"}}}}},
              {{"name", "Machine"},
               {"position", {-2, 0, 1}},
               {"components", {{{"type", "ProductionLineBase"}}}}},
              {{"name", "Pad"},
               {"components", {{{"type", "UnlockItem"}, {"fields", {{"unlockPrice", 50}}}}}}},
              {{"name", "Tutorial"},
               {"components", {{{"type", "TutorialManager"}, {"fields", {{"tutorials", list}}}}}},
               {"children", steps}}}}};
        root = Engine::Instantiate(*world, hall, "Test.json");
        ASSERT_NE(root, nullptr);
        manager = root->GetComponentInChildren<TutorialManager>();
        ASSERT_NE(manager, nullptr);
    }

    void Advance(double seconds) { world->Advance(seconds, 1.0f / 60.0f); }
    Tutorial* StepAt(int i) { return manager->tutorials[i].Get(); }
    int StoredIndex() { return Game::PlayerPrefKeys::Store().GetInt(TutorialManager::IndexKey, -1); }
    float Balance() {
        return static_cast<float>(CurrencySaveController::GetCurrentAmount(CurrencyType::ArcadeMoney));
    }
    void Earn(int amount) {
        Game::EventManager::OnGameCurrencyEarned(CurrencyType::ArcadeMoney, glm::vec2(0.0f), amount, amount);
    }
    std::vector<int> CardIds() const {
        std::vector<int> ids;
        for (const auto& c : cards)
            ids.push_back(c.second);
        return ids;
    }

    TestSupport::TempDir dir{"tutorial"};
    std::unique_ptr<Engine::World> world;
    Engine::GameObject* root = nullptr;
    TutorialManager* manager = nullptr;
    std::vector<std::pair<std::string, int>> cards;
    std::vector<glm::vec3> targets;
    int freeUpgrades = 0;
};

// A new player: step 0 is shown 0.5 s after the chain is created and its card comes 0.85 s later, with
// the guide line pointing at its spot.
TEST_F(TutorialTest, ANewPlayersFirstCardComesHalfASecondPlusItsCardDelayAfterTheStart) {
    Build(FourSteps());
    EXPECT_EQ(TutorialManager::unlockIndex, 0);
    Advance(TutorialManager::ShowDelay + Tutorial::CardDelay - 0.05);
    EXPECT_TRUE(cards.empty());
    EXPECT_TRUE(StepAt(0)->started);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], glm::vec3(2, 0, 3));
    Advance(0.1);
    ASSERT_EQ(CardIds(), std::vector<int>{0});
    EXPECT_EQ(cards[0].first, "Pick up masks");
    EXPECT_EQ(manager->tutorialState, TutorialManager::TutorialState::Active);
}

// The collectable step counts its own kind only; finishing it pays its reward, stores the next index
// and the next step's condition, and the next card follows 0.15 s + 0.85 s later.
TEST_F(TutorialTest, AFinishedStepPaysItsRewardStoresTheNextIndexAndOpensTheNextStep) {
    Build(FourSteps());
    Advance(1.5);
    auto* collect = dynamic_cast<CollectableTutorial*>(StepAt(0));
    for (CollectableType other : {CollectableType::Money, CollectableType::Sample, CollectableType::Mask2C1})
        TutorialEventManager::OnCollectableCollected(other);
    EXPECT_EQ(collect->collected, 0);
    TutorialEventManager::OnCollectableCollected(CollectableType::Mask1);
    EXPECT_EQ(collect->collected, 1);
    EXPECT_EQ(StoredIndex(), -1);
    TutorialEventManager::OnCollectableCollected(CollectableType::Mask1);
    EXPECT_TRUE(collect->finished);
    EXPECT_FLOAT_EQ(Balance(), 10.0f);
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(TutorialManager::unlockIndex, 1);
    EXPECT_EQ(Game::PlayerPrefKeys::Store().GetInt("StepMachine", 0), 1);
    // A third pick-up neither counts nor pays again.
    TutorialEventManager::OnCollectableCollected(CollectableType::Mask1);
    EXPECT_FLOAT_EQ(Balance(), 10.0f);
    Advance(TutorialManager::NextDelay + Tutorial::CardDelay + 0.05);
    EXPECT_EQ(CardIds(), (std::vector<int>{0, 1}));
}

// A step done before its card is due never shows its card: the next step's card is the next one seen.
TEST_F(TutorialTest, AStepDoneBeforeItsCardShowsNoCard) {
    Build(FourSteps());
    Advance(TutorialManager::ShowDelay + 0.1);
    TutorialEventManager::OnCollectableCollected(CollectableType::Mask1);
    TutorialEventManager::OnCollectableCollected(CollectableType::Mask1);
    ASSERT_TRUE(StepAt(0)->finished);
    Advance(Tutorial::CardDelay + TutorialManager::NextDelay + 0.1);
    EXPECT_EQ(CardIds(), std::vector<int>{1});
}

// The producer step finishes on a product made with the player at the machine, not on one the worker
// made alone.
TEST_F(TutorialTest, AProducerStepNeedsThePlayerAtTheMachine) {
    Build(FourSteps(), {.index = 1, .conditions = {"StepMachine"}});
    Advance(1.5);
    ASSERT_EQ(CardIds(), std::vector<int>{1});
    auto* machine = root->GetComponentInChildren<ProductionLine::ProductionLineBase>();
    machine->productionFinished.Raise(false);
    EXPECT_FALSE(StepAt(1)->finished);
    EXPECT_EQ(StoredIndex(), 1);
    machine->productionFinished.Raise(true);
    EXPECT_TRUE(StepAt(1)->finished);
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_FLOAT_EQ(Balance(), 20.0f);
}

// The gold step is current but shows nothing while the balance is below the pad's 50; the earning that
// makes it affordable starts it, and paying the pad off finishes it.
TEST_F(TutorialTest, AGoldStepWaitsUntilTheUnlockIsAffordable) {
    Build(FourSteps(), {.index = 2, .conditions = {"StepGold"}, .balance = 20.0f});
    Advance(2.0);
    EXPECT_TRUE(cards.empty());
    EXPECT_FALSE(StepAt(2)->started);
    Earn(20);
    Advance(2.0);
    EXPECT_TRUE(cards.empty());
    Earn(15);  // 55
    EXPECT_TRUE(StepAt(2)->started);
    Advance(Tutorial::CardDelay + 0.05);
    EXPECT_EQ(CardIds(), std::vector<int>{2});
    auto* pad = root->GetComponentInChildren<UnlockSystem::UnlockItem>();
    pad->unlockPrice = 0;
    pad->Unlock(true);
    Advance(0.6);
    EXPECT_TRUE(StepAt(2)->finished);
    EXPECT_EQ(StoredIndex(), 3);
}

// Resuming at step 3 (backIndex 2) replays steps 1 and 2: the index drops in memory only, the steps
// before are passed, and the replayed step pays and stores again.
TEST_F(TutorialTest, AResumedStepGoesBackItsBackIndexAndReplays) {
    Build(FourSteps(), {.index = 3, .conditions = {"StepMachine", "StepGold", "StepTransfer"}});
    EXPECT_EQ(TutorialManager::unlockIndex, 1);
    EXPECT_TRUE(StepAt(0)->passed);
    EXPECT_FALSE(StepAt(1)->passed);
    EXPECT_EQ(StoredIndex(), 3);
    Advance(1.5);
    ASSERT_EQ(CardIds(), std::vector<int>{1});
    // The passed step ignores what it would have counted.
    TutorialEventManager::OnCollectableCollected(CollectableType::Mask1);
    TutorialEventManager::OnCollectableCollected(CollectableType::Mask1);
    EXPECT_FALSE(StepAt(0)->finished);
    root->GetComponentInChildren<ProductionLine::ProductionLineBase>()->productionFinished.Raise(true);
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_FLOAT_EQ(Balance(), 20.0f);
}

// The upgrade steps: the first asks the HUD to highlight its upgrade button and finishes on its press;
// the second makes its kind's row free half a second (real time) after its start and finishes when that
// kind is bought, not another.
TEST_F(TutorialTest, TheUpgradeStepsFinishOnTheButtonAndOnTheirKindsPurchase) {
    using Kind = ::ArcadeIdle::Upgrade::Scripts::Upgradeable::ArcadeUpgradeType;
    const json steps =
        json::array({Step("StepOpen", "OpenUpgradePanelTutorial",
                          {{"tutorialInfo", Info("Open the upgrades", 1, 10)}, {"conditionMet", true}}),
                     Step("StepBuy", "UpgradeTutorial",
                          {{"tutorialInfo", Info("Buy one free", 1, 20)},
                           {"prevTutorial", "Tutorial/StepOpen"},
                           {"upgradeType", static_cast<int>(Kind::StackSize)}})});
    Build(steps);
    int highlights = 0;
    std::vector<int> stopped;
    OpenUpgradePanelTutorial::OpenUpgradePanelTutorialStarted.Subscribe([&] { ++highlights; });
    TutorialEventManager::UpgradeTutorialStopped.Subscribe([&](int kind) { stopped.push_back(kind); });
    Advance(0.6);
    EXPECT_EQ(highlights, 1);
    TutorialEventManager::OnUpgradeButtonClicked();
    EXPECT_EQ(StoredIndex(), 1);
    Advance(TutorialManager::NextDelay + 0.3);
    EXPECT_TRUE(StepAt(1)->started);
    EXPECT_EQ(freeUpgrades, 0);
    Advance(0.3);
    EXPECT_EQ(freeUpgrades, 1);
    ::ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelItem::upgradedType.Raise(Kind::MoveSpeed);
    EXPECT_FALSE(StepAt(1)->finished);
    ::ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelItem::upgradedType.Raise(Kind::StackSize);
    EXPECT_TRUE(StepAt(1)->finished);
    EXPECT_EQ(stopped, std::vector<int>{static_cast<int>(Kind::StackSize)});
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_FLOAT_EQ(Balance(), 30.0f);
}

// With every step done nothing shows: no card, no guide line, no free upgrade.
TEST_F(TutorialTest, WithEveryStepDoneNothingShows) {
    json steps = FourSteps();
    steps.push_back(Step("StepUpgrade", "UpgradeTutorial",
                         {{"tutorialInfo", Info("Buy an upgrade", 1, 10)}, {"conditionMet", true}}));
    Build(steps, {.index = 5, .conditions = {}, .balance = 500.0f});
    Advance(3.0);
    Earn(10);
    TutorialEventManager::OnCollectableCollected(CollectableType::Mask1);
    TutorialEventManager::OnCollectableCollected(CollectableType::Mask1);
    Advance(2.0);
    EXPECT_TRUE(cards.empty());
    EXPECT_TRUE(targets.empty());
    EXPECT_EQ(freeUpgrades, 0);
    EXPECT_EQ(TutorialManager::unlockIndex, 5);
    EXPECT_EQ(StoredIndex(), 5);
    EXPECT_EQ(manager->tutorialState, TutorialManager::TutorialState::Finished);
}

// The shipped chain resumes at every step after a restart: the current step is the stored one less its
// backIndex and it starts (its card follows), with the stored index left as it was.
TEST(TutorialContent, ARestartAtAnyStepOfTheShippedChainResumesIt) {
    TestSupport::TempDir dir{"tutorial-chain"};
    std::vector<std::string> names;
    std::vector<int> backs;
    {
        Engine::World world;
        world.Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root() / "probe")));
        Engine::GameObject* factory = Engine::Instantiate(world, ArcadeIdle::FactorySource);
        ASSERT_NE(factory, nullptr);
        const TutorialManager* chain = ArcadeIdle::FindTutorialManager(*factory);
        ASSERT_NE(chain, nullptr);
        ASSERT_GE(chain->tutorials.size(), 22u);
        for (const auto& step : chain->tutorials) {
            names.push_back(step->Name());
            backs.push_back(step->backIndex);
        }
    }
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        Engine::World world;
        world.Install(
            std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root() / std::to_string(i))));
        Meta::BuildCurrencyObjects(world);
        ArcadeIdle::BuildCollectableCatalogue(world, nullptr);
        Engine::PreferenceStore& store = Game::PlayerPrefKeys::Store();
        store.SetInt(TutorialManager::IndexKey, i);
        // What the steps before stored as they finished: the next step's condition.
        for (int k = 1; k <= i; ++k)
            store.SetInt(names[k], 1);
        CurrencySaveController::SetCurrencyAmount(CurrencyType::ArcadeMoney, 5000.0);
        Engine::GameObject* factory = Engine::Instantiate(world, ArcadeIdle::FactorySource);
        ASSERT_NE(factory, nullptr);
        world.Advance(TutorialManager::ShowDelay + 0.1, 1.0f / 60.0f);
        const TutorialManager* chain = ArcadeIdle::FindTutorialManager(*factory);
        const int resumed = i - backs[i];
        EXPECT_EQ(TutorialManager::unlockIndex, resumed) << names[i];
        ASSERT_NE(chain->CurrentTutorial(), nullptr) << names[i];
        EXPECT_TRUE(chain->CurrentTutorial()->started) << names[i] << " resumed at " << resumed;
        EXPECT_EQ(store.GetInt(TutorialManager::IndexKey, -1), i) << names[i];
    }
}

}  // namespace
