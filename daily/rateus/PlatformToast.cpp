/*
 * Shows messages from two services on one shared card. Awake subscribes to delivered notifications
 * and to the shown in-app review, and both callbacks end in Show, which fills the texts, raises
 * the toast among its siblings and restarts the single hide timer. Only the card is switched on
 * and off here, so IsShowing reads the card's own state.
 */
#include "daily/rateus/PlatformToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/InAppReview.h"
#include "engine/services/Localization.h"
#include "engine/services/Notifications.h"
#include "engine/ui/Text.h"

MM_REFLECT(Daily::PlatformToast, "PlatformToast") {
    type.Base<Engine::Component>()
        .Field("card", &Daily::PlatformToast::card)
        .Field("titleText", &Daily::PlatformToast::titleText)
        .Field("bodyText", &Daily::PlatformToast::bodyText);
}

namespace Daily {

void PlatformToast::Awake() {
    Engine::World& world = GetWorld();
    world.Get<Engine::Notifications>().delivered.Subscribe(
        [this](const Engine::DeliveredNotification& d) {
            Show(d.scheduled.notification.title, d.scheduled.notification.text);
        },
        this);
    world.Get<Engine::InAppReview>().reviewShown.Subscribe(
        [this] {
            Show(GetWorld().Get<Engine::Localization>().TextOr("RateUsThanks", "Thanks for rating"), "");
        },
        this);
    if (Engine::GameObject* c = card.Get()) c->SetActive(false);
}

void PlatformToast::Show(const std::string& title, const std::string& body) {
    Engine::GameObject* c = card.Get();
    if (!c) return;
    if (Engine::UI::Text* t = titleText.Get()) t->text = title;
    if (Engine::UI::Text* t = bodyText.Get()) t->text = body;
    transform->SetAsLastSibling();
    c->SetActive(true);
    // Ends the previous message's timer, which would otherwise hide this one early: with messages
    // at 0 s and 2 s the card stays until 5 s, not 3 s.
    _hide.Kill();
    const Engine::Ref<Engine::GameObject> target(c);
    _hide = Engine::DOVirtual::DelayedCall(
        ShowSeconds,
        [target] {
            if (Engine::GameObject* g = target.Get()) g->SetActive(false);
        },
        this, true);
}

bool PlatformToast::IsShowing() const {
    const Engine::GameObject* c = card.Get();
    return c && c->ActiveSelf();
}

}  // namespace Daily
