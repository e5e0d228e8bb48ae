#pragma once
// A headless World with the game-flow objects and the UI shell of the main scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/MainSceneFlow.h"
#include "tests/support/LevelOrderController.h"
#include "ui/MainSceneUi.h"
#include "ui/UIManager.h"

namespace UiTest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    void Build(const Game::FlowSceneOptions& flowOptions = {}, const UI::UiSceneOptions& uiOptions = {}) {
        world.reset();  // the previous World resets the statics before the new one is built
        world = std::make_unique<Engine::World>();
        Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
        flow = TestSupport::BuildTestFlow(*world, flowOptions);
        ui = UI::BuildUiObjects(*world, uiOptions);
        world->Step(kFrame);  // first frame: the game enters Intro
    }

    /// Advances `seconds` of real time in 1/60 s frames.
    void Advance(double seconds) { world->Advance(seconds, kFrame); }

    Game::GameManager& Manager() { return *flow.gameManager; }
    Game::GameState State() { return flow.gameManager->CurrentGameState(); }
    UI::UIManager& Panels() { return *ui.uiManager; }

    /// Names of the shown panels among the manager's panels and the two currency panels.
    std::vector<std::string> ShownPanels() {
        std::vector<std::string> names;
        std::vector<UI::UIPanel*> all;
        for (const auto& p : Panels().AllPanels())
            all.push_back(p.Get());
        all.push_back(ui.currencyPanel);
        all.push_back(ui.arcadeCurrencyPanel);
        for (UI::UIPanel* p : all)
            if (p && p->IsShown() && p->gameObject->ActiveInHierarchy())
                names.push_back(p->gameObject->Name());
        return names;
    }

    /// Taps the centre of `button` through the event system, as a finger would.
    void Tap(Engine::UI::Button& button) {
        Engine::UI::Canvas::ForceUpdateCanvases(*world);
        const Engine::UI::Rect box = Engine::UI::RectTransformUtility::ScreenRectOf(
            *Engine::UI::RectTransform::Of(*button.gameObject));
        world->Get<Engine::UI::EventSystem>().Tap(box.Center());
    }

    /// Names of the clips started on the silent backend since the last call.
    std::vector<std::string> TakePlayedClips() {
        Engine::SilentBackend* silent = world->Get<Engine::AudioSystem>().Silent();
        std::vector<std::string> names;
        for (const auto& record : silent->History())
            names.push_back(record.clip);
        silent->ClearHistory();
        return names;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<Engine::World> world;
    Game::FlowObjects flow;
    UI::UiObjects ui;
};

}  // namespace UiTest
