#pragma once
// The two panels of the skin selection. The loading panel shows itself (without a fade) on entering
// SkinSelectionLoading and fills its bar to 33 % over 2 s, hiding with a fade if that runs out; when the
// scene reports it is loaded it fills from where it stands to 100 % over 1 s and hides with a fade. The
// selection panel (the panel of the SkinSelection state) carries the close button, which ends the
// selection (GameManager::CloseSkinSelection).

#include "engine/tween/Tween.h"
#include "game/GameTypes.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Slider;
class Text;
}  // namespace Engine::UI

namespace Meta {

class SkinSelectionLoadingPanel : public UI::UIPanel {
public:
    static constexpr float FirstValue = 0.33f;
    static constexpr float FirstSeconds = 2.0f;
    static constexpr float LastSeconds = 1.0f;

    Engine::Ref<Engine::UI::Slider> slider;
    Engine::Ref<Engine::UI::Text> loadingText;
    /// True until the first load has been shown.
    bool isFirstLoad = true;
    /// True while a load is shown.
    bool loading = false;

    /// The bar value now.
    float Progress() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnGameStateChanged(Game::GameState oldState, Game::GameState newState);
    void OnSkinSelectionLoaded();
    void SetProgress(float value);
    void FillTo(float value, float seconds);

    Engine::Tween customLoadTween;
};

class SkinSelectionPanel : public UI::UIPanel {
public:
    Engine::Ref<Engine::UI::Button> closeButton;

    /// Wires the close button.
    void Awake() override;
};

}  // namespace Meta
