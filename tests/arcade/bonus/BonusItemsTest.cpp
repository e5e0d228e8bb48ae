// The factory's bonus items in the real factory: when and how many spawn, standing on one opens its
// offer (walking across does not), what each reward does and undoes, an ad that does not pay gives
// nothing, and the offers' content file.

#include <gtest/gtest.h>

#include "tests/support/ArcadeFixture.h"

#include <fstream>
#include <map>

#include "ads/TavlinSDKManager.h"
#include "arcade/ArcadeGameManager.h"
#include "arcade/ArcadeSceneController.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerSkinController.h"
#include "arcade/PlayerStack.h"
#include "arcade/VirtualJoystick.h"
#include "arcade/bonus/BonusItemAnimator.h"
#include "arcade/bonus/BonusItemBase.h"
#include "arcade/bonus/BonusItemPanel.h"
#include "arcade/bonus/BonusItemRemainingTimePanelController.h"
#include "arcade/bonus/BonusObjects.h"
#include "arcade/bonus/BonusOffers.h"
#include "arcade/bonus/BonusSpawner.h"
#include "arcade/bonus/MoneyCaseBonus.h"
#include "arcade/production/Carrier.h"
#include "arcade/production/FactoryStatus.h"
#include "arcade/sales/SellArea.h"
#include "arcade/tutorial/TutorialManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceRecords.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "tests/support/TempDir.h"

namespace {

using namespace ArcadeIdle::Scripts::BonusItems;
using ArcadeIdle::Scripts::Managers::TutorialManager;
using Kind = Game::BonusItemType;

class BonusItemsTest : public TestSupport::ArcadeFixture {
protected:
    void SetUp() override {
        BuildToMenu(1.0);
        Meta::BuildCurrencyObjects(*world);  // the balance the money reward pays into
        ASSERT_NO_FATAL_FAILURE(EnterArcade());
        auto* references = ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler;
        ASSERT_NE(references, nullptr);
        player = references->playerController.Get();
        ASSERT_NE(player, nullptr);
        const Engine::GameObject* factory = ArcadeIdle::FindFactory();
        ASSERT_NE(factory, nullptr);
        const auto spawners = factory->GetComponentsInChildren<BonusSpawner>();
        ASSERT_EQ(spawners.size(), 1u);
        spawner = spawners.front();
        for (BonusItemPanel* panel : world->FindObjectsOfType<BonusItemPanel>(true))
            panels[panel->bonusItemType] = panel;
        ASSERT_EQ(panels.size(), 4u);
        remaining = world->FindObjectOfType<BonusItemRemainingTimePanelController>(true);
        ASSERT_NE(remaining, nullptr);
        Advance(3.0);  // the rewarded ad loads
    }

    /// Puts the player on `item`'s pad, standing.
    void StandOn(const BonusItemBase& item) {
        Engine::CharacterController* mover = player->characterController.Get();
        if (mover) mover->SetEnabled(false);
        player->transform->SetPosition(item.transform->Position() + glm::vec3(0.0f, 0.05f, 0.0f));
        if (mover) mover->SetEnabled(true);
    }
    /// Stands on `item` until its offer opens (at most a second).
    BonusItemPanel* Take(const BonusItemBase& item) {
        const Kind kind = item.bonusItemType;
        StandOn(item);
        for (int i = 0; i < 60 && !panels[kind]->IsShown(); ++i)
            Advance(1.0 / 60.0);
        return panels[kind]->IsShown() ? panels[kind] : nullptr;
    }
    int DesignEvents(const std::string& name) {
        int count = 0;
        for (const auto& r : world->Get<Engine::ServiceRecords>().Find("analytics", "design"))
            if (r.name == name) ++count;
        return count;
    }
    void Click(Engine::Ref<Engine::UI::Button> button) {
        ASSERT_TRUE(button);
        button->onClick.Raise();
    }

    ArcadeIdle::Scripts::Player::PlayerController* player = nullptr;
    BonusSpawner* spawner = nullptr;
    std::map<Kind, BonusItemPanel*> panels;
    BonusItemRemainingTimePanelController* remaining = nullptr;
};

TEST_F(BonusItemsTest, SpawnsOnlyPastStepTwentyAndNeverMoreThanThreeOrTwoOfAKind) {
    spawner->spawnDurationRange = {0.5f, 0.5f};
    TutorialManager::unlockIndex = 20;
    Advance(5.0);
    EXPECT_TRUE(spawner->LiveItems().empty()) << "nothing before step 21";
    EXPECT_EQ(spawner->GetTotalCount(), 0);

    TutorialManager::unlockIndex = 21;
    Advance(spawner->TimeToNextAttempt() + 5.0);  // the first interval, then ten attempts: three spawn
    const std::vector<BonusItemBase*> items = spawner->LiveItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(spawner->GetTotalCount(), 3);
    std::map<Kind, int> perKind;
    for (const BonusItemBase* item : items)
        ++perKind[item->bonusItemType];
    for (const auto& [kind, count] : perKind)
        EXPECT_EQ(count, 1) << Game::ToString(kind);
    Kind next;
    EXPECT_FALSE(spawner->PickKind(next)) << "a full field skips the attempt";

    // They expire a minute after they came; then the spawner fills the field again.
    TutorialManager::unlockIndex = 0;
    Advance(BonusItemBase::LifeSeconds + 1.0);
    EXPECT_TRUE(spawner->LiveItems().empty());
    EXPECT_EQ(spawner->GetTotalCount(), 0);
}

// Standing on an item while the stick still moves the player does nothing; once the player stands,
// the next tick opens the offer and the item is gone.
TEST_F(BonusItemsTest, WalkingOnAnItemDoesNothingStoppingOpensItsOffer) {
    BonusItemBase* item = spawner->Spawn(Kind::Glove);
    ASSERT_NE(item, nullptr);
    const Engine::Ref<BonusItemBase> ref(item);
    StandOn(*item);
    ArcadeIdle::Scripts::VirtualJoystick::Instance->Hold({0.0f, 0.15f});  // a slow walk across the pad
    Advance(0.45);                                                        // the first tick came at 0.3 s
    EXPECT_GE(player->activeMoveSpeed, BonusItemBase::StandingSpeed);
    EXPECT_FALSE(panels[Kind::Glove]->IsShown());
    EXPECT_TRUE(ref.Get());
    ArcadeIdle::Scripts::VirtualJoystick::Instance->Hold({0.0f, 0.0f});
    Advance(0.25);  // one more tick, standing
    EXPECT_TRUE(panels[Kind::Glove]->IsShown());
    EXPECT_FALSE(ref.Get());
    EXPECT_EQ(spawner->GetTotalCount(), 0);
    for (Kind other : {Kind::Skate, Kind::Money, Kind::Carrier})
        EXPECT_FALSE(panels[other]->IsShown());
}

// A refused offer leaves the counts as the taking left them: never below zero, so the three-item and
// one-per-kind limits still hold. The refused money case does not linger hidden.
TEST_F(BonusItemsTest, ARefusalKeepsTheLimits) {
    for (Kind kind : {Kind::Money, Kind::Skate, Kind::Glove})
        ASSERT_NE(spawner->Spawn(kind), nullptr);
    BonusItemBase* money = nullptr;
    for (BonusItemBase* item : spawner->LiveItems())
        if (item->bonusItemType == Kind::Money) money = item;
    ASSERT_NE(money, nullptr);
    const Engine::Ref<BonusItemBase> moneyRef(money);
    BonusItemPanel* panel = Take(*money);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(moneyRef.Get()) << "the money case waits hidden for its reward";
    EXPECT_FALSE(moneyRef->gameObject->ActiveSelf());
    Click(panel->refuseButton);
    Advance(0.1);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(moneyRef.Get());
    EXPECT_EQ(spawner->bonusCounts[Kind::Money], 0);
    EXPECT_EQ(spawner->GetTotalCount(), 2);
    ASSERT_NE(spawner->Spawn(Kind::Money), nullptr);
    Kind next;
    EXPECT_FALSE(spawner->PickKind(next)) << "three live again";
    EXPECT_EQ(spawner->bonusCounts[Kind::Money], 1);
}

TEST_F(BonusItemsTest, MoneyOfferIsTwoHundredBeforeStepEighteenThenFiveTimesTheHighestPrice) {
    const auto* arcade = dynamic_cast<const ArcadeIdle::Scripts::ArcadeSceneController*>(
        Manager().arcadeSceneController.Get());
    ASSERT_TRUE(arcade && arcade->sellArea);
    const auto* sale = arcade->sellArea->GetComponent<ArcadeIdle::Scripts::Stack::SellArea>();
    ASSERT_NE(sale, nullptr);
    BonusItemPanel* panel = panels[Kind::Money];
    const struct {
        int step;
        int amount;
    } cases[] = {{0, 200}, {17, 200}, {18, 5 * sale->MaxPrice()}, {30, 5 * sale->MaxPrice()}};
    for (const auto& c : cases) {
        TutorialManager::unlockIndex = c.step;
        panel->ActivatePanel(Kind::Money);
        EXPECT_EQ(panel->data.amount, static_cast<float>(c.amount)) << "step " << c.step;
        EXPECT_EQ(panel->detailText->text, "+" + std::to_string(c.amount) + "  Money") << "step " << c.step;
        panel->DeactivatePanel();
    }
    EXPECT_GE(5 * sale->MaxPrice(), 25);
}

// The skate reward makes the player exactly 1.5 times as fast for its minute of real time, with the
// remaining-time indicator running down; then the speed is exactly what it was.
TEST_F(BonusItemsTest, SkateRewardSpeedsThePlayerUpForItsDurationAndBackExactly) {
    BonusItemPanel* panel = panels[Kind::Skate];
    EXPECT_EQ(panel->detailText->text, "SPEED 150%");
    EXPECT_EQ(panel->durationText->text, "1m");
    ASSERT_EQ(panel->data.amount, 1.5f);
    const float base = player->CurrentSpeed();
    BonusItemBase* item = spawner->Spawn(Kind::Skate);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(Take(*item), panel);
    Click(panel->acceptButton);
    Advance(0.2);
    EXPECT_EQ(player->CurrentSpeed(), base) << "nothing before the ad has paid";
    Advance(40.0);  // the ad plays to its end and pays
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(player->CurrentSpeed(), base * 1.5f);
    EXPECT_EQ(DesignEvents("Rewarded:Booster:Skate"), 1);
    EXPECT_TRUE(remaining->IsShown());
    const float fill = remaining->remainingTime->fillAmount;
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    ASSERT_EQ(panel->ActiveSecondsLeft().size(), 1u);
    Advance(panel->ActiveSecondsLeft().front() + 0.5);
    EXPECT_EQ(player->CurrentSpeed(), base);
    EXPECT_FALSE(remaining->IsShown());
    EXPECT_TRUE(panel->ActiveSecondsLeft().empty());
}

// An ad that cannot be shown or is closed early: the panel closes and nothing is given.
TEST_F(BonusItemsTest, AnAdThatDoesNotPayGivesNothing) {
    ArcadeIdle::Scripts::Stack::PlayerStack* stack =
        ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler->playerStack.Get();
    const int capacity = stack->Capacity();
    for (Engine::AdFillPolicy policy : {Engine::AdFillPolicy::Fail, Engine::AdFillPolicy::Early}) {
        SCOPED_TRACE(Engine::AdFillPolicyName(policy));
        world->Get<Engine::AdNetwork>().SetPolicy(policy);
        Advance(30.0);  // whatever was loaded is used up or kept, as the policy has it
        BonusItemBase* item = spawner->Spawn(Kind::Glove);
        ASSERT_NE(item, nullptr);
        BonusItemPanel* panel = Take(*item);
        ASSERT_NE(panel, nullptr);
        Click(panel->acceptButton);
        Advance(40.0);
        EXPECT_FALSE(panel->IsShown());
        EXPECT_EQ(stack->Capacity(), capacity);
        EXPECT_TRUE(panel->ActiveSecondsLeft().empty());
        EXPECT_FALSE(remaining->IsShown());
        EXPECT_EQ(spawner->GetTotalCount(), 0);
    }
    EXPECT_EQ(DesignEvents("Rewarded:Booster:Glove"), 0);
}

// The glove's reward adds its places to the carried pile; the carrier's shows the bonus porter, which
// works until its minute is up; the money case pays its amount, opens with its notes and is gone 2 s
// later.
TEST_F(BonusItemsTest, GloveCarrierAndMoneyRewardsWorkAndEnd) {
    ArcadeIdle::Scripts::Stack::PlayerStack* stack =
        ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler->playerStack.Get();
    const int capacity = stack->Capacity();
    ArcadeIdle::Scripts::Carrier* porter = nullptr;
    for (auto* c : ArcadeIdle::FindFactory()->GetComponentsInChildren<ArcadeIdle::Scripts::Carrier>(true))
        if (!c->activeOnStart) porter = c;
    ASSERT_NE(porter, nullptr);
    EXPECT_FALSE(porter->gameObject->ActiveSelf());

    TutorialManager::unlockIndex = 0;  // the money offer is 200
    const double money =
        Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney);
    // Takes an item of `kind`, accepts its offer and waits for the ad to pay.
    auto reward = [&](Kind kind) {
        for (int i = 0; i < 30 && !TavlinSDK::TavlinSDKManager::Current()->HasRewarded(); ++i)
            Advance(1.0);
        BonusItemBase* item = spawner->Spawn(kind);
        ASSERT_NE(item, nullptr);
        BonusItemPanel* panel = Take(*item);
        ASSERT_NE(panel, nullptr);
        Click(panel->acceptButton);
        for (int i = 0; i < 60 && panel->IsShown(); ++i)
            Advance(1.0);
        ASSERT_FALSE(panel->IsShown());
    };
    ASSERT_NO_FATAL_FAILURE(reward(Kind::Glove));
    EXPECT_EQ(stack->Capacity(), capacity + 4);
    // A skin change brings a new pile: the running glove bonus carries over to it.
    world->FindObjectOfType<ArcadeIdle::Scripts::Player::PlayerSkinController>()->ChangePlayerSkin(true);
    Advance(0.1);
    stack = ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler->playerStack.Get();
    EXPECT_EQ(stack->Capacity(), capacity + 4);
    ASSERT_NO_FATAL_FAILURE(reward(Kind::Carrier));
    EXPECT_TRUE(porter->gameObject->ActiveSelf());
    EXPECT_NE(porter->carrierState, ArcadeIdle::Scripts::Carrier::CarrierState::None);
    ASSERT_NO_FATAL_FAILURE(reward(Kind::Money));
    Advance(2.0);  // the notes fly into the balance
    EXPECT_EQ(Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney),
              money + 200.0);
    Advance(61.0);
    EXPECT_EQ(stack->Capacity(), capacity);
    EXPECT_FALSE(porter->gameObject->ActiveSelf());
}

TEST_F(BonusItemsTest, MoneyCaseOpensAtItsRewardAndIsGoneTwoSecondsLater) {
    auto* item = dynamic_cast<MoneyCaseBonus*>(spawner->Spawn(Kind::Money));
    ASSERT_NE(item, nullptr);
    const Engine::Ref<MoneyCaseBonus> ref(item);
    BonusItemPanel* panel = Take(*item);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(item->gameObject->ActiveSelf());
    panel->GetReward();
    ASSERT_TRUE(ref.Get());
    EXPECT_TRUE(item->gameObject->ActiveSelf());
    EXPECT_TRUE(item->animator->Opened());
    EXPECT_TRUE(item->particleSystem->IsPlaying());
    Advance(0.3);
    EXPECT_GT(item->particleSystem->ParticleCount(), 20u) << "the notes burst out";
    EXPECT_GT(item->animator->lid->LocalEulerAngles().x, 0.0f) << "glm::vec3 check";
    Advance(1.2);
    EXPECT_TRUE(ref.Get());
    Advance(0.6);
    EXPECT_FALSE(ref.Get());
}

// The offers' file: every problem is one line naming the file and the entry, and the entry keeps its
// built-in offer; the shipped file and the factory's spawner are sound.
TEST(BonusOffers, BadEntriesKeepTheirDefaultsWithOneLineEach) {
    Engine::World world;
    const BonusOffers shipped = LoadBonusOffers(world.Get<Engine::Assets>());
    EXPECT_TRUE(shipped.problems.empty()) << shipped.problems.front();
    EXPECT_EQ(shipped.Of(Kind::Skate).amount, 1.5f);

    const TestSupport::TempDir temp("bonus-offers");
    std::filesystem::create_directories(temp.Root() / "Arcade");
    std::ofstream(temp.Root() / "Arcade" / "BonusOffers.json") << R"({"offers": [
        {"kind": "Skate", "amount": 0.5, "duration": 30},
        {"kind": "Glove", "icon": "Hat"},
        {"kind": "Glove", "amount": 6},
        {"kind": "Rocket"},
        {"kind": "Carrier", "duration": 45, "title": "PORTER"}]})";
    world.Get<Engine::Assets>().SetRoot(temp.Root());
    const BonusOffers offers = LoadBonusOffers(world.Get<Engine::Assets>());
    const std::vector<std::string> expected = {
        "Arcade/BonusOffers.json: offers[0] (Skate): 'amount' must be a number from 1.01 to 3 (got 0.5); the "
        "built-in Skate offer is used",
        "Arcade/BonusOffers.json: offers[1] (Glove): unknown icon 'Hat'; the built-in Glove offer is used",
        "Arcade/BonusOffers.json: offers[2] (Glove): a second offer of this kind; left out",
        "Arcade/BonusOffers.json: offers[3] (Rocket): unknown kind; left out",
        "Arcade/BonusOffers.json: offers: no offer for Money; the built-in one is used"};
    EXPECT_EQ(offers.problems, expected);
    EXPECT_EQ(offers.Of(Kind::Skate).amount, 1.5f);
    EXPECT_EQ(offers.Of(Kind::Skate).duration, DefaultOffer(Kind::Skate).duration);
    EXPECT_EQ(offers.Of(Kind::Glove).icon, "Glove");
    EXPECT_EQ(offers.Of(Kind::Carrier).duration, 45.0f);
    EXPECT_EQ(offers.Of(Kind::Carrier).title, "PORTER");

    std::ofstream(temp.Root() / "Arcade" / "BonusOffers.json") << "{\"offers\": 3}";
    world.Get<Engine::Assets>().SetRoot(temp.Root());
    EXPECT_EQ(
        LoadBonusOffers(world.Get<Engine::Assets>()).problems,
        std::vector<std::string>{
            "Arcade/BonusOffers.json: offers: expected a list of offers; the built-in offers are used"});
}

}  // namespace
