/*
 * Shows how much of a skate or glove bonus is left. Activate, called by the ActivateBonus event,
 * shows the indicator and starts a tween that drains the fill from 1 to 0; the tween's completion
 * hides it again. The countdown is the indicator's own and does not listen for the bonus's end, so
 * it must run on the same clock and duration as the bonus.
 */
#include "arcade/bonus/BonusItemRemainingTimePanelController.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/EventManager.h"

namespace BI = ArcadeIdle::Scripts::BonusItems;

MM_REFLECT(BI::BonusItemRemainingTimePanelController, "BonusItemRemainingTimePanelController") {
    using T = BI::BonusItemRemainingTimePanelController;
    type.Base<Engine::Component>()
        .Field("icon", &T::icon)
        .Field("remainingTime", &T::remainingTime)
        .Field("canvasGroup", &T::canvasGroup);
}

namespace ArcadeIdle::Scripts::BonusItems {

void BonusItemRemainingTimePanelController::Awake() {
    Game::EventManager::ActivateBonus.Subscribe(this, &BonusItemRemainingTimePanelController::Activate);
    DeactivatePanel();
}

void BonusItemRemainingTimePanelController::Activate(Game::BonusItemType type,
                                                     const Game::BonusItemDataContainer& data) {
    if (type != Game::BonusItemType::Skate && type != Game::BonusItemType::Glove) return;
    ActivatePanel();
    if (Engine::UI::Image* image = icon.Get()) image->sprite = data.icon;
    Engine::UI::Image* fill = remainingTime.Get();
    if (!fill) return;
    fill->fillAmount = 1.0f;
    // Stops the countdown of an earlier bonus, which would otherwise keep writing the fill and
    // hide the indicator at its own, earlier end.
    _fill.Kill();
    // The bonus ends on real time, so the fill runs on it too.
    const Engine::Ref<Engine::UI::Image> target(fill);
    _fill = Engine::DOVirtual::Float(
                1.0f, 0.0f, data.duration,
                [target](float v) {
                    if (Engine::UI::Image* image = target.Get()) image->fillAmount = v;
                },
                this)
                .SetEase(Engine::Ease::Linear)
                .SetUpdate(true)
                .OnComplete([this] { DeactivatePanel(); });
}

void BonusItemRemainingTimePanelController::ActivatePanel() {
    _shown = true;
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
}

void BonusItemRemainingTimePanelController::DeactivatePanel() {
    _shown = false;
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
}

}  // namespace ArcadeIdle::Scripts::BonusItems
