/*
 * Drives the countdown panel from a single call. ShowAd opens the panel, then a tween writes the
 * image's fill as it runs and closes the panel on completion. ShowPanel and HidePanel set the flag
 * first, run the virtual hook next and raise the event last, so a listener finds IsShown and the
 * object already up to date.
 */
#include "ads/AdBreakPanelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace TavlinSDK {

MM_REFLECT(AdBreakPanelController, "AdBreakPanelController") {
    type.Base<Engine::Component>().Field("fillImage", &AdBreakPanelController::fillImage);
}

void AdBreakPanelController::ShowPanel() {
    _isShown = true;
    OnShowPanel();
    OnPanelShown.Raise();
}

void AdBreakPanelController::HidePanel(bool faded) {
    _isShown = false;
    OnHidePanel(faded);
    OnPanelHidden.Raise();
}

void AdBreakPanelController::OnShowPanel() {
    gameObject->SetActive(true);
    SetInteractions(true);
    SetFill(0.0f);
}

void AdBreakPanelController::OnHidePanel(bool) {
    SetInteractions(false);
    gameObject->SetActive(false);
}

void AdBreakPanelController::SetInteractions(bool on) {
    if (Engine::UI::CanvasGroup* group = GetComponent<Engine::UI::CanvasGroup>()) {
        group->interactable = on;
        group->blocksRaycasts = on;
    }
}

void AdBreakPanelController::SetFill(float value) {
    if (Engine::UI::Image* image = fillImage.Get()) image->fillAmount = value;
}

float AdBreakPanelController::FillAmount() const {
    const Engine::UI::Image* image = fillImage.Get();
    return image ? image->fillAmount : 0.0f;
}

void AdBreakPanelController::ShowAd(float time) {
    ShowPanel();
    // Ends a countdown still running before its handle is replaced, so that the old one cannot
    // write the fill or hide the panel partway through the new one. With `time` = 4, the fill
    // reads 0.25 after one second.
    _fill.Kill();
    _fill = Engine::DOVirtual::Float(
                0.0f, 1.0f, time, [this](float value) { SetFill(value); }, this)
                .SetEase(Engine::Ease::Linear)
                .SetUpdate(true)
                .OnComplete([this] { HidePanel(true); });
}

}  // namespace TavlinSDK
