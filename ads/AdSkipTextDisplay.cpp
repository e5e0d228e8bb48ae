/*
 * Writes the ticket count once at Start and again whenever the shared rewarded-ad event is raised,
 * until the component is destroyed.
 */
#include "ads/AdSkipTextDisplay.h"

#include <string>

#include "ads/AdSkipTickets.h"
#include "ads/RewardedAdController.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Text.h"
#include "game/PlayerPrefKeys.h"

namespace TavlinSDK {

MM_REFLECT(AdSkipTextDisplay, "AdSkipTextDisplay") {
    type.Base<Engine::Component>();
}

void AdSkipTextDisplay::Start() {
    text = GetComponent<Engine::UI::Text>();
    Refresh();
    // The event is static and can outlive this component, so OnDestroy must remove the same
    // handler.
    RewardedAdController::OnRewardedShown.Subscribe(this, &AdSkipTextDisplay::Refresh);
}

void AdSkipTextDisplay::OnDestroy() {
    RewardedAdController::OnRewardedShown.Unsubscribe(this, &AdSkipTextDisplay::Refresh);
}

void AdSkipTextDisplay::Refresh() {
    // Without a text on the object, nothing is written.
    if (Engine::UI::Text* t = text.Get())
        t->text = TicketCountText(Game::PlayerPrefKeys::GetAdSkipTicketsHeld());
}

}  // namespace TavlinSDK
