/*
 * Creates the flow's components in the main scene, links them to each other and gives the console
 * its commands for inspecting and driving the game. The commands hold no pointer to the flow
 * objects: they go through GameManager::Instance at each call, so they answer with a failure when
 * the manager or its controller is absent. Commands that change the level use the same
 * GameplayController methods as play does, while the state command reads the preference store and
 * the world clock directly. Each handler checks its arguments before it touches anything.
 */
#include "game/MainSceneFlow.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/store/StoreService.h"
#include "game/EventLog.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"
#include "game/SaveManager.h"

namespace Game {
namespace {

using Engine::CommandResult;
using Engine::Console;
using nlohmann::json;

// A whole number as an integer, anything else as it is (so gold 0 reads 0, not 0.0).
json Number(double value) {
    // Finiteness is tested first because casting an infinity or NaN to an integer is undefined.
    // The bound lies just under 2^53, up to which a double holds each whole number exactly. So
    // 250.0 is written as 250, while 2.5 stays a double.
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 9.0e15)
        return static_cast<int64_t>(value);
    return value;
}

// Null both without a game manager and with a manager that has no controller, so callers need a
// single test.
GameplayController* Controller() {
    return GameManager::Instance ? GameManager::Instance->gameplayController.Get() : nullptr;
}

CommandResult NoController() {
    return CommandResult::Fail("no gameplay controller in the scene");
}

}  // namespace

FlowObjects BuildFlowObjects(Engine::World& world, const FlowSceneOptions& options) {
    FlowObjects flow;
    flow.settings = options.settings ? options.settings : std::make_shared<const GameSettings>();
    Engine::Scene* main = world.MainScene();

    flow.saveManager = world.CreateGameObject("SaveManager", main)->AddComponent<Save::SaveManager>();

    Engine::GameObject* remote = world.CreateGameObject("RemoteConfig", main);
    auto* values = remote->AddComponent<TavlinSDK::RemoteConfigValues>();
    auto* config = remote->AddComponent<TavlinSDK::RemoteConfig>();
    config->remoteConfigValues = values;

    flow.gameplayController =
        world.CreateGameObject("GameplayController", main)->AddComponent<GameplayController>();

    flow.gameManager = world.CreateGameObject("GameManager", main)->AddComponent<GameManager>();
    // The manager's links are filled in after AddComponent has returned, so code that runs during
    // its creation cannot rely on them yet. The fade list is copied, which leaves the caller's
    // options untouched.
    flow.gameManager->gameplayController = flow.gameplayController;
    flow.gameManager->gameSettings = flow.settings;
    *flow.gameManager->fadeTransitionList = options.fadeTransitions;

    world.RegisterScene(GameManager::ArcadeSceneName, [](Engine::World&, Engine::Scene&) { return true; });
    world.RegisterScene(GameManager::SkinSelectionSceneName,
                        [](Engine::World&, Engine::Scene&) { return true; });
    RegisterFlowCommands(world);
    return flow;
}

void RegisterFlowCommands(Engine::World& world) {
    Console& console = world.Get<Console>();

    console.Register(
        "state", "state: the game state, level counter, built level, gold and clock",
        [&world](const Console::Args& a) {
            if (!a.empty()) return CommandResult::Fail("usage: state");
            Engine::PreferenceStore& prefs = world.Get<Engine::StoreService>().Prefs();
            // Stays null when there is no controller or no built runner level, so the reply has
            // the levelId key in either case.
            json levelId = nullptr;
            if (GameplayController* c = Controller())
                if (std::optional<int> id = c->ActiveLevelId()) levelId = *id;
            const GameState state =
                GameManager::Instance ? GameManager::Instance->CurrentGameState() : GameState::None;
            // The counter is read straight from the store with a default. LevelSaveData::GetLevel
            // would write the missing key, and asking for the state should not change the save.
            return CommandResult::Ok(
                {{"state", std::string(ToString(state))},
                 {"level", prefs.GetInt(Save::LevelSaveData::Key, PlayerPrefKeys::Defaults::Level)},
                 {"levelId", levelId},
                 {"gold", Number(prefs.GetDouble(PlayerPrefKeys::Keys::GoldCurrency, 0.0))},
                 {"time", world.time.time},
                 {"realTime", world.time.unscaledTime},
                 {"timeScale", Number(world.time.timeScale)}});
        });

    console.Register(
        "events", "events: the bus events raised since the previous call, oldest first",
        [&world](const Console::Args& a) {
            if (!a.empty()) return CommandResult::Fail("usage: events");
            // Taking the events uses them up. A call with wrong arguments has already returned
            // above, so it leaves them for the next correct call.
            return CommandResult::Ok({{"events", EventLog::ToJson(world.Get<EventLog>().TakeNew())}});
        });

    console.Register("debug start",
                     "debug start: what the menu's tap area does (connection check, then the level)",
                     [](const Console::Args& a) {
                         if (!a.empty()) return CommandResult::Fail("usage: debug start");
                         if (!GameManager::Instance)
                             return CommandResult::Fail("no game manager in the scene");
                         // The reply says only that the request was made; whether a level began
                         // shows in the state and events commands.
                         GameManager::Instance->CheckConnectionAndStartGameplay();
                         return CommandResult::Ok();
                     });
    console.Register("debug next", "debug next: win the current level at once", [](const Console::Args& a) {
        if (!a.empty()) return CommandResult::Fail("usage: debug next");
        GameplayController* c = Controller();
        if (!c) return NoController();
        // Takes the normal winning path with no delay, so the win is also reported to analytics
        // and attribution and the counter advances, unlike SkipLevel.
        c->FinishGameplay(true, 0.0f);
        return CommandResult::Ok();
    });
    console.Register("debug restart", "debug restart: lose the current level at once",
                     [](const Console::Args& a) {
                         if (!a.empty()) return CommandResult::Fail("usage: debug restart");
                         GameplayController* c = Controller();
                         if (!c) return NoController();
                         // A failed finish does not advance the level, so the counter stays where
                         // it is.
                         c->FinishGameplay(false, 0.0f);
                         return CommandResult::Ok();
                     });
    console.Register("debug prev", "debug prev: step the level counter back", [](const Console::Args& a) {
        if (!a.empty()) return CommandResult::Fail("usage: debug prev");
        GameplayController* c = Controller();
        if (!c) return NoController();
        c->PrevLevel();
        return CommandResult::Ok();
    });
    console.Register(
        "debug goto", "debug goto N: jump to level counter N (1 or more)", [](const Console::Args& a) {
            int level = 0;
            if (a.size() != 1) return CommandResult::Fail("usage: debug goto N");
            const std::string& text = a[0];
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
            // The pointer test requires the number to fill the whole argument: "3x" parses as 3
            // but stops at the x and is refused. Numbers beyond the int range fail through ec.
            if (ec != std::errc{} || ptr != text.data() + text.size() || level < 1)
                return CommandResult::Fail("debug goto: '" + text +
                                           "' is not a level counter (a whole number of 1 or more)");
            GameplayController* c = Controller();
            if (!c) return NoController();
            // GotoLevel finishes a won level, which adds one to the value it stores. For "debug
            // goto 5" it stores 4 and the win advances it to 5; for 1 it stores 0 and arrives at
            // 1.
            c->GotoLevel(level - 1);
            return CommandResult::Ok();
        });
    console.Register("debug clear", "debug clear: delete every preference key", [](const Console::Args& a) {
        if (!a.empty()) return CommandResult::Fail("usage: debug clear");
        // Works on the store alone and so needs no controller. The next LevelSaveData::GetLevel
        // finds no key and stores the default counter again.
        PlayerPrefKeys::ResetGameData();
        return CommandResult::Ok();
    });
}

}  // namespace Game
