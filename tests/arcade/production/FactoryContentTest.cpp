// The factory as content: the shipped factory passes its checks and plays (material from the source
// through the press onto its output pile, porters walking between piles); each kind of fault in a
// factory file is named by file and object; a broken file still opens a visit that can be left.

#include <gtest/gtest.h>

#include <array>

#include "arcade/CollectableManager.h"
#include "engine/store/StoreService.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencyObjects.h"

#include "tests/support/ArcadeFixture.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "arcade/ArcadeGameManager.h"
#include "arcade/ArcadeGameplayPanel.h"
#include "arcade/Collectable.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/Carrier.h"
#include "arcade/production/FactoryCheck.h"
#include "arcade/production/FactoryStatus.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/stacks/StackBase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

using nlohmann::json;

// The check returns its problems as text, so comparing with an empty list prints each one on
// failure. The polygon count is read afterwards from the same world, which proves that the check
// left a walkable mesh there and did not pass over an empty floor.
TEST(FactoryContent, TheShippedFactoryPassesItsChecks) {
    Engine::World world;
    EXPECT_EQ(ArcadeIdle::CheckFactoryFile(world, ArcadeIdle::FactorySource), std::vector<std::string>{});
    EXPECT_GT(world.Get<Engine::NavMesh>().PolygonCount(), 0);
}

// A small factory: a floor, the player's start, a source of Sample and the given extra objects.
json SmallFactory(const json& extra) {
    // In these brace lists a pair starting with a string is a key and its value, a list of such
    // pairs is an object, and a list of objects is an array. That is why a lone component needs
    // three opening braces: array, object, pair. The outer list is built with json::array to fix
    // its kind.
    json objects = json::array({
        {{"name", "Floor"},
         {"components", {{{"type", "NavMeshSurface"}, {"fields", {{"size", {12, 1, 12}}}}}}}},
        {{"name", "PlayerStart"}, {"position", {0, 0, -4}}},
        {{"name", "Source"},
         {"components",
          {{{"type", "FreeCollectableProducer"},
            {"fields", {{"producedItem", 0}, {"stack", "SourcePile"}}}}}}},
        {{"name", "SourcePile"}, {"position", {3, 0, -4}}, {"components", {{{"type", "StackBase"}}}}},
    });
    // The extra objects must come as an array. They become siblings of SourcePile directly under
    // the root, so a case can refer to the pile simply as "SourcePile".
    for (const json& o : extra)
        objects.push_back(o);
    // The root's name is the prefix of the paths in the expected messages, as in 'Factory/Pad',
    // while paths inside fields start below the root and leave it out.
    return {{"name", "Factory"}, {"children", objects}};
}

// The pile is a json value rather than a string so that a case can pass nullptr and get a null
// field. The activationArea field holds the pad's own name because the area sits on the same
// object; as paths start at the root, this works only for pads placed directly under it.
json PadAt(const std::string& name, std::vector<float> position, const std::string& type, const json& pile) {
    // The box is 1.4 wide and deep, so two pads overlap when their centres are less than 1.4 apart
    // in both x and z.
    return {{"name", name},
            {"position", position},
            {"components",
             {{{"type", "ActivationArea"}},
              {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1.4, 1, 1.4}}}}},
              {{"type", type}, {"fields", {{"stackBase", pile}, {"activationArea", name}}}}}}};
}

// A tutorial chain of one step, named "Step", of `type` with `fields`.
json OneStepChain(const std::string& type, const json& fields) {
    // The chain refers to its step by path, so "Tutorial/Step" must stay in line with the two
    // names given here. The fields go in unchanged, which lets a case leave out exactly the one it
    // wants reported.
    return {{"name", "Tutorial"},
            {"components", {{{"type", "TutorialManager"}, {"fields", {{"tutorials", {"Tutorial/Step"}}}}}}},
            {"children", {{{"name", "Step"}, {"components", {{{"type", type}, {"fields", fields}}}}}}}};
}

// A bonus spawner whose four kinds share one spot at `spot`.
json BonusSpawnerAt(std::array<float, 2> interval, std::array<float, 3> spot) {
    // The spawner's positions name an object with a SpawnPositions component, which in turn lists
    // the actual places. Here that object lists itself, so one object serves as both.
    return {
        {"name", "Bonus"},
        {"components",
         {{{"type", "BonusSpawner"},
           {"fields",
            {{"spawnDurationRange", interval},
             {"bonusTemplates",
              {"Arcade/Bonus/Glove", "Arcade/Bonus/Skate", "Arcade/Bonus/MoneyCase", "Arcade/Bonus/Carrier"}},
             {"bonusSpawnPositions", {"Bonus/Spot", "Bonus/Spot", "Bonus/Spot", "Bonus/Spot"}}}}}}},
        {"children",
         {{{"name", "Spot"},
           {"position", spot},
           {"components", {{{"type", "SpawnPositions"}, {"fields", {{"positions", {"Bonus/Spot"}}}}}}}}}}};
}

// Each fault is one line naming the file and the object.
TEST(FactoryContent, FaultsAreNamedByFileAndObject) {
    // Each wall is 0.4 thick and centred 1.2 from the middle, so it covers 1.0 to 1.4. At 3 long
    // it reaches 1.5 to either side and crosses its neighbours at the corners, leaving no gap.
    // Hoard has no position of its own and stands in the middle of the closed ring.
    const json walledIn = {
        {"name", "Vault"},
        {"position", {-3, 0, 3}},
        {"children",
         {{{"name", "N"},
           {"position", {0, 1, 1.2}},
           {"components", {{{"type", "NavMeshObstacle"}, {"fields", {{"size", {3, 2, 0.4}}}}}}}},
          {{"name", "S"},
           {"position", {0, 1, -1.2}},
           {"components", {{{"type", "NavMeshObstacle"}, {"fields", {{"size", {3, 2, 0.4}}}}}}}},
          {{"name", "E"},
           {"position", {1.2, 1, 0}},
           {"components", {{{"type", "NavMeshObstacle"}, {"fields", {{"size", {0.4, 2, 3}}}}}}}},
          {{"name", "W"},
           {"position", {-1.2, 1, 0}},
           {"components", {{{"type", "NavMeshObstacle"}, {"fields", {{"size", {0.4, 2, 3}}}}}}}},
          {{"name", "Hoard"}, {"components", {{{"type", "StackBase"}}}}}}}};
    struct Case {
        const char* what;
        json extra;
        // The whole text of the only problem the case may produce.
        std::string expected;
    };
    // Each case breaks one rule and keeps the others, since a second problem would fail the
    // comparison. The step without a pile, for instance, still has an amount of 1 and its
    // condition met. Take at (3, -4) and Drop at (3.5, -3.5) are 0.5 apart on both axes, well
    // under 1.4, and the later pad is the one named.
    const Case cases[] = {
        {"an unmade kind",
         json::array(
             {{{"name", "Painter"},
               {"components",
                {{{"type", "ProductionLineBase"}, {"fields", {{"data", {{"input", 1}, {"output", 2}}}}}}}}}}),
         "Test.json: object 'Factory/Painter': consumes Sample2, which no source or machine makes"},
        {"a pad without a pile", json::array({PadAt("Pad", {0, 0, 0}, "StackGetArea", nullptr)}),
         "Test.json: object 'Factory/Pad': StackGetArea has no pile ('stackBase')"},
        {"an unreachable pile", json::array({walledIn}),
         "Test.json: object 'Factory/Vault/Hoard': its walker spot cannot be reached from the player's "
         "start"},
        {"overlapping pads",
         json::array({PadAt("Take", {3, 0, -4}, "StackGetArea", "SourcePile"),
                      PadAt("Drop", {3.5, 0, -3.5}, "StackCollectArea", "SourcePile")}),
         "Test.json: object 'Factory/Drop': overlaps the pad 'Factory/Take'"},
        {"a tutorial step without its pile",
         json::array({OneStepChain("TransferCollectableTutorial",
                                   {{"tutorialInfo", {{"info", "Drop"}, {"amount", 1}}},
                                    {"conditionMet", true},
                                    {"target", "SourcePile"}})}),
         "Test.json: object 'Factory/Tutorial': step 0 'Step': needs 'stackBase'"},
        {"a tutorial step counting to 0",
         json::array(
             {OneStepChain("CollectableTutorial", {{"tutorialInfo", {{"info", "Pick"}, {"amount", 0}}},
                                                   {"conditionMet", true},
                                                   {"movePoint", "SourcePile"}})}),
         "Test.json: object 'Factory/Tutorial': step 0 'Step': amount must be at least 1"},
        {"a first tutorial step that cannot start",
         json::array(
             {OneStepChain("CollectableTutorial", {{"tutorialInfo", {{"info", "Pick"}, {"amount", 2}}},
                                                   {"movePoint", "SourcePile"}})}),
         "Test.json: object 'Factory/Tutorial': step 0 'Step': the first step must be authored with its "
         "condition "
         "met"},
        {"a bonus interval backwards", json::array({BonusSpawnerAt({30, 10}, {0, 0, -2})}),
         "Test.json: object 'Factory/Bonus': BonusSpawner's spawnDurationRange must be (min, max) with 0 < "
         "min "
         "<= max (got 30, 10); the default 20 to 40 s is used"},
        {"a bonus spot on a pad",
         json::array({PadAt("Take", {3, 0, -4}, "StackGetArea", "SourcePile"),
                      BonusSpawnerAt({20, 40}, {3.5, 0, -4})}),
         "Test.json: object 'Factory/Bonus/Spot': overlaps the pad 'Factory/Take'"},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the objects and mesh of the previous factory out of this
        // one's result.
        Engine::World world;
        Engine::GameObject* holder = world.CreateGameObject("Holder");
        Engine::GameObject* factory =
            Engine::Instantiate(world, SmallFactory(c.extra), "Test.json", {.parent = holder->transform});
        // A failed assertion here ends the whole test, so the remaining cases do not run; a
        // mismatch in the comparison below only marks its case and goes on.
        ASSERT_NE(factory, nullptr) << c.what;
        Engine::NavMesh& mesh = world.Get<Engine::NavMesh>();
        // The mesh is built from what stands in the world, so this has to follow the instantiation
        // and precede the check, which uses the mesh to decide what can be reached.
        mesh.BuildFromWorld();
        const std::vector<std::string> problems = ArcadeIdle::CheckFactory(*factory, mesh, "Test.json");
        EXPECT_EQ(problems, std::vector<std::string>{c.expected}) << c.what;
    }
}

// There is no SetUp here because the tests differ in what must happen before the visit: some write
// stored progress first, and one starts from another asset folder.
class FactoryVisitTest : public TestSupport::ArcadeFixture {
protected:
    // Null when the factory file could not be loaded. Spot and StandOn use the result unchecked,
    // so they need a loaded factory and a path that exists in it.
    Engine::GameObject* Factory() { return ArcadeIdle::FindFactory(); }
    Engine::Transform* Spot(const std::string& path) { return Factory()->transform->Find(path); }
    // Looked up on each call because a skin change gives the player a different stack.
    ArcadeIdle::Scripts::Stack::PlayerStack* Carried() {
        return ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler->playerStack.Get();
    }
    // Puts the player onto a pad (as if it had walked there) and lets `seconds` pass.
    void StandOn(const std::string& path, double seconds) {
        Engine::Transform* player =
            ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler->transform;
        // The player is placed slightly above the pad's origin. Contact is noticed only as time
        // advances, so the seconds that follow cover both the pad's delay and its ticks.
        player->SetPosition(Spot(path)->Position() + glm::vec3(0.0f, 0.05f, 0.0f));
        Advance(seconds);
    }
};

// In the shipped factory the player takes sheets from the source, drops them on the press, runs it,
// takes the blanks it made, sells them and collects the money; the porter waits behind its unlock.
TEST_F(FactoryVisitTest, MaterialGoesFromTheSourceThroughThePressToThePlayer) {
    BuildToMenu(10.0);
    Meta::BuildCurrencyObjects(*world, ui.uiManager);  // the arcade-money display keeps the balance
    // A player past the tutorial, whose rewards would add to the balance counted here.
    world->Get<Engine::StoreService>().Prefs().SetInt(Game::PlayerPrefKeys::Keys::ArcadeTutorialIndex, 1000);
    // The stored tutorial index has to be written before this call, because a running visit goes
    // by the progress it holds in memory.
    EnterArcade();
    ASSERT_NE(Factory(), nullptr);
    using ArcadeIdle::Scripts::Stack::StackBase;
    StackBase* sheets = Spot("SheetSource/SheetPile")->gameObject->GetComponent<StackBase>();
    // Gives the source time to fill its pile before the player comes for a full load.
    Advance(6.0);
    EXPECT_GT(sheets->GetCount(), 0);
    StandOn("SheetSource/SheetPile", 2.0);
    EXPECT_EQ(Carried()->GetCount(), Carried()->Capacity());
    StandOn("Press/InputPile", 2.0);
    EXPECT_EQ(Carried()->GetCount(), 0);
    auto* press =
        Spot("Press")->gameObject->GetComponent<ArcadeIdle::Scripts::ProductionLine::ProductionLineBase>();
    StandOn("Press/WorkerPad", 6.0);
    EXPECT_GE(press->ProducedCount(), 2);
    StandOn("Press/OutputPile", 1.0);
    // An assertion rather than an expectation, since the next line reads the first carried item.
    ASSERT_GT(Carried()->GetCount(), 0);
    EXPECT_EQ(Carried()->Get(0)->collectableType, Game::CollectableType::Sample2);

    const json status = world->Get<Engine::Console>().ExecuteJson("arcade");
    EXPECT_TRUE(status["visit"]["active"].get<bool>());
    EXPECT_EQ(status["machines"]["Press"]["output"], "Sample2");
    EXPECT_FALSE(status["carriers"]["SheetPorter"]["active"].get<bool>());
    EXPECT_EQ(status["player"]["carried"][0], "Sample2");
    EXPECT_EQ(status["earning"]["openUnlock"], "UnlockPainter");

    // How many blanks one second yields is not fixed, so the count is taken now, before the
    // dispatch empties the stack, and the sums below are built on it.
    const int blanks = Carried()->GetCount();
    StandOn("Dispatch", 3.0);
    EXPECT_EQ(Carried()->GetCount(), 0);
    StandOn("MoneyPile", 4.0);
    const json earned = world->Get<Engine::Console>().ExecuteJson("arcade")["earning"];
    EXPECT_EQ(earned["sold"], blanks);
    EXPECT_EQ(earned["earned"], 2 * blanks);
    // The 10 is the balance apart from these sales, and each blank brings 2. With 3 blanks, 6 is
    // earned and the balance is 16.
    EXPECT_EQ(earned["arcadeMoney"].get<double>(), 10.0 + 2 * blanks);
}

// Once the shop is unlocked, customers queue, the salesman takes the masks from the counter and hands
// them over, and each sale pays its notes onto the money pile.
TEST_F(FactoryVisitTest, TheSalesmanSellsCounterMasksToTheQueue) {
    BuildToMenu(10.0);
    // Written before entering so that the visit opens with the shop already unlocked; at index 6
    // the next open unlock is UnlockBlankPorter.
    world->Get<Engine::StoreService>().Prefs().SetInt(Game::PlayerPrefKeys::Keys::UnlockIndex, 6);
    EnterArcade();
    Advance(1.0);
    auto& console = world->Get<Engine::Console>();
    json shop = console.ExecuteJson("arcade")["shop"];
    ASSERT_TRUE(shop["open"].get<bool>());
    EXPECT_EQ(console.ExecuteJson("arcade")["earning"]["openUnlock"], "UnlockBlankPorter");
    using ArcadeIdle::Scripts::Stack::StackBase;
    StackBase* counter = Spot("Shop/Counter")->gameObject->GetComponent<StackBase>();
    auto* items = ArcadeIdle::Scripts::Stack::CollectableManager::Instance;
    // The masks are put on the counter directly, so the sale does not depend on the machines
    // having made them.
    for (int i = 0; i < 3; ++i)
        counter->AddCollectable(items->GetCollectable(Game::CollectableType::Mask1));
    Advance(6.0);
    shop = console.ExecuteJson("arcade")["shop"];
    EXPECT_GT(shop["queue"].get<int>(), 0);
    EXPECT_GT(shop["customers"].get<int>(), 1);
    Advance(20.0);
    shop = console.ExecuteJson("arcade")["shop"];
    // Exactly the number stocked above, so the counter ends empty and the salesman is back to
    // waiting for goods.
    EXPECT_EQ(shop["salesmanSold"], 3);
    EXPECT_EQ(shop["counters"]["Shop/Counter"]["count"], 0);
    EXPECT_EQ(shop["counters"]["Shop/Counter"]["price"], 10.0);
    EXPECT_EQ(shop["salesman"], "WaitForProduct");
    // Three masks of 10: three notes of 10 on the money pile.
    EXPECT_EQ(console.ExecuteJson("arcade")["piles"]["MoneyPile"]["count"], 3);
}

// Walking into a machine with the stick held stops at its frame: the player never enters it.
TEST_F(FactoryVisitTest, ThePlayerIsStoppedByAMachine) {
    BuildToMenu(10.0);
    EnterArcade();
    StandOn("Press/WorkerPad", 0.1);
    Engine::Transform* player =
        ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler->transform;
    const Engine::Transform* press = Spot("Press");
    // The stick stays held until the matching command after the loop lets it go.
    world->Get<Engine::Console>().ExecuteJson("joystick 0 1");
    // Lower than any position the player can have, so the first frame replaces it.
    float closest = -1e9f;
    // 120 frames make 2 s, enough for about 16 units at the normal speed of 8, so only the machine
    // can keep the player this close. Taking the largest value over all frames also catches a
    // player who enters and comes out again.
    for (int frame = 0; frame < 120; ++frame) {
        Advance(1.0 / 60.0);
        // Measured in the press's own space, where the player stands at negative z and a larger
        // value means closer to the machine or inside it.
        closest = std::max(closest, press->InverseTransformPoint(player->Position()).z);
    }
    world->Get<Engine::Console>().ExecuteJson("joystick 0 0");
    EXPECT_LT(closest, -0.7f) << "the frame's front face is 0.7 in front of the press";
    // The lower bound shows that the player really walked; without it, one who stood still far
    // away would pass.
    EXPECT_GT(closest, -1.6f) << "the player walked up to it";
}

// A factory file with a syntax error is one error line naming the file; the visit opens on a plain floor
// and the leave button still takes the player back to the menu.
TEST_F(FactoryVisitTest, ABrokenFactoryFileStillOpensAVisitThatCanBeLeft) {
    const std::filesystem::path root = std::filesystem::path(MM_BINARY_DIR) / "broken-factory-assets";
    // Removes what an interrupted run may have left, because the copy below fails on files that
    // already exist.
    std::filesystem::remove_all(root);
    std::filesystem::copy(std::filesystem::path(MM_SOURCE_DIR) / "assets", root,
                          std::filesystem::copy_options::recursive);
    // Opening the copied file this way empties it, and the temporary stream closes at the end of
    // the statement, so the text is on disk before the game loads it. The array and the object are
    // left open, which makes it invalid JSON.
    std::ofstream(root / "Arcade" / "Factory.json") << "{\"name\": \"Factory\", \"children\": [\n";
    // The capture must exist before the game is built and the arcade entered, or the error line
    // would be missed.
    Engine::LogCapture log;
    BuildToMenu(10.0, root);
    EnterArcade();
    EXPECT_TRUE(log.Contains("Arcade/Factory.json"));
    EXPECT_EQ(Factory(), nullptr);
    Advance(3.1);
    Engine::UI::Button* leave = frame.arcadeGameplayPanel->nextLevel.Get();
    ASSERT_TRUE(leave->gameObject->ActiveInHierarchy());
    // The layout is brought up to date first because the tap goes to the screen position read from
    // the button's rectangle.
    Engine::UI::Canvas::ForceUpdateCanvases(*world);
    world->Get<Engine::UI::EventSystem>().Tap(
        Engine::UI::RectTransformUtility::ScreenRectOf(*Engine::UI::RectTransform::Of(*leave->gameObject))
            .Center());
    Advance(0.5);
    EXPECT_EQ(State(), Game::GameState::Menu);
    std::filesystem::remove_all(root);
}

}  // namespace
