/*
 * Drives one progress bar from two sources: a routine for the launch and a tween for the arcade
 * loading. OnShowPanel starts the routine, which ends by opening the menu, and OnHidePanel stops
 * it. The arcade path starts from game events instead and goes round OnShowPanel, so the routine
 * does not start; its tweens end in OnHidePanel. Both paths write through SetProgress, which keeps
 * bar and percentage together.
 */
#include "ui/panels/LoadingPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/FrameBuilder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"

MM_REFLECT(UI::Panels::LoadingPanel, "LoadingPanel") {
    using T = UI::Panels::LoadingPanel;
    type.Base<UI::UIPanel>()
        .Field("slider", &T::slider)
        .Field("loadingText", &T::loadingText)
        .Field("loadingInfo", &T::loadingInfo)
        .Field("loadingInfos", &T::loadingInfos)
        .Field("startWaitTime", &T::startWaitTime);
}

namespace UI::Panels {

// Subscribed for the object's whole life, not per show, because ArcadeLoad has to reach the panel
// while it is hidden.
void LoadingPanel::Awake() {
    Game::EventManager::GameStateChanged.Subscribe(this, &LoadingPanel::OnGameStateChanged);
    Game::EventManager::ArcadeLoaded.Subscribe(this, &LoadingPanel::OnArcadeLoaded);
}

void LoadingPanel::OnDestroy() {
    Game::EventManager::GameStateChanged.Unsubscribe(this, &LoadingPanel::OnGameStateChanged);
    Game::EventManager::ArcadeLoaded.Unsubscribe(this, &LoadingPanel::OnArcadeLoaded);
    _customLoadTween.Kill();
}

float LoadingPanel::Progress() const {
    const Engine::UI::Slider* bar = slider.Get();
    return bar ? bar->Value() : 0.0f;
}

void LoadingPanel::SetProgress(float value) {
    if (Engine::UI::Slider* bar = slider.Get()) bar->SetValue(value);
    // The cast cuts off the fraction: 0.426 reads "42%", and "100%" appears once the value reaches
    // 1.
    if (Engine::UI::Text* text = loadingText.Get())
        text->text = std::to_string(static_cast<int>(value * 100.0f)) + "%";
}

void LoadingPanel::ShowRandomTip() {
    if (loadingInfos.empty()) {
        if (!_warnedNoTips)
            Engine::Log::Error("LoadingPanel '", gameObject->Path(),
                               "': loadingInfos is empty; no tip is shown");
        _warnedNoTips = true;
        return;
    }
    // The upper bound must be exclusive: with 3 tips, 0 to 2 are valid.
    const int index = GetWorld().random.Range(0, static_cast<int>(loadingInfos.size()));
    if (Engine::UI::Text* info = loadingInfo.Get()) info->text = loadingInfos[static_cast<size_t>(index)];
}

void LoadingPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    _launchRoutine.Stop();
    _launchRoutine = Engine::StartRoutine(this, LaunchProgress());
    gameObject->SetActive(true);
}

void LoadingPanel::OnHidePanel(bool faded) {
    _launchRoutine.Stop();
    UIPanel::OnHidePanel(faded);
    gameObject->SetActive(false);
}

Engine::Routine LoadingPanel::LaunchProgress() {
    // The screens after loading draw with shaders and text pictures prepared while the bar fills.
    GetWorld().Get<Engine::FrameBuilder>().RequestWarmUp();
    // Zero or a negative time skips both loops, and with them the divisions by total; the pause in
    // the middle still runs.
    const float total = startWaitTime > 0.0f ? startWaitTime : 0.0f;
    ShowRandomTip();
    float elapsed = 0.0f;
    while (elapsed < total) {
        elapsed += Engine::Time::DeltaTime();
        SetProgress(elapsed * 0.5f / total);
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{HalfwayPauseSeconds};
    ShowRandomTip();
    elapsed = 0.0f;
    while (elapsed < total) {
        elapsed += Engine::Time::DeltaTime();
        // With total 10, elapsed 5 gives 0.75. The last frame can overshoot, say 10.1 giving
        // 1.005, and the clamp holds that at 1.
        SetProgress(std::clamp(elapsed * 0.5f / total + 0.5f, 0.0f, 1.0f));
        co_await Engine::NextFrame{};
    }
    if (Game::GameManager* manager = Game::GameManager::Instance) manager->OpenMenu();
}

void LoadingPanel::OnGameStateChanged(Game::GameState, Game::GameState newGameState) {
    if (newGameState != Game::GameState::ArcadeLoad) return;
    GetWorld().Get<Engine::FrameBuilder>().RequestWarmUp();
    // Calls the base version, since this class's own OnShowPanel would start LaunchProgress, which
    // ends in OpenMenu.
    UIPanel::OnShowPanel();
    gameObject->SetActive(true);
    // The tween reads its start from the bar, which may still be full from an earlier loading.
    SetProgress(0.0f);
    _customLoadTween.Kill();
    _customLoadTween = Engine::DOTween::To([this] { return Progress(); }, [this](float v) { SetProgress(v); },
                                           ArcadeLoadFirstValue, ArcadeLoadFirstSeconds)
                           .SetLink(this)
                           .OnComplete([this] { OnHidePanel(true); });
}

void LoadingPanel::OnArcadeLoaded() {
    // Ends the first tween so that its completion cannot hide the panel while this one fills from,
    // say, 0.2 to 1.
    _customLoadTween.Kill();
    _customLoadTween = Engine::DOTween::To([this] { return Progress(); }, [this](float v) { SetProgress(v); },
                                           1.0f, ArcadeLoadLastSeconds)
                           .SetLink(this)
                           .OnComplete([this] { OnHidePanel(true); });
}

}  // namespace UI::Panels
