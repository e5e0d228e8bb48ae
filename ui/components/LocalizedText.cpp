/*
 * Keeps a Text in step with the language by subscribing Refresh to languageChanged in Awake and
 * dropping it in OnDestroy. Localize is the entry for code: it finds or adds the component, fills
 * its fields, then refreshes by hand.
 */
#include "ui/components/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"

MM_REFLECT(UI::LocalizedText, "LocalizedText") {
    type.Base<Engine::Component>()
        .Field("term", &UI::LocalizedText::term)
        .Field("fallback", &UI::LocalizedText::fallback);
}

namespace UI {

void LocalizedText::Awake() {
    GetWorld().Get<Engine::Localization>().languageChanged.Subscribe([this] { Refresh(); }, this);
    Refresh();
}

void LocalizedText::OnDestroy() {
    GetWorld().Get<Engine::Localization>().languageChanged.UnsubscribeAll(this);
}

void LocalizedText::Refresh() {
    if (term.empty()) return;  // not set yet (Awake may run before the fields are filled in)
    if (Engine::UI::Text* text = GetComponent<Engine::UI::Text>())
        text->text = GetWorld().Get<Engine::Localization>().TextOr(term, fallback.empty() ? term : fallback);
}

LocalizedText* Localize(Engine::UI::Text& text, std::string term, std::string fallback) {
    auto* localized = text.gameObject->GetComponent<LocalizedText>();
    if (!localized) localized = text.gameObject->AddComponent<LocalizedText>();
    localized->term = std::move(term);
    localized->fallback = std::move(fallback);
    // AddComponent may already have run Awake with an empty term, which shows nothing, and a
    // reused component may have woken long ago, so the text is written here.
    localized->Refresh();
    return localized;
}

}  // namespace UI
