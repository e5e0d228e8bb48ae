#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/PlayerPrefKeys.h"
#include "runner/play/HandController.h"
#include "runner/play/InventoryView.h"
#include "runner/play/MaskCollectionController.h"
#include "runner/play/PlayerPointController.h"

namespace {

using Game::MaskCollectionController;
using Game::MaskCollectionData;

Game::MaskData Mask(int id, float price = 0.0f) {
    Game::MaskData d;
    d.maskPrice = price;
    d.mask.maskID = id;
    return d;
}

MaskCollectionData Collection(int environmentID, std::vector<int> ids) {
    MaskCollectionData c;
    c.environmentID = environmentID;
    for (int id : ids)
        c.masks.push_back(Mask(id));
    return c;
}

class CollectionFixture : public ::testing::Test {
protected:
    Engine::World world;
    std::vector<int> activated;

    // Subscribed before Make, because the controller raises its first activation during the frame
    // that Make advances.
    void SetUp() override {
        MaskCollectionController::MaskCollectionActivated.Subscribe(
            [this](int i) { activated.push_back(i); });
    }
    // Mask 3 is listed by two collections: the first one in the list (environment 2) holds it.
    MaskCollectionController* Make() {
        Engine::GameObject* go = world.CreateGameObject("MaskCollection");
        auto* c = go->AddComponent<MaskCollectionController>();
        // The environment IDs 0, 2, 1 differ from the list positions 0, 1, 2, so confusing a
        // position with an ID would fail the tests.
        c->maskCollectionData = {Collection(0, {1, 2}), Collection(2, {3, 5}), Collection(1, {4, 3})};
        world.Advance(1.0 / 60.0);
        return c;
    }
    // The default of -1 tells "nothing stored" apart from environment 0, which is a valid value.
    int Stored() {
        return Game::PlayerPrefKeys::Store().GetInt(Game::PlayerPrefKeys::Keys::MaskCollectionIndex, -1);
    }
};

TEST_F(CollectionFixture, CreatedMasksSelectTheirCollectionAndPersistAcrossLaunches) {
    MaskCollectionController* c = Make();
    EXPECT_EQ(activated, std::vector<int>{0});  // a first launch shows environment 0
    EXPECT_EQ(Stored(), -1);                    // and writes nothing until a mask is created

    struct Step {
        int maskID;
        int expectedIndex;
        bool raised;
    };
    // The rows run in order on one controller and build on each other: the unknown mask 99 expects
    // 1 because the row before it left environment 1 selected and stored.
    const Step steps[] = {
        {3, 2, true},    // listed twice: the first collection wins
        {4, 1, true},    // only in the third collection
        {99, 1, false},  // in no collection: nothing changes
        {1, 0, true},
    };
    for (const Step& s : steps) {
        activated.clear();
        Game::PlayerPointController::maskCreated.Raise(s.maskID);
        EXPECT_EQ(c->UnlockIndex(), s.expectedIndex) << "mask " << s.maskID;
        EXPECT_EQ(Stored(), s.raised ? s.expectedIndex : 1) << "mask " << s.maskID;
        EXPECT_EQ(activated, s.raised ? std::vector<int>{s.expectedIndex} : std::vector<int>{})
            << "mask " << s.maskID;
    }
    // The last row selected environment 0, whose collection lists masks 1 and 2.
    EXPECT_EQ(c->GetActiveMasks().size(), 2u);
    EXPECT_EQ(c->GetActiveMasks()[0].mask.maskID, 1);

    // The next launch starts from the stored environment, and the old controller no longer listens.
    Game::PlayerPointController::maskCreated.Raise(5);
    // Mask 5 has just stored environment 2. With the first controller destroyed and the list
    // cleared, the single entry expected below can come only from the second one starting.
    world.Destroy(c->gameObject);
    activated.clear();
    MaskCollectionController* next = Make();
    EXPECT_EQ(next->UnlockIndex(), 2);
    EXPECT_EQ(activated, std::vector<int>{2});
}

TEST_F(CollectionFixture, TheRunnersStartingMaskSwitchesTheEnvironment) {
    Make();
    Engine::GameObject* character = world.CreateGameObject("Character");
    character->SetActive(false);
    auto* points = character->AddComponent<Game::PlayerPointController>();
    // With no points the runner starts on the mask priced 0, which is mask 4, and that belongs to
    // environment 1. Mask 1 would need 500 points and would select environment 0.
    points->masks = {Mask(4, 0.0f), Mask(1, 500.0f)};
    // Drops the activation of environment 0 that Make caused, leaving just what the character's
    // start raises.
    activated.clear();
    character->SetActive(true);
    world.Advance(1.0 / 60.0);
    EXPECT_EQ(activated, std::vector<int>{1});
    EXPECT_EQ(Stored(), 1);
}

TEST(MaskCollectionContent, EveryShippedCollectionResolvesItsMasks) {
    Engine::World world;
    const Game::MaskLevelTable levels = Game::LoadMaskLevels();
    const std::vector<MaskCollectionData> collections = Game::LoadMaskCollections(levels);
    // Stops here on an empty list, where the per-collection checks would pass without testing
    // anything.
    ASSERT_FALSE(collections.empty());
    size_t listed = 0;
    for (size_t i = 0; i < collections.size(); ++i) {
        EXPECT_FALSE(collections[i].masks.empty()) << "collection " << i;
        listed += collections[i].masks.size();
    }
    // Every runner mask level belongs to some collection, so every run shows a defined environment.
    for (const Game::MaskData& level : levels.masks) {
        bool found = false;
        for (const MaskCollectionData& c : collections)
            for (const Game::MaskData& m : c.masks)
                found = found || m.mask.maskID == level.mask.maskID;
        EXPECT_TRUE(found) << "mask level " << level.mask.maskID << " is in no collection";
    }
    // A mask listed by two collections is counted twice, so this sum is a lower bound and not an
    // exact match.
    EXPECT_GE(listed, levels.masks.size());
}

class HandFixture : public ::testing::Test {
protected:
    Engine::World world;
    Game::GameManager* manager = nullptr;
    Game::HandController* hand = nullptr;

    // The flag is set on the manager before the hand is created and before the first frame, so the
    // hand starts with the wanted setting.
    void Build(bool handActive) {
        manager = world.CreateGameObject("GameManager")->AddComponent<Game::GameManager>();
        manager->handActive = handActive;
        Engine::GameObject* canvas = world.CreateGameObject("HandCanvas");
        Engine::UI::RectTransform::Of(*canvas);
        hand = Game::HandController::Create(world, *canvas->AddComponent<Engine::UI::Canvas>());
        world.Advance(1.0 / 60.0);
    }
    // Asks for activity in the hierarchy, so an image under an inactive parent counts as hidden
    // too.
    bool Shown(const Engine::Ref<Engine::UI::Image>& image) { return image->gameObject->ActiveInHierarchy(); }
};

TEST_F(HandFixture, HandActiveOffDrawsNoHandEvenWhileTouching) {
    Build(false);
    world.Get<Engine::Input>().PointerDown({100.0f, 100.0f});
    world.Advance(2.0 / 60.0);
    EXPECT_FALSE(hand->IsActive());
    EXPECT_FALSE(Shown(hand->normalHand));
    EXPECT_FALSE(Shown(hand->handDown));
}

TEST_F(HandFixture, FollowsTheFingerAndPressesWhileHeld) {
    Build(true);
    EXPECT_TRUE(Shown(hand->normalHand));
    EXPECT_FALSE(Shown(hand->handDown));

    Engine::Input& input = world.Get<Engine::Input>();
    const glm::vec2 corner{0.0f, 0.0f};
    // The hand is anchored relative to the middle of the canvas, so a touch at half the screen
    // width and height must land near (0, 0), and the bottom-left corner at negative values on
    // both axes.
    const glm::vec2 centre{input.ScreenWidth() / 2.0f, input.ScreenHeight() / 2.0f};
    input.PointerDown(centre);
    world.Advance(1.0 / 60.0);
    EXPECT_TRUE(Shown(hand->handDown));
    EXPECT_FALSE(Shown(hand->normalHand));
    const glm::vec2 atCentre = Engine::UI::RectTransform::Of(*hand->gameObject)->anchoredPosition;
    EXPECT_NEAR(atCentre.x, 0.0f, 1.0f);
    EXPECT_NEAR(atCentre.y, 0.0f, 1.0f);

    // Move and release arrive between the same two frames, yet the hand must still end up at the
    // corner as well as change back to its normal image.
    input.PointerMove(corner);
    input.PointerUp(corner);
    world.Advance(2.0 / 60.0);
    EXPECT_TRUE(Shown(hand->normalHand));
    EXPECT_FALSE(Shown(hand->handDown));
    const glm::vec2 atCorner = Engine::UI::RectTransform::Of(*hand->gameObject)->anchoredPosition;
    EXPECT_LT(atCorner.x, -100.0f);  // the bottom-left of the screen, in canvas units
    EXPECT_LT(atCorner.y, -100.0f);
}

// The inventory's cards: every mask of the collections in list order, made through the current
// collection and locked after it; a stored index no collection has leaves only the first one made.
TEST_F(CollectionFixture, InventoryShowsTheMadeMasksAndLocksTheRest) {
    MaskCollectionController* c = Make();  // collections of environments 0, 2, 1 with 2, 2, 2 masks
    Engine::GameObject* panel = world.CreateGameObject("InventoryPanel");
    panel->AddComponent<Engine::UI::RectTransform>();
    Game::InventoryView* view = Game::BuildInventoryView(world, *panel->transform, c);
    world.Advance(1.0 / 60.0);

    struct Case {
        int maskID;  // created before the tab is shown; 0: none
        std::vector<bool> made;
    };
    const Case cases[] = {
        {0, {true, true, false, false, false, false}},  // a first launch: the first collection only
        {5, {true, true, true, true, false, false}},    // environment 2, the second collection
        {4, {true, true, true, true, true, true}},      // environment 1, the last collection
        {1, {true, true, false, false, false, false}},
    };
    for (const Case& k : cases) {
        if (k.maskID) Game::PlayerPointController::maskCreated.Raise(k.maskID);
        panel->SetActive(false);
        panel->SetActive(true);  // showing the tab again follows the new index
        EXPECT_EQ(view->MadeCards(), k.made) << "mask " << k.maskID;
    }
    EXPECT_EQ(Game::MadeCollectionCount(c->maskCollectionData, 7), 1);
    EXPECT_EQ(Game::MadeCollectionCount({}, 0), 0);
}

}  // namespace
