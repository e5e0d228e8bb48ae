/*
 * Connects the run's panel to the game's events: the mask value arrives through MaskPointChanged,
 * and the start and end of a run switch its display on and off. A click on an offer goes through
 * RequestFireReward, and the payout raises a shared event; the panel hides the button on hearing
 * that event, not in the payout itself. Awake makes the subscriptions, so the button references
 * must be set before it runs.
 */
#include "ui/menus/GameplayPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/LevelSaveData.h"
#include "ui/menus/FireOffer.h"

MM_REFLECT(UI::Panels::GameplayPanel, "GameplayPanel") {
    using T = UI::Panels::GameplayPanel;
    type.Base<UI::UIPanel>()
        .Field("maskValueText", &T::maskValueText)
        .Field("valueParent", &T::valueParent)
        .Field("doubleFire", &T::doubleFire)
        .Field("goldenFire", &T::goldenFire);
}

namespace UI::Panels {

void GameplayPanel::Awake() {
    Game::EventManager::MaskPointChanged.Subscribe(this, &GameplayPanel::UpdateMaskPoint);
    Game::EventManager::GameplayStarted.Subscribe(this, &GameplayPanel::ActivatePoint);
    Game::EventManager::RoadFinished.Subscribe(this, &GameplayPanel::DeActivatePoint);
    if (Engine::UI::Button* b = doubleFire.Get()) b->onClick.Subscribe(this, &GameplayPanel::GetDoubleFire);
    if (Engine::UI::Button* b = goldenFire.Get()) b->onClick.Subscribe(this, &GameplayPanel::GetGoldenFire);
    Game::EventManager::GoldenFireRewardGiven.Subscribe(this, &GameplayPanel::OnGoldenFireGiven);
    Game::EventManager::DoubleFireRewardGiven.Subscribe(this, &GameplayPanel::OnDoubleFireGiven);
}

void GameplayPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    const int level = Save::LevelSaveData::GetLevel();
    if (Engine::UI::Button* b = doubleFire.Get())
        b->gameObject->SetActive(level > DoubleFireAfterLevel && !_doubleFireGiven);
    if (Engine::UI::Button* b = goldenFire.Get())
        b->gameObject->SetActive(level > GoldenFireAfterLevel && !_goldenFireGiven);
    // Cleared only after both buttons have read them: an offer given since the last showing stays
    // hidden for this one, and the showing after it goes by the level alone.
    _doubleFireGiven = false;
    _goldenFireGiven = false;
}

void GameplayPanel::UpdateMaskPoint(float maskValue) {
    Engine::UI::Text* text = maskValueText.Get();
    if (!text) return;
    if (formatValue) {
        text->text = formatValue(maskValue);
        return;
    }
    if (!_formatReported) {
        _formatReported = true;
        Engine::Log::Error("GameplayPanel: no money format set (formatValue); writing whole numbers");
    }
    // lround has no defined result for NaN or infinity, so those are written as "$0"; 12.5 becomes
    // "$13".
    text->text = "$" + std::to_string(std::isfinite(maskValue) ? std::lround(maskValue) : 0L);
}

void GameplayPanel::ActivatePoint() {
    if (Engine::GameObject* parent = valueParent.Get()) parent->SetActive(true);
}

void GameplayPanel::DeActivatePoint() {
    if (Engine::GameObject* parent = valueParent.Get()) parent->SetActive(false);
}

void GameplayPanel::GetDoubleFire() {
    // The lambda can hold `this` because RequestFireReward runs it only while the panel passed as
    // owner still resolves.
    RequestFireReward(this, "DoubleFire", [this] { GetDoubleFireReward(); });
}

void GameplayPanel::GetGoldenFire() {
    RequestFireReward(this, "GoldenFire", [this] { GetGoldenFireReward(); });
}

void GameplayPanel::GetDoubleFireReward() {
    Game::EventManager::OnDoubleFireRewardGiven();
    SendDesignEvent("Rewarded:DoubleFireGameplay");
}

void GameplayPanel::GetGoldenFireReward() {
    Game::EventManager::OnGoldenFireRewardGiven();
    SendDesignEvent("Rewarded:GoldenFireGameplay");
}

// Also runs for a payout from the main menu, which raises the same event.
void GameplayPanel::OnDoubleFireGiven() {
    if (Engine::UI::Button* b = doubleFire.Get()) b->gameObject->SetActive(false);
    _doubleFireGiven = true;
}

void GameplayPanel::OnGoldenFireGiven() {
    if (Engine::UI::Button* b = goldenFire.Get()) b->gameObject->SetActive(false);
    _goldenFireGiven = true;
}

}  // namespace UI::Panels
