/*
 * Drives the remote configuration start-up from a scripted document and checks which tunables
 * change, when, and what is announced. `RemoteGame` puts the source into a World's service and
 * subscribes to the notifications; a test then adjusts reachability, time-outs or dependency
 * status, calls `Start()` and steps frames until an announcement arrives. The tunables and the
 * `RemoteConfig` flags are static, so all tests share them, and they return to their defaults when
 * a World ends. Conditions for the first fetch therefore have to be set between constructing the
 * `RemoteGame` and starting it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/services/Reachability.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/RemoteConfigSource.h"
#include "engine/store/StoreService.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using TavlinSDK::RemoteConfig;
using TavlinSDK::RemoteConfigValues;

// Every tunable with its built-in default, in declaration order.
const std::vector<std::pair<std::string, json>> BuiltInDefaults = {
    {"levelOrder", RemoteConfigValues::DefaultLevelOrder},
    {"repeatingLevels", RemoteConfigValues::DefaultRepeatingLevels},
    {"playerMoveSpeed", 6.0},
    {"positiveGateMultiplier", 1.0},
    {"negativeGateMultiplier", 1.0},
    {"moneyThrow", true},
    {"isMoneyThrowSpeed", true},
    {"interCooldown", 0},
    {"bannerStartLevel", 3},
    {"interStartLevel", 3},
    {"arcadeAdDuration", 30.0},
    {"arcadeInterInterval", 60},
    {"arcadeStartLevel", 4},
    {"arcadeRepeatPerLevel", 3},
    {"arcadeTutorialAdStartIndex", 16},
    {"isRainbowRW", false},
    {"isDiamondRW", true},
    {"fireSpeedMultiplier", 1.0},
    {"isRestorationEnabled", true},
    {"restorationRepeatLevel", 3},
    {"bgMusicIndex", 0},
    {"hoursBetweenFreeChestResets", 4},
    {"hoursBetweenFreeGoldResets", 4},
    {"adBreakTime", 2},
    {"autoplayArcadeSeconds", 60.0},
};

// The tunables as the registry enumerates them.
std::vector<std::pair<std::string, json>> CurrentValues() {
    // Walks the reflected fields instead of naming them, so a tunable that is added, removed or
    // reordered makes the comparison with `BuiltInDefaults` fail until that table is updated too.
    std::vector<std::pair<std::string, json>> values;
    for (const Engine::FieldInfo& f : Engine::TypeRegistry::Instance().Of<RemoteConfigValues>()->fields)
        if (f.flags & Engine::FieldStatic) values.emplace_back(f.name, f.get(nullptr));
    // Static fields belong to no instance, which is why the getter is given a null object; fields
    // without the static flag are skipped.
    return values;
}

// Counts lines, not occurrences: a line that contains the text twice still adds one.
int CountContaining(const Engine::LogCapture& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.Lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

using TestSupport::TempDir;

// One game World with a scripted remote source, and the finished notifications it saw.
class RemoteGame {
public:
    // Passing a data directory makes the activated values outlive this World; without one the
    // World uses its default store. The store is installed before anything else asks the World for
    // a service.
    explicit RemoteGame(std::string document = "{}", const std::filesystem::path* dataDir = nullptr) {
        if (dataDir) world.Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(*dataDir)));
        auto source = std::make_unique<Engine::ScriptedConfigSource>(std::move(document));
        // Ownership moves to the service on the next line, so the raw pointer is taken first. It
        // is only good while the service keeps this source.
        scripted = source.get();
        service().SetSource(std::move(source));
        // Subscribed here, before `Start()` can run, so that an announcement made early in the
        // start-up is not missed.
        RemoteConfig::OnRemoteConfigFinished.Subscribe([this](bool success) {
            finished.push_back(success);
            // Once false it stays false, so a single notification from another thread is enough to
            // fail the check.
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
            // Copies the tunable inside the handler, which shows whether the values were already
            // in place when the announcement was made.
            speedWhenRaised = RemoteConfigValues::playerMoveSpeed;
        });
        // Becomes true only if the service reports ready while no finished notification has been
        // recorded yet.
        RemoteConfig::OnConfigServiceReady.Subscribe([this] { readyBeforeFinished = finished.empty(); });
    }
    Engine::RemoteConfigService& service() { return world.Get<Engine::RemoteConfigService>(); }
    /// Creates the RemoteConfig component (which starts the remote configuration).
    RemoteConfig* Start() {
        // The component is added after the source is set, because adding it is what begins the
        // start-up.
        config = world.CreateGameObject("RemoteConfig")->AddComponent<RemoteConfig>();
        return config;
    }
    /// Steps until `count` notifications have arrived (or a cap), pausing so workers can answer.
    bool StepUntilFinished(size_t count = 1) {
        // `count` is the total since construction, not the number of new notifications, so a test
        // waiting for a second one passes 2. The cap of 3000 rounds is 50 seconds of game time and
        // at least 3 seconds of real time, after which the result is false.
        for (int i = 0; i < 3000 && finished.size() < count; ++i) {
            world.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return finished.size() >= count;
    }

    Engine::World world;
    Engine::ScriptedConfigSource* scripted = nullptr;
    RemoteConfig* config = nullptr;
    std::vector<bool> finished;
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = true;
    bool readyBeforeFinished = false;
    float speedWhenRaised = 0.0f;
};

// The document offers a speed of 9 so that any use of the source would show. Being offline still
// counts as a successful finish, with the source never read.
TEST(RemoteConfig, OfflineFirstLaunchPlaysWithExactlyTheBuiltInDefaults) {
    RemoteGame game(R"({"playerMoveSpeed":9})");
    game.world.Get<Engine::Reachability>().Force(false);
    game.Start();
    ASSERT_TRUE(game.StepUntilFinished());
    EXPECT_EQ(game.finished, std::vector<bool>{true});
    EXPECT_EQ(CurrentValues(), BuiltInDefaults);
    EXPECT_TRUE(RemoteConfig::isRemoteReady);
    EXPECT_EQ(game.scripted->ReadCount(), 0);
}

// One document covers several conversions: a fraction, text, an integer too large for 32 bits, a
// bool, a number written as text and a key that matches no tunable.
TEST(RemoteConfig, FetchedValuesReachReadersOnALaterFrameOnTheMainThread) {
    RemoteGame game(R"({"playerMoveSpeed":8.5,"levelOrder":"501, 502","interCooldown":5000000000,
                        "isRainbowRW":true,"adBreakTime":"4","unknownKey":1})");
    game.Start();
    game.world.Step(1.0f / 60.0f);
    EXPECT_EQ(CurrentValues(), BuiltInDefaults);  // nothing is copied before activation
    EXPECT_TRUE(game.finished.empty());

    ASSERT_TRUE(game.StepUntilFinished());
    EXPECT_EQ(game.finished, std::vector<bool>{true});
    EXPECT_TRUE(game.onMainThread);
    EXPECT_TRUE(game.readyBeforeFinished);
    EXPECT_EQ(game.speedWhenRaised, 8.5f);  // handlers see the new values
    EXPECT_TRUE(RemoteConfig::isRemoteReady);
    EXPECT_TRUE(RemoteConfig::isConfigServiceReady);
    EXPECT_TRUE(RemoteConfig::isInit);
    EXPECT_EQ(RemoteConfigValues::levelOrder, "501, 502");
    // 5000000000 - 4294967296 = 705032704, the low 32 bits.
    EXPECT_EQ(RemoteConfigValues::interCooldown, 705032704);  // 5000000000 truncated to 32 bits
    EXPECT_TRUE(RemoteConfigValues::isRainbowRW);
    // The document has the text "4", which is converted to the integer tunable.
    EXPECT_EQ(RemoteConfigValues::adBreakTime, 4);
    EXPECT_EQ(RemoteConfigValues::arcadeStartLevel, 4);  // not in the document: default kept

    // The notification is not raised again by later frames.
    for (int i = 0; i < 30; ++i)
        game.world.Step(1.0f / 60.0f);
    EXPECT_EQ(game.finished.size(), 1u);
}

// Text that is not a JSON object changes nothing, while a value of the wrong type costs only its
// own tunable. In the last case the bad bool is skipped and the speed of 7 next to it still
// applies. The start-up finishes with true every time.
TEST(RemoteConfig, BadDocumentsAreLoggedOnceAndLeaveTheDefaults) {
    struct Case {
        const char* document;
        const char* logged;  // text of the single error line
        float speed;         // playerMoveSpeed afterwards
    };
    for (const Case& c :
         {Case{R"({"playerMoveSpeed": 9,)", "not a JSON object", 6.0f},
          Case{R"(["playerMoveSpeed"])", "not a JSON object", 6.0f},
          Case{R"({"playerMoveSpeed":"fast","arcadeStartLevel":7})", "'playerMoveSpeed'", 6.0f},
          Case{R"({"isDiamondRW":"sometimes","playerMoveSpeed":7})", "'isDiamondRW'", 7.0f}}) {
        // Declared outside the inner scope so that it also captures what is logged while the World
        // is torn down; the error has to appear exactly once overall.
        Engine::LogCapture log;
        {
            RemoteGame game(c.document);
            game.Start();
            ASSERT_TRUE(game.StepUntilFinished()) << c.document;
            EXPECT_EQ(game.finished, std::vector<bool>{true}) << c.document;
            EXPECT_EQ(RemoteConfigValues::playerMoveSpeed, c.speed) << c.document;
            EXPECT_TRUE(RemoteConfigValues::isDiamondRW) << c.document;
        }
        EXPECT_EQ(CountContaining(log, c.logged), 1) << c.document;
    }
}

// A document that would leave no playable game is refused whole: the values in force stay (and so the
// kept copy that offline starts use).
TEST(RemoteConfig, DocumentsThatLeaveNoPlayableGameAreRefused) {
    struct Case {
        const char* document;
        const char* why;  // empty: accepted
    };
    // Entries that are blank between commas count as no level, and one known id is enough: "9999,
    // 501" is accepted although 9999 is unknown.
    const Case cases[] = {
        {R"({"levelOrder": "", "playerMoveSpeed": 9})", "levelOrder lists no level"},
        {R"({"repeatingLevels": " , ,"})", "repeatingLevels lists no level"},
        {R"({"levelOrder": "9998, 9999"})", "levelOrder names no known level"},
        {R"({"playerMoveSpeed": 0})", "playerMoveSpeed 0 is not above 0"},
        {R"({"playerMoveSpeed": -3.5})", "playerMoveSpeed -3.5 is not above 0"},
        {R"({"levelOrder": "9999, 501", "playerMoveSpeed": 9})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        RemoteGame game(c.document);
        // Installed before the start-up, since the check made on the fetched document asks it
        // which ids exist.
        RemoteConfig::isKnownLevel = [](int id) { return id == 501 || id == 502; };
        Engine::LogCapture log;
        game.Start();
        ASSERT_TRUE(game.StepUntilFinished());
        // `CheckDocument` returns the reason for a refusal, or empty text when the document is
        // acceptable.
        EXPECT_EQ(RemoteConfig::CheckDocument(json::parse(c.document)), c.why);
        if (*c.why) {
            // Refusal covers the whole document: in the first case the speed of 9 is valid by
            // itself but is not taken either.
            EXPECT_EQ(CurrentValues(), BuiltInDefaults);
            bool logged = false;
            for (const std::string& line : log.Lines())
                logged = logged || line.find(c.why) != std::string::npos;
            EXPECT_TRUE(logged);
        } else {
            EXPECT_EQ(RemoteConfigValues::playerMoveSpeed, 9.0f);
        }
    }
}

// The source holds back its answer and the service gives up after 1 second. The 30 frames come to
// half a second, so nothing may be announced yet; later the start-up finishes with true on the
// defaults.
TEST(RemoteConfig, FetchTimeOutStillActivatesAndFinishes) {
    RemoteGame game(R"({"playerMoveSpeed":9})");
    game.scripted->SetHeld(true);
    game.service().SetFetchTimeout(1.0);
    game.Start();
    for (int i = 0; i < 30; ++i)
        game.world.Step(1.0f / 60.0f);
    EXPECT_TRUE(game.finished.empty());
    EXPECT_FALSE(RemoteConfig::isRemoteReady);  // the fetch is running
    ASSERT_TRUE(game.StepUntilFinished());
    EXPECT_EQ(game.finished, std::vector<bool>{true});
    EXPECT_EQ(RemoteConfigValues::playerMoveSpeed, 6.0f);
    EXPECT_FALSE(RemoteConfig::isTimeOut);  // the service's time-out is not SetTimeOut
}

// `SetTimeOut` announces false straight away, without waiting for a frame. It ends only the
// waiting, not the fetch.
TEST(RemoteConfig, SetTimeOutEndsTheStartUpOnlyWhenNothingEndedIt) {
    RemoteGame game(R"({"playerMoveSpeed":9})");
    game.Start();
    RemoteConfig::SetTimeOut();
    EXPECT_EQ(game.finished, std::vector<bool>{false});
    EXPECT_TRUE(RemoteConfig::isTimeOut);
    EXPECT_TRUE(RemoteConfig::isInit);

    // The fetch still lands and copies its values, but announces nothing more.
    for (int i = 0; i < 200 && !RemoteConfig::isRemoteReady; ++i) {
        game.world.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(RemoteConfig::isRemoteReady);
    EXPECT_EQ(RemoteConfigValues::playerMoveSpeed, 9.0f);
    // The start-up has already ended, so a repeated call adds no second notification.
    RemoteConfig::SetTimeOut();
    EXPECT_EQ(game.finished, std::vector<bool>{false});
}

TEST(RemoteConfig, OfflineStartUsesTheLastActivatedValues) {
    TempDir dir;
    const std::filesystem::path root = dir.Root();
    {
        // This scope must close before the second game starts: it ends the first World, which
        // frees the directory and resets the statics. A 9 seen later can then only have come from
        // disk.
        RemoteGame first(R"({"playerMoveSpeed":9,"levelOrder":"7,8"})", &root);
        first.Start();
        ASSERT_TRUE(first.StepUntilFinished());
        EXPECT_EQ(RemoteConfigValues::playerMoveSpeed, 9.0f);
    }
    // The World's end put every tunable and flag back.
    EXPECT_EQ(CurrentValues(), BuiltInDefaults);
    EXPECT_FALSE(RemoteConfig::isInit);
    EXPECT_TRUE(RemoteConfig::OnRemoteConfigFinished.Empty());

    // Offline with an empty document, so the only possible source of 9 and "7,8" is the copy kept
    // by the first run.
    RemoteGame second("{}", &root);
    second.world.Get<Engine::Reachability>().Force(false);
    second.Start();
    ASSERT_TRUE(second.StepUntilFinished());
    EXPECT_EQ(second.finished, std::vector<bool>{true});
    EXPECT_EQ(RemoteConfigValues::playerMoveSpeed, 9.0f);
    EXPECT_EQ(RemoteConfigValues::levelOrder, "7,8");
}

// The console value takes precedence over the document's 8, but entering it triggers no fetch. The
// 10 frames show the old speed staying in force until the retry.
TEST(RemoteConfig, ConsoleRemoteValueIsUsedAtTheNextFetch) {
    RemoteGame game(R"({"playerMoveSpeed":8})");
    game.Start();
    ASSERT_TRUE(game.StepUntilFinished());
    ASSERT_EQ(game.world.Get<Engine::Console>().ExecuteJson("remote playerMoveSpeed 11")["ok"], true);
    game.world.Get<Engine::Console>().ExecuteJson("remote isRestorationEnabled false");
    for (int i = 0; i < 10; ++i)
        game.world.Step(1.0f / 60.0f);
    EXPECT_EQ(RemoteConfigValues::playerMoveSpeed, 8.0f);

    // A retry after success fetches again and announces the end a second time.
    game.config->LoadForNoConnection();
    // One notification is already recorded, so this waits for a total of two.
    ASSERT_TRUE(game.StepUntilFinished(2));
    EXPECT_EQ(game.finished, (std::vector<bool>{true, true}));
    EXPECT_EQ(RemoteConfigValues::playerMoveSpeed, 11.0f);
    EXPECT_FALSE(RemoteConfigValues::isRestorationEnabled);
}

// A missing dependency ends the start-up with false before the service is ready and logs the
// status once. That end is not final: after the status changes, the same component can be asked to
// load again.
TEST(RemoteConfig, UnavailableDependenciesFinishWithFalseAndKeepTheDefaults) {
    Engine::LogCapture log;
    RemoteGame game(R"({"playerMoveSpeed":9})");
    game.service().SetDependencyStatus(Engine::DependencyStatus::UnavailableMissing);
    game.Start();
    ASSERT_TRUE(game.StepUntilFinished());
    EXPECT_EQ(game.finished, std::vector<bool>{false});
    EXPECT_EQ(CountContaining(log, "UnavailableMissing"), 1);
    EXPECT_FALSE(RemoteConfig::isRemoteReady);
    EXPECT_FALSE(RemoteConfig::isConfigServiceReady);
    EXPECT_EQ(CurrentValues(), BuiltInDefaults);

    // A retry once the service is available runs the whole start-up and announces it.
    game.service().SetDependencyStatus(Engine::DependencyStatus::Available);
    game.config->LoadForNoConnection();
    ASSERT_TRUE(game.StepUntilFinished(2));
    EXPECT_EQ(game.finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(RemoteConfigValues::playerMoveSpeed, 9.0f);
}

}  // namespace
