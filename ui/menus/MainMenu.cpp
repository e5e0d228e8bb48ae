/*
 * Decides what the main menu shows at the current level and passes its button presses on. Start
 * subscribes the offer buttons and the reward events once; OnShowPanel then works out the visible
 * parts again at each showing. A press goes through RequestFireReward to the reward event, and the
 * menu hides the button by listening to that event, so an offer paid on the gameplay panel hides
 * it here too.
 */
#include "ui/menus/MainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/LevelSaveData.h"
#include "game/RemoteConfigValues.h"
#include "ui/menus/FireOffer.h"

MM_REFLECT(UI::MainMenu, "MainMenu") {
    using T = UI::MainMenu;
    type.Base<UI::UIPanel>()
        .Field("arcadeButton", &T::arcadeButton, Engine::FieldRequired)
        .Field("runnerUpgradeController", &T::runnerUpgradeController, Engine::FieldRequired)
        .Field("bossUI", &T::bossUI)
        .Field("doubleFire", &T::doubleFire)
        .Field("goldenFire", &T::goldenFire);
}

namespace UI {

namespace {

// An empty reference is skipped, so a menu wired without one of its optional parts still works.
void SetShown(Engine::Component* component, bool shown) {
    if (component) component->gameObject->SetActive(shown);
}

}  // namespace

void MainMenu::Start() {
    if (Engine::UI::Button* b = doubleFire.Get()) b->onClick.Subscribe(this, &MainMenu::GetDoubleFire);
    if (Engine::UI::Button* b = goldenFire.Get()) b->onClick.Subscribe(this, &MainMenu::GetGoldenFire);
    if (Save::LevelSaveData::GetLevel() <= 1) SetShown(runnerUpgradeController.Get(), false);
    Game::EventManager::GoldenFireRewardGiven.Subscribe(this, &MainMenu::HideGoldenFire);
    Game::EventManager::DoubleFireRewardGiven.Subscribe(this, &MainMenu::HideDoubleFire);
}

void MainMenu::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (Game::GameManager::Instance)
        if (LevelProgressStripBase* strip = bossUI.Get()) strip->UpdateState();
    const int level = Save::LevelSaveData::GetLevel();
    SetShown(runnerUpgradeController.Get(), level > 1);
    // The comparison is strict: with arcadeStartLevel 5 the button first shows at level 6.
    SetShown(arcadeButton.Get(), TavlinSDK::RemoteConfigValues::arcadeStartLevel < level);
    SetShown(doubleFire.Get(), level > DoubleFireAfterLevel);
    SetShown(goldenFire.Get(), level > GoldenFireAfterLevel);
}

void MainMenu::Update() {
    _time += Engine::Time::DeltaTime();
    // The count restarts from zero and drops the rest of the frame: frames of 0.3 s give a tick
    // every 1.2 s.
    if (_time > 1.0f) {
        _time = 0.0f;
        onMainMenuUpdatePerSecond.Raise();
    }
}

void MainMenu::GetDoubleFire() {
    RequestFireReward(this, "DoubleFire", [this] { GetDoubleFireReward(); });
}

void MainMenu::GetGoldenFire() {
    RequestFireReward(this, "GoldenFire", [this] { GetGoldenFireReward(); });
}

void MainMenu::GetDoubleFireReward() {
    Game::EventManager::OnDoubleFireRewardGiven();
    SendDesignEvent("Rewarded:DoubleFire");
}

void MainMenu::GetGoldenFireReward() {
    Game::EventManager::OnGoldenFireRewardGiven();
    SendDesignEvent("Rewarded:GoldenFire");
}

void MainMenu::ArcadeButtonEvent() {
    SendDesignEvent("ArcadeOpenedWithButton");
}

void MainMenu::OpenArcade() {
    Game::GameManager* manager = Game::GameManager::Instance;
    // Checked before the event is logged, so a press outside the Menu state leaves no trace in the
    // analytics.
    if (!manager || manager->CurrentGameState() != Game::GameState::Menu) return;
    ArcadeButtonEvent();
    manager->LoadArcadeIdle();
}

void MainMenu::HideDoubleFire() {
    SetShown(doubleFire.Get(), false);
}

void MainMenu::HideGoldenFire() {
    SetShown(goldenFire.Get(), false);
}

}  // namespace UI
