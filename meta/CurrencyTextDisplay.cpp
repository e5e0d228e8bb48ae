/*
 * Redraws one text from the stored gold, once at the start and again on each change event. The
 * subscription lasts from Awake to OnDestroy.
 */
#include "meta/CurrencyTextDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencySaveController.h"

MM_REFLECT(Casual::Scripts::CurrencyTextDisplay, "CurrencyTextDisplay") {
    type.Base<Engine::Component>().Field("text", &Casual::Scripts::CurrencyTextDisplay::text);
}

namespace Casual::Scripts {

void CurrencyTextDisplay::Awake() {
    // A Text on this object replaces whatever the field held; without one, a reference set
    // beforehand stays in use.
    if (auto* own = GetComponent<Engine::UI::Text>()) text = own;
    if (!text) Engine::Log::Error("CurrencyTextDisplay '", gameObject->Path(), "': no Text on the object");
    Game::EventManager::GameCurrencyChanged.Subscribe(this, &CurrencyTextDisplay::OnMoneyHeldChanged);
}

void CurrencyTextDisplay::Start() {
    OnMoneyHeldChanged();
}

void CurrencyTextDisplay::OnDestroy() {
    Game::EventManager::GameCurrencyChanged.Unsubscribe(this, &CurrencyTextDisplay::OnMoneyHeldChanged);
}

void CurrencyTextDisplay::OnMoneyHeldChanged() {
    Engine::UI::Text* t = text.Get();
    if (!t) return;
    // The amount comes from the store, not from the event, so a change of another currency merely
    // redraws the same number.
    const float gold = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    t->text = "x" + Tools::BigNumberConverter::ConvertBigNumber(gold, "", "");
}

}  // namespace Casual::Scripts
