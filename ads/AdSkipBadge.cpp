/*
 * Keeps a button's label in step with the tickets held by polling, since it follows no ticket
 * event. OnEnable and a timer in Update both lead to Refresh, which takes its wording from
 * LabelFor; AttachAdSkipBadges adds the component to existing labels.
 */
#include "ads/AdSkipBadge.h"

#include "ads/AdSkipTickets.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/PlayerPrefKeys.h"

namespace TavlinSDK {

MM_REFLECT(AdSkipBadge, "AdSkipBadge") {
    type.Base<Engine::Component>().Field("text", &AdSkipBadge::text);
}

// Two tickets outside a run give "SKIP x2"; two during a run, or a count of zero or below, give
// "AD".
std::string AdSkipBadge::LabelFor(int tickets, bool runActive) {
    if (tickets <= 0 || runActive) return AdLabel;
    return "SKIP " + TicketCountText(tickets);
}

void AdSkipBadge::OnEnable() {
    Refresh();
}

void AdSkipBadge::Update() {
    // Unscaled time keeps the label current while the game's time scale is zero.
    _sinceRefresh += Engine::Time::UnscaledDeltaTime();
    if (_sinceRefresh < RefreshSeconds) return;
    Refresh();
}

void AdSkipBadge::Refresh() {
    // Restarts from zero and drops any overshoot: with frames of 0.1 s the label refreshes every
    // third frame, at 0.3 s.
    _sinceRefresh = 0.0f;
    if (!text) text = GetComponent<Engine::UI::Text>();
    Engine::UI::Text* label = text.Get();
    if (!label) return;
    const Game::GameManager* manager = Game::GameManager::Instance;
    // A missing game manager or gameplay controller counts as no run in progress.
    const Game::GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
    const std::string shown =
        LabelFor(Game::PlayerPrefKeys::GetAdSkipTicketsHeld(), gameplay && gameplay->IsActive());
    if (label->text != shown) label->text = shown;
}

int AttachAdSkipBadges(Engine::Transform* root) {
    if (!root) return 0;
    int attached = 0;
    for (Engine::UI::Text* label : root->gameObject->GetComponentsInChildren<Engine::UI::Text>(true)) {
        // A label that already has a badge is skipped, so a repeated call adds no second one.
        if (label->text != AdSkipBadge::AdLabel || label->gameObject->GetComponent<AdSkipBadge>()) continue;
        // Only the badge of a button that asks for a rewarded ad; an "AD" picture (the ticket icon of a
        // reward) stays as it is.
        if (!label->gameObject->GetComponentInParent<Engine::UI::Button>()) continue;
        // If OnEnable runs inside AddComponent, before this assignment, Refresh finds the same
        // label on its own object.
        label->gameObject->AddComponent<AdSkipBadge>()->text = label;
        ++attached;
    }
    return attached;
}

}  // namespace TavlinSDK
