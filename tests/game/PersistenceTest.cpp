// Preference keys, dates, the level counter across a restart, and the save manager.

#include <gtest/gtest.h>

#include <limits>

#include <cstdlib>
#include <filesystem>
#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/store/StoreService.h"
#include "game/DateTime.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/MainSceneFlow.h"
#include "game/PlayerPrefKeys.h"
#include "game/SaveManager.h"
#include "tests/support/LevelOrderController.h"
#include "tests/support/TempDir.h"

namespace GameTest {

// A saveable component with one field of each stored kind and two that are kept out of the file.
class TestSave : public Save::SaveData {
public:
    int coins = 5;
    glm::vec3 playerPosition{1.0f, 2.0f, 3.0f};
    std::vector<bool> tutorialCondition{true, false};
    std::string label = "start";
    // This field and `panel` carry `Save::NotSaved` in the reflection block below, so changing
    // them must never reach the save file.
    int cache = 9;
    Engine::Ref<Engine::GameObject> panel;
};

// The strings given here become part of the saved keys: the object's name is put in front of them,
// so `coins` on an object called "Hero" is stored as "Herocoins". Renaming a string would orphan
// values that are already saved.
MM_REFLECT(TestSave, "TestSave") {
    type.Base<Save::SaveData>()
        .Field("coins", &TestSave::coins)
        .Field("playerPosition", &TestSave::playerPosition)
        .Field("tutorialCondition", &TestSave::tutorialCondition)
        .Field("label", &TestSave::label)
        .Field("cache", &TestSave::cache, Save::NotSaved)
        .Field("panel", &TestSave::panel, Save::NotSaved);
}

namespace {

using Game::PlayerPrefKeys;
using namespace std::chrono_literals;

using TestSupport::TempDir;

// Each test gets its own World, and both accessors go through that World's store service, so keys
// written by one test are not seen by the next.
class PersistenceTest : public ::testing::Test {
protected:
    Engine::PreferenceStore& Prefs() { return world.Get<Engine::StoreService>().Prefs(); }
    Engine::SaveFile& File() { return world.Get<Engine::StoreService>().Save(); }
    Engine::World world;
};

// Reads every getter on an empty store first and only then lists the keys, because the point is
// which reads have the side effect of writing. Level and four of the dates are stored on first
// read; the settings, the name and the last wheel date come back as defaults and leave no key.
TEST_F(PersistenceTest, GettersReturnTheTableDefaultsAndOnlyFirstReadKeysAreWritten) {
    // Taken before the getters run, so the dates they compute from their own clock reading are
    // slightly later; the 5 second tolerance absorbs that gap.
    const Game::DateTime threeDaysAgo = Game::Dates::Now() - std::chrono::duration_cast<Game::Ticks>(72h);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
    EXPECT_TRUE(PlayerPrefKeys::GetIsAudioEnabled());
    EXPECT_TRUE(Game::GameManager::IsVibrationEnabled());
    EXPECT_TRUE(PlayerPrefKeys::GetAdsEnabled());
    EXPECT_FALSE(PlayerPrefKeys::GetDidClaimRewardMultiplier());
    EXPECT_EQ(PlayerPrefKeys::GetAdSkipTicketsHeld(), 0);
    EXPECT_EQ(PlayerPrefKeys::GetPlayerName(), "You");
    EXPECT_EQ(PlayerPrefKeys::GetUpgradeLevel(Game::MaskUpgradeType::Gate), 0);
    EXPECT_NEAR(Game::Dates::SecondsBetween(threeDaysAgo, PlayerPrefKeys::GetLastWheelRewardDate()), 0.0,
                5.0);
    EXPECT_NEAR(Game::Dates::SecondsBetween(threeDaysAgo, PlayerPrefKeys::GetLastLoginRewardClaimDate()), 0.0,
                5.0);
    EXPECT_NEAR(Game::Dates::SecondsBetween(threeDaysAgo, PlayerPrefKeys::GetLastDailyMissionsResetDate()),
                0.0, 5.0);
    EXPECT_EQ(PlayerPrefKeys::GetLastFreeGoldClaimDate(), Game::Dates::MinValue());
    EXPECT_EQ(PlayerPrefKeys::GetLastChestClaimDate(), Game::Dates::MinValue());

    std::vector<std::string> written;
    for (const Engine::PreferenceEntry& e : Prefs().Keys())
        written.push_back(e.key);
    // The comparison includes order, so it also relies on `Keys()` listing the keys
    // alphabetically.
    EXPECT_EQ(written,
              (std::vector<std::string>{"LastChestClaimDate", "LastDailyMissionsResetDate",
                                        "LastFreeGoldClaimDate", "LastLoginRewardClaimDate", "Level"}));
    EXPECT_EQ(Prefs().GetInt("Level"), 1);
    EXPECT_EQ(Prefs().GetString("LastFreeGoldClaimDate"), "01/01/0001 00:00:00");
    EXPECT_EQ(Prefs().GetString("LastLoginRewardClaimDate").front(), '-');  // local kind: top bit set

    // A first-read date keeps the stored instant, to the tick.
    const std::string stored = Prefs().GetString("LastLoginRewardClaimDate");
    // A second read has to parse the stored text instead of computing a new "three days ago",
    // otherwise the default would drift forward with every call.
    const Game::DateTime first = PlayerPrefKeys::GetLastLoginRewardClaimDate();
    EXPECT_EQ(Prefs().GetString("LastLoginRewardClaimDate"), stored);
    EXPECT_EQ(Game::Dates::ToBinary(first), std::stoll(stored));
}

// Goes through the typed accessors and then looks at the raw store, which pins the key spelling: a
// skin's name follows a fixed prefix, while a mission's name comes before its suffix.
TEST_F(PersistenceTest, AccessorsWriteTheirKeysAndBoolsReadTrueOnlyAsOne) {
    PlayerPrefKeys::SetUpgradeLevel(Game::MaskUpgradeType::FinishMultiplier, 3);
    PlayerPrefKeys::SetSkinUnlocked("Ninja", true);
    PlayerPrefKeys::IncrementSkinRewardedCount("Ninja");
    PlayerPrefKeys::IncrementSkinRewardedCount("Ninja");
    PlayerPrefKeys::SetMissionCompletionPercent("collect", 0.5f);
    PlayerPrefKeys::SetMissionCompleted("collect", true);
    EXPECT_EQ(Prefs().GetInt("FinishMultiplier"), 3);
    EXPECT_EQ(Prefs().GetInt("skinunlock_Ninja"), 1);
    EXPECT_EQ(Prefs().GetInt("skinrewarded_Ninja"), 2);
    EXPECT_EQ(Prefs().GetFloat("collectCompletion"), 0.5f);
    EXPECT_EQ(Prefs().GetInt("collectCompleted"), 1);

    // Any stored number other than 1 reads as false, even a non-zero one such as 2.
    Prefs().SetInt("AdsEnabled", 2);
    EXPECT_FALSE(PlayerPrefKeys::GetAdsEnabled());

    // The setting properties write only a change.
    Game::GameManager::SetIsVibrationEnabled(true);
    Game::GameManager::SetIsAudioEnabled(true);
    // True is already the value in force by default, so setting it again is no change and the key
    // stays absent.
    EXPECT_FALSE(Prefs().HasKey("IsVibrationEnabled"));
    EXPECT_FALSE(Prefs().HasKey("IsAudioEnabled"));
    Game::GameManager::SetIsVibrationEnabled(false);
    // The -1 fallback tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Prefs().GetInt("IsVibrationEnabled", -1), 0);

    // The hook translates only the built-in name "You". Returning `nullopt` for other terms means
    // there is no translation, so the stored name "Ada" comes back as it is.
    PlayerPrefKeys::localize = [](std::string_view term) -> std::optional<std::string> {
        return term == "You" ? std::optional<std::string>("Sen") : std::nullopt;
    };
    EXPECT_EQ(PlayerPrefKeys::GetPlayerName(), "Sen");
    PlayerPrefKeys::SetPlayerName("Ada");
    EXPECT_EQ(PlayerPrefKeys::GetPlayerName(), "Ada");

    PlayerPrefKeys::ResetGameData();
    EXPECT_EQ(Prefs().Count(), 0u);
}

// The return value of each step is the new level, and the same number is in the store afterwards:
// 1 stays 1, then 2, 3 and back to 2.
TEST_F(PersistenceTest, LevelCounterStartsAtOneAndNeverStepsBelowIt) {
    EXPECT_EQ(Save::LevelSaveData::DecreaseLevel(), 1);
    EXPECT_EQ(Save::LevelSaveData::IncreaseLevel(), 2);
    EXPECT_EQ(Save::LevelSaveData::IncreaseLevel(), 3);
    EXPECT_EQ(Save::LevelSaveData::DecreaseLevel(), 2);
    EXPECT_EQ(Prefs().GetInt("Level"), 2);

    // At the int limits the counter saturates instead of wrapping (a jump to the top, then a win; a
    // damaged store holding the lowest int, then a step back).
    const int top = std::numeric_limits<int>::max();
    Save::LevelSaveData::SetLevel(top);
    EXPECT_EQ(Save::LevelSaveData::IncreaseLevel(), top);
    // `SetLevel` takes the value as given; the floor of 1 is applied by the step down, which must
    // not compute the lowest int minus one on the way.
    Save::LevelSaveData::SetLevel(std::numeric_limits<int>::min());
    EXPECT_EQ(Save::LevelSaveData::DecreaseLevel(), 1);
    EXPECT_EQ(PlayerPrefKeys::AddClamped(top, 5), top);
    EXPECT_EQ(PlayerPrefKeys::AddClamped(std::numeric_limits<int>::min(), -1),
              std::numeric_limits<int>::min());
}

// Without a stored id each call makes up a new one and does not save it, so a caller that needs a
// stable id has to pass it to `SetUserId` itself.
TEST_F(PersistenceTest, UserIdIsFreshUntilStoredAndCarriesTheCountryCode) {
    const std::string a = PlayerPrefKeys::GetUserID();
    const std::string b = PlayerPrefKeys::GetUserID();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 16u);
    EXPECT_FALSE(Prefs().HasKey("UserID"));

    PlayerPrefKeys::mediationCountryCode = "TR";
    const std::string id = PlayerPrefKeys::GetRandomID();
    // Two characters of country code followed by the same 16 random ones as before; only that tail
    // is limited to lower-case letters and digits.
    ASSERT_EQ(id.size(), 18u);
    EXPECT_EQ(id.substr(0, 2), "TR");
    EXPECT_EQ(id.substr(2).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);

    PlayerPrefKeys::SetUserId(id);
    EXPECT_EQ(PlayerPrefKeys::GetUserID(), id);
    EXPECT_EQ(PlayerPrefKeys::GetUserID(), id);
}

TEST(DateFormsTest, TickAndTextFormsRoundTrip) {
    const Game::DateTime now = Game::Dates::Now();
    EXPECT_EQ(Game::Dates::FromBinary(Game::Dates::ToBinary(now)), now);
    // The binary form of a local time has its top bit set, which makes the signed 64-bit number
    // negative.
    EXPECT_LT(Game::Dates::ToBinary(now), 0);

    // 2020-01-01 00:00:00 UTC as ticks of the UTC kind and of the local kind.
    const int64_t ticks = 637'134'336'000'000'000;
    const Game::DateTime newYear{
        std::chrono::duration_cast<Game::Ticks>(std::chrono::seconds(1'577'836'800))};
    // The two highest bits hold the kind and the rest the ticks counted from year 1. 1,577,836,800
    // seconds are 15,778,368,000,000,000 ticks, and adding the 621,355,968,000,000,000 ticks up to
    // 1970 gives the constant above. Both kinds must decode to the same instant.
    EXPECT_EQ(Game::Dates::FromBinary(ticks | 0x4000'0000'0000'0000ll), newYear);
    // The bit is set in unsigned arithmetic because the top-bit constant does not fit a signed
    // 64-bit integer.
    EXPECT_EQ(Game::Dates::FromBinary(
                  static_cast<int64_t>(static_cast<uint64_t>(ticks) | 0x8000'0000'0000'0000ull)),
              newYear);

    // The text form stops at seconds, so the round trip is compared with the time rounded down to
    // a whole second.
    const Game::DateTime whole = std::chrono::floor<std::chrono::seconds>(now);
    EXPECT_EQ(Game::Dates::ParseText(Game::Dates::ToText(now)), whole);
    EXPECT_EQ(Game::Dates::ParseText(Game::Dates::ToText(Game::Dates::MinValue())), Game::Dates::MinValue());
    // In turn: empty text, month 13, a day February does not have, missing zero padding, hour 24
    // and trailing characters. Parsing is strict and yields no value instead of a nearby date.
    for (const char* bad : {"", "13/01/2020 10:00:00", "02/30/2021 10:00:00", "1/1/2020 10:00:00",
                            "01/01/2020 24:00:00", "01/01/2020 10:00:00 PM"})
        EXPECT_EQ(Game::Dates::ParseText(bad), std::nullopt) << bad;
}

// Parsing fails, so the getter falls back to three days ago (3 * 86400 = 259200 seconds) and names
// the key in the log. The unreadable text is left in the store, not replaced by the default.
TEST_F(PersistenceTest, AnUnreadableStoredDateIsLoggedAndReadAsTheDefault) {
    Prefs().SetString("LastWheelRewardDate", "yesterday");
    Engine::LogCapture log;
    const Game::DateTime read = PlayerPrefKeys::GetLastWheelRewardDate();
    EXPECT_NEAR(Game::Dates::SecondsBetween(read, Game::Dates::Now()), 3 * 86400.0, 5.0);
    EXPECT_TRUE(log.Contains("LastWheelRewardDate"));
    EXPECT_EQ(Prefs().GetString("LastWheelRewardDate"), "yesterday");
}

// Plays and wins one level in a first World, then opens a second World on the same directory. The
// inner scope matters: the first World has to be gone before the second one reads what it stored.
TEST(RestartTest, LevelCounterAndSettingsSurviveARestart) {
    TempDir dir;
    {
        Engine::World world;
        world.Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root())));
        Game::FlowObjects flow = TestSupport::BuildTestFlow(world);
        world.Step(1.0f / 60.0f);
        flow.gameManager->ShowLoading();
        flow.gameManager->OpenMenu();
        flow.gameManager->CheckConnectionAndStartGameplay();
        // The win moves the level counter from 1 to 2, the value expected after the restart.
        flow.gameplayController->FinishGameplay(true, 0.0f);
        Game::GameManager::SetIsVibrationEnabled(false);
        Game::GameManager::SetIsAudioEnabled(false);
    }
    Engine::World world;
    world.Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root())));
    Game::FlowObjects flow = TestSupport::BuildTestFlow(world);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    EXPECT_FALSE(Game::GameManager::IsVibrationEnabled());
    EXPECT_FALSE(Game::GameManager::IsAudioEnabled());
    flow.gameManager->ShowLoading();
    flow.gameManager->OpenMenu();
    // Opening the menu makes the level for the restored counter active; level 2 in the test flow's
    // order has id 502.
    EXPECT_EQ(flow.gameplayController->ActiveLevelId(), 502);
}

// Follows one component through its life: stored values are loaded when it is added, fields
// without a stored value are written with their initial ones, and both `Save()` and destruction
// write the current state.
TEST_F(PersistenceTest, SaveManagerStoresFieldsUnderObjectNameAndSkipsNotSaved) {
    world.CreateGameObject("SaveManager")->AddComponent<Save::SaveManager>();
    File().SetInt("Herocoins", 42);  // already saved by an earlier session
    // A value planted under the key of a field that is not saved. It must neither be loaded into
    // `cache` nor be overwritten by a later save, hence 9 and 77 below.
    File().SetInt("Herocache", 77);

    TestSave* save = world.CreateGameObject("Hero")->AddComponent<TestSave>();
    // No frame has been stepped, so loading happens while the component is being added.
    EXPECT_EQ(save->coins, 42);
    EXPECT_EQ(save->cache, 9);
    EXPECT_EQ(File().GetFloatList("HeroplayerPosition"), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(File().GetBoolList("HerotutorialCondition"), (std::vector<bool>{true, false}));
    EXPECT_EQ(File().GetString("Herolabel"), "start");
    EXPECT_FALSE(File().HasKey("Heropanel"));

    save->coins = 50;
    save->cache = 1;
    save->playerPosition = {4.0f, 5.0f, 6.0f};
    save->Save();
    EXPECT_EQ(File().GetInt("Herocoins"), 50);
    EXPECT_EQ(File().GetInt("Herocache"), 77);
    EXPECT_EQ(File().GetFloatList("HeroplayerPosition"), (std::vector<float>{4.0f, 5.0f, 6.0f}));

    save->label = "end";
    // The new label was never saved explicitly; destroying the object does it. `save` must not be
    // used after this call.
    world.DestroyImmediate(save->gameObject);
    EXPECT_EQ(File().GetString("Herolabel"), "end");
}

}  // namespace
}  // namespace GameTest
