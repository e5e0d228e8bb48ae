/*
 * Carries the mask's value from two game events into the display. Awake and OnDestroy bracket the
 * subscriptions, and both events run the same handler, so the display holds whichever value came
 * last.
 */
#include "meta/UI/CurrencyPanel.h"

#include "engine/core/ReflectionBuilder.h"
#include "game/EventManager.h"
#include "meta/UI/CurrencyController.h"

MM_REFLECT(UI::Panels::CurrencyPanel, "CurrencyPanel") {
    type.Base<UI::UIPanel>().Field("currencyController", &UI::Panels::CurrencyPanel::currencyController);
}

namespace UI::Panels {

void CurrencyPanel::Awake() {
    Game::EventManager::MaskPointChanged.Subscribe(this, &CurrencyPanel::UpdateMoney);
    Game::EventManager::StartMaskPointChanged.Subscribe(this, &CurrencyPanel::UpdateMoney);
}

void CurrencyPanel::OnDestroy() {
    // Must mirror Awake, or the events would keep pointing at a destroyed panel.
    Game::EventManager::MaskPointChanged.Unsubscribe(this, &CurrencyPanel::UpdateMoney);
    Game::EventManager::StartMaskPointChanged.Unsubscribe(this, &CurrencyPanel::UpdateMoney);
}

void CurrencyPanel::UpdateMoney(float value) {
    if (UI::CurrencyController* display = currencyController.Get()) display->SetCurrency(value);
}

}  // namespace UI::Panels
