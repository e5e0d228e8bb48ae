#pragma once
// The tutorial card of the arcade HUD: the current step's text, a progress bar with its count ("3/5"),
// the reward ("$" and the short number) and a tick when the step is done. It pops in (out-back) when a
// step's card is due and pops out once its tick has shown. It takes no touches, so the joystick under it
// keeps working.

#include "arcade/TutorialEventManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace ArcadeIdle::Scripts::UI {

class TutorialPanel : public ::UI::UIPanel {
public:
    /// The card (scaled in and out).
    Engine::Ref<Engine::Transform> infoRect;
    Engine::Ref<Engine::UI::Text> infoText;
    /// "completed/max".
    Engine::Ref<Engine::UI::Text> percentText;
    /// The bar's fill.
    Engine::Ref<Engine::UI::Image> percentImage;
    /// The done mark.
    Engine::Ref<Engine::Transform> tickImage;
    /// The reward's holder and its text.
    Engine::Ref<Engine::Transform> rewardTextParent;
    Engine::Ref<Engine::UI::Text> rewardText;

    /// Seconds of the card's pop-in and pop-out.
    static constexpr float PopDuration = 0.5f;
    /// Seconds of a bar move and of the tick's pop.
    static constexpr float BarDuration = 0.3f;

    /// The id of the step whose card shows, or -1.
    int ShownId() const { return _shownId; }

    void Awake() override;
    void OnDestroy() override;
    /// Shows the card without taking touches.
    void OnShowPanel() override;

private:
    void OnStarted(const Managers::TutorialInfo& info, int id);
    void OnUpdated(float completed, float max);
    void OnPercent(float percent);
    void OnFinished(int id);
    void MoveBar(float to);
    int _shownId = -1;
    Engine::Tween _barTween;
    Engine::Tween _closeCall;
};

}  // namespace ArcadeIdle::Scripts::UI

namespace Engine {
class World;
}

namespace ArcadeIdle::Scripts::UI {
/// Builds the card under `parent` (the arcade HUD), hanging from the top below the corner buttons and
/// the offers and above the player, and returns it hidden.
TutorialPanel* BuildTutorialPanel(Engine::World& world, Engine::Transform* parent);
}  // namespace ArcadeIdle::Scripts::UI
