// The bot and the factory's bonus items: with a rewarded ad ready it walks to an item, stops on it,
// accepts the offer through the panel's button, and the visit line counts the bonus by kind.

#include <gtest/gtest.h>

#include "tests/support/ArcadeFixture.h"

#include "ads/TavlinSDKManager.h"
#include "app/ArcadeBot.h"
#include "arcade/ArcadeGameManager.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/bonus/BonusItemBase.h"
#include "arcade/bonus/BonusSpawner.h"
#include "arcade/production/FactoryStatus.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiCommands.h"

namespace {

using ArcadeIdle::Scripts::BonusItems::BonusItemBase;
using ArcadeIdle::Scripts::BonusItems::BonusSpawner;

// Sets the bot loose in a running factory with one known bonus item and steps bot and world
// together until the player moves faster than before. The speed shows that the reward was really
// given, while the bot's report shows that it was counted, so the two are checked separately.
class ArcadeBotBonusTest : public TestSupport::ArcadeFixture {};

TEST_F(ArcadeBotBonusTest, TakesALiveItemWhenAnAdIsReadyAndCountsIt) {
    BuildToMenu(1.0);
    ASSERT_NO_FATAL_FAILURE(EnterArcade());
    Engine::UI::RegisterUiCommands(*world);
    // Allows up to 30 steps of one second for an ad to become ready; the assertion after it keeps
    // a missing ad from looking like a mistake of the bot.
    for (int i = 0; i < 30 && !TavlinSDK::TavlinSDKManager::Current()->HasRewarded(); ++i)
        Advance(1.0);
    ASSERT_TRUE(TavlinSDK::TavlinSDKManager::Current()->HasRewarded());
    const auto spawners = ArcadeIdle::FindFactory()->GetComponentsInChildren<BonusSpawner>();
    ASSERT_EQ(spawners.size(), 1u);
    const auto* player =
        ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler->playerController.Get();
    // Read before the bot starts, as the mark the Skate bonus has to raise.
    const float base = player->CurrentSpeed();

    App::ArcadeBot bot(*world, world->Get<Engine::Console>());
    bot.Begin(4);
    // Held through a Ref because the item goes away during the run: the Ref then reads as null,
    // where a plain pointer would dangle.
    const Engine::Ref<BonusItemBase> item(spawners.front()->Spawn(Game::BonusItemType::Skate));
    ASSERT_TRUE(item);
    bool rewarded = false;
    // Stops at the first frame with a raised speed, or after 3600 frames, so a bot that never
    // takes the offer fails the test and does not hang it.
    for (int frame = 0; frame < 60 * 60 && !rewarded; ++frame) {
        bot.Step();
        world->Step(kFrame);
        rewarded = player->CurrentSpeed() > base;
    }
    EXPECT_FALSE(item.Get()) << "the bot stood on the item";
    EXPECT_TRUE(rewarded) << "and took its offer";
    const App::ArcadeVisitReport report = bot.Finish();
    // Compares the whole object, so a second Skate or a bonus of another kind would fail as well.
    EXPECT_EQ(report.bonuses, nlohmann::json({{"Skate", 1}}));
    EXPECT_NE(report.ToJsonLine().find("\"bonuses\":{\"Skate\":1}"), std::string::npos);
}

}  // namespace
