// A visit of the arcade: entering it after an arcade level, the HUD's leave button, and the arcade's
// interstitial timer across visits.

#include <gtest/gtest.h>

#include "tests/support/ArcadeFixture.h"

#include <memory>

#include "ads/AdBreakPanelController.h"
#include "ads/AdObjects.h"
#include "ads/TavlinSDKManager.h"
#include "arcade/ArcadeGameManager.h"
#include "arcade/ArcadeGameplayPanel.h"
#include "arcade/ArcadeSceneController.h"
#include "arcade/ArcadeSceneObjects.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/TutorialEventManager.h"
#include "arcade/tutorial/PlayerPathDrawer.h"
#include "arcade/tutorial/Tutorial.h"
#include "arcade/tutorial/TutorialManager.h"
#include "arcade/tutorial/TutorialPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/AdNetwork.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfigValues.h"
#include "ui/MainSceneUi.h"
#include "ui/UIManager.h"

namespace {

using ArcadeIdle::Scripts::ArcadeSceneController;
using Game::GameState;
using Values = TavlinSDK::RemoteConfigValues;

class ArcadeFrameTest : public TestSupport::ArcadeFixture {
protected:
    void SetUp() override {
        BuildToMenu(10.0);  // the ad network starts and loads its interstitial
    }

    float Now() const { return Engine::Time::TimeSinceStart(); }
    ArcadeSceneController* Arcade() {
        return dynamic_cast<ArcadeSceneController*>(Manager().arcadeSceneController.Get());
    }

    void Tap(Engine::UI::Button& button) {
        Engine::UI::Canvas::ForceUpdateCanvases(*world);
        const Engine::UI::Rect box = Engine::UI::RectTransformUtility::ScreenRectOf(
            *Engine::UI::RectTransform::Of(*button.gameObject));
        world->Get<Engine::UI::EventSystem>().Tap(box.Center());
    }

    Engine::UI::Button& LeaveButton() { return *frame.arcadeGameplayPanel->nextLevel.Get(); }
};

// Winning an arcade level loads the factory, starts the visit and shows the HUD; the leave button
// appears 3 s later and takes the player to the menu, with the factory and its camera deactivated.
TEST_F(ArcadeFrameTest, ArcadeLevelOpensTheFactoryAndTheLeaveButtonReturnsToTheMenu) {
    EnterArcade();
    ArcadeSceneController* arcade = Arcade();
    ASSERT_NE(arcade, nullptr);
    EXPECT_TRUE(arcade->IsActive());
    EXPECT_TRUE(arcade->gameObject->ActiveInHierarchy());
    EXPECT_NE(arcade->gameObject->GetScene(), world->MainScene());
    Engine::Camera* drawn = Engine::Camera::Main(*world);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->gameObject->Name(), "ArcadeCamera");
    EXPECT_TRUE(frame.arcadeGameplayPanel->IsShown());
    EXPECT_EQ(ui.uiManager->PanelOf(GameState::ArcadeIdle), frame.arcadeGameplayPanel);

    EXPECT_FALSE(LeaveButton().gameObject->ActiveInHierarchy());
    Advance(3.1);
    ASSERT_TRUE(LeaveButton().gameObject->ActiveInHierarchy());
    Tap(LeaveButton());
    Advance(0.1);
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_FALSE(arcade->IsActive());
    EXPECT_FALSE(arcade->gameObject->ActiveInHierarchy());
    EXPECT_EQ(Engine::Camera::Main(*world), nullptr);  // this world has no runner camera
    EXPECT_FALSE(frame.arcadeGameplayPanel->IsShown());

    // The next arcade level reactivates the same scene rather than loading it again.
    WinLevelAt(Values::arcadeStartLevel + Values::arcadeRepeatPerLevel);
    Advance(1.6);  // reactivating: 0.5 s, then the controller starts 1 s later
    EXPECT_EQ(State(), GameState::ArcadeIdle);
    EXPECT_EQ(Arcade(), arcade);
    EXPECT_TRUE(arcade->IsActive());
}

// A new player's first visit: the tutorial's card shows step 0 with its count, the guide line runs from
// the player along the floor, and the skins button stays hidden until the tutorial reaches step 20.
TEST_F(ArcadeFrameTest, TheFirstVisitShowsTheTutorialCardAndTheSkinsButtonWaitsForStep20) {
    using ArcadeIdle::Scripts::Managers::TutorialEventManager;
    using ArcadeIdle::Scripts::Managers::TutorialManager;
    EnterArcade();
    Advance(1.5);
    auto* card =
        frame.arcadeGameplayPanel->gameObject->GetComponentInChildren<ArcadeIdle::Scripts::UI::TutorialPanel>(
            true);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->IsShown());
    EXPECT_EQ(card->ShownId(), 0);
    EXPECT_EQ(card->infoText->text, "Pick up metal sheets");
    EXPECT_EQ(card->percentText->text, "0/4");
    EXPECT_EQ(card->rewardText->text, "$10");
    auto* player = ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler;
    ASSERT_NE(player, nullptr);
    auto* line = player->GetComponent<ArcadeIdle::Scripts::PlayerPathDrawer>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isEnabled);
    EXPECT_GE(line->Corners().size(), 2u);

    // Finishing step 18 leaves it hidden; finishing step 19 (the tutorial counts it after the HUD heard
    // of it) shows it.
    Engine::GameObject* skins = frame.arcadeGameplayPanel->skinSelectionButton->gameObject;
    EXPECT_FALSE(skins->ActiveSelf());
    for (int id : {18, 19}) {
        TutorialManager::unlockIndex = id;
        TutorialEventManager::OnTutorialFinished(id);
        TutorialManager::unlockIndex = id + 1;
        Advance(kFrame);
        EXPECT_EQ(skins->ActiveSelf(), id == 19) << id;
    }
}

// The open-the-upgrades step highlights the HUD's upgrade button; pressing it finishes the step and
// ends the highlight.
TEST_F(ArcadeFrameTest, TheUpgradeStepHighlightsTheUpgradeButtonUntilItIsPressed) {
    using ArcadeIdle::Scripts::Managers::TutorialManager;
    EnterArcade();
    ArcadeIdle::Scripts::ArcadeGameplayPanel& hud = *frame.arcadeGameplayPanel;
    EXPECT_FALSE(hud.IsUpgradeButtonHighlighted());
    ArcadeIdle::Scripts::OpenUpgradePanelTutorial::OpenUpgradePanelTutorialStarted.Raise();
    EXPECT_TRUE(hud.IsUpgradeButtonHighlighted());
    int clicks = 0;
    ArcadeIdle::Scripts::Managers::TutorialEventManager::UpgradeButtonClicked.Subscribe([&] { ++clicks; });
    Game::EventManager::OnArcadeUpgradePanelUnlocked();
    Advance(kFrame);
    Tap(*hud.arcadeUpgradeButton.Get());
    Advance(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(hud.IsUpgradeButtonHighlighted());
}

// The interstitial timer: one forced interstitial per interval while the tutorial is far enough, one
// on leaving once arcadeAdDuration has passed (which clears the timer), none on leaving earlier.
TEST_F(ArcadeFrameTest, InterstitialTimerPacesAdsDuringAndAfterVisits) {
    Values::interCooldown = 0;
    Game::PlayerPrefKeys::Store().SetInt(Game::PlayerPrefKeys::Keys::ArcadeTutorialIndex,
                                         Values::arcadeTutorialAdStartIndex - 1);
    EnterArcade();
    ArcadeSceneController& arcade = *Arcade();
    const float started = arcade.ArcadeInterTime();
    EXPECT_GT(started, 0.0f);

    // Before the tutorial reaches the start index no interstitial comes, however long the visit.
    Advance(Values::arcadeInterInterval + 1.0);
    EXPECT_FALSE(ads.adBreakPanel->IsShown());
    EXPECT_EQ(arcade.ArcadeInterTime(), started);

    // The rule reads the tutorial's progress in memory, not the stored index.
    Game::PlayerPrefKeys::Store().SetInt(Game::PlayerPrefKeys::Keys::ArcadeTutorialIndex, 99);
    Advance(kFrame * 2);
    EXPECT_FALSE(ads.adBreakPanel->IsShown());
    ArcadeIdle::Scripts::Managers::TutorialManager::unlockIndex = Values::arcadeTutorialAdStartIndex;
    Advance(kFrame * 2);
    EXPECT_TRUE(ads.adBreakPanel->IsShown());
    const float restarted = arcade.ArcadeInterTime();
    EXPECT_GT(restarted, started);
    Advance(10.0);  // the ad break and the ad run out; the network loads the next one

    // Leaving 30 s or more after the restart forces an interstitial and clears the timer.
    Advance(Values::arcadeAdDuration - (Now() - restarted) + 0.5);
    ASSERT_LT(Now() - restarted, static_cast<float>(Values::arcadeInterInterval));
    Manager().UnloadArcadeIdle();
    EXPECT_TRUE(ads.adBreakPanel->IsShown());
    EXPECT_EQ(arcade.ArcadeInterTime(), 0.0f);
    Advance(10.0);

    // The next visit restarts the timer; leaving it early asks for nothing and keeps the timer.
    WinLevelAt(Values::arcadeStartLevel + Values::arcadeRepeatPerLevel);
    Advance(1.6);  // reactivating: 0.5 s, then the controller starts 1 s later
    ASSERT_EQ(State(), GameState::ArcadeIdle);
    const float next = arcade.ArcadeInterTime();
    EXPECT_GT(next, restarted);
    Advance(5.0);
    ads.adBreakPanel->HidePanel(false);
    Manager().UnloadArcadeIdle();
    EXPECT_FALSE(ads.adBreakPanel->IsShown());
    EXPECT_EQ(arcade.ArcadeInterTime(), next);
}

}  // namespace
