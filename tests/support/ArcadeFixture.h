#pragma once
// The set-up shared by the arcade tests: a headless main scene with the game flow, the test ads, the UI
// shell and the arcade frame, opened to the menu, and the steps that take it into the arcade.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ads/AdObjects.h"
#include "arcade/ArcadeSceneObjects.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/MainSceneFlow.h"
#include "game/RemoteConfigValues.h"
#include "tests/support/LevelOrderController.h"
#include "tests/support/TestAds.h"
#include "ui/MainSceneUi.h"

namespace TestSupport {

class ArcadeFixture : public ::testing::Test {
protected:
    /// Builds the scene and opens the menu, then lets `settle` seconds pass; content comes from
    /// `assetRoot` when one is given.
    void BuildToMenu(double settle, const std::filesystem::path& assetRoot = {}) {
        world = std::make_unique<Engine::World>();
        if (!assetRoot.empty()) world->Get<Engine::Assets>().SetRoot(assetRoot);
        Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
        UseTestAdNetwork(*world);
        flow = TestSupport::BuildTestFlow(*world);
        ads = TavlinSDK::BuildAdObjects(*world, {.data = TestAdData()});
        ui = UI::BuildUiObjects(*world);
        frame = ArcadeIdle::BuildArcadeFrame(*world, ui.uiManager, ui.arcadeGameplayPanel);
        world->Step(kFrame);
        Manager().ShowLoading();
        Manager().OpenMenu();
        Advance(settle);
    }

    /// Advances `seconds` of real time in 1/60 s frames.
    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    Game::GameManager& Manager() { return *flow.gameManager; }
    Game::GameState State() { return Manager().CurrentGameState(); }

    /// Wins the level at counter `level` and returns to the menu, as the success panel does.
    void WinLevelAt(int level) {
        Save::LevelSaveData::SetLevel(level);
        Manager().StartGameplay();
        flow.gameplayController->FinishGameplay(true, 0.0f);
        Advance(0.1);
        ASSERT_EQ(State(), Game::GameState::FinishSuccess);
        Manager().ReturnMenu();
    }

    /// Wins the first arcade level and waits until the arcade runs.
    void EnterArcade() {
        WinLevelAt(TavlinSDK::RemoteConfigValues::arcadeStartLevel);
        ASSERT_EQ(State(), Game::GameState::ArcadeLoad);
        Advance(1.5);
        ASSERT_EQ(State(), Game::GameState::ArcadeIdle);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<Engine::World> world;
    Game::FlowObjects flow;
    TavlinSDK::AdObjects ads;
    UI::UiObjects ui;
    ArcadeIdle::ArcadeFrameObjects frame;
};

}  // namespace TestSupport
