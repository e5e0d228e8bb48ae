/*
 * Looks up display texts in the current world's localization and keeps bound labels up to date by
 * repeating the lookup after each language change.
 */
#include "daily/freegold/LocalizedText.h"

#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"

namespace Daily {

std::string Term(std::string_view term, std::string_view fallback) {
    Engine::World* world = Engine::World::Current();
    if (!world) return std::string(fallback);
    return world->Get<Engine::Localization>().TextOr(term, fallback);
}

void BindTerm(Engine::UI::Text& text, std::string term, std::string fallback) {
    text.text = Term(term, fallback);
    Engine::World* world = Engine::World::Current();
    if (!world) return;
    Engine::Ref<Engine::UI::Text> target(&text);
    // The handler owns its strings, since it runs after the caller's arguments are gone, and
    // reaches the label through a Ref that may have become empty.
    world->Get<Engine::Localization>().languageChanged.Subscribe(
        [target, term = std::move(term), fallback = std::move(fallback)] {
            if (Engine::UI::Text* t = target.Get()) t->text = Term(term, fallback);
        },
        &text);
}

}  // namespace Daily
