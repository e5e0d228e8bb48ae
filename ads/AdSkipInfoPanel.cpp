/*
 * Holds one offer at a time: ShowPanel stores the callback and activates the object, and both
 * buttons end in Answer, which hides the panel before passing on the choice. No ticket is spent
 * here; that is left to the callback.
 */
#include "ads/AdSkipInfoPanel.h"

#include <string>

#include "ads/AdSkipTickets.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/PlayerPrefKeys.h"

namespace TavlinSDK {

MM_REFLECT(AdSkipInfoPanel, "AdSkipInfoPanel") {
    type.Base<Engine::Component>()
        .Field("skipperAmountText", &AdSkipInfoPanel::skipperAmountText)
        .Field("skipperButton", &AdSkipInfoPanel::skipperButton)
        .Field("rewardedButton", &AdSkipInfoPanel::rewardedButton);
}

void AdSkipInfoPanel::Awake() {
    if (Engine::UI::Button* button = skipperButton.Get())
        button->onClick.Subscribe(this, &AdSkipInfoPanel::OnSkipperClicked);
    if (Engine::UI::Button* button = rewardedButton.Get())
        button->onClick.Subscribe(this, &AdSkipInfoPanel::OnRewardedClicked);
    // A panel first woken by ShowPanel stays shown.
    if (!_showing) gameObject->SetActive(false);
}

void AdSkipInfoPanel::ShowPanel(std::function<void(bool)> rewardedCompletion) {
    // Set before activation, because a first Awake triggered by SetActive reads this flag.
    _showing = true;
    // Showing the panel again before an answer replaces the earlier callback, which then never
    // runs.
    onCompleted = std::move(rewardedCompletion);
    gameObject->SetActive(true);
    if (Engine::UI::Text* text = skipperAmountText.Get())
        text->text = TicketCountText(Game::PlayerPrefKeys::GetAdSkipTicketsHeld());
}

bool AdSkipInfoPanel::IsShown() const {
    return _showing && gameObject->ActiveInHierarchy();
}

void AdSkipInfoPanel::Answer(bool spendTicket) {
    _showing = false;
    gameObject->SetActive(false);
    // The member is emptied before the call, so a callback that opens a new offer keeps the one it
    // stores.
    std::function<void(bool)> callback = std::move(onCompleted);
    onCompleted = nullptr;
    if (callback) callback(spendTicket);
}

void AdSkipInfoPanel::OnSkipperClicked() {
    Answer(true);
}

void AdSkipInfoPanel::OnRewardedClicked() {
    Answer(false);
}

}  // namespace TavlinSDK
