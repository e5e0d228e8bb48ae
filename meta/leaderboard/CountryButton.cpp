/*
 * Passes a click on the button to the marker and then to the callback its owner sets.
 */
#include "meta/leaderboard/CountryButton.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

MM_REFLECT(UI::Leaderboard::CountryButton, "CountryButton") {
    using T = UI::Leaderboard::CountryButton;
    type.Base<Engine::Component>()
        .Field("selected", &T::selected)
        .Field("icon", &T::icon)
        .Field("button", &T::button)
        .Field("label", &T::label)
        .Field("index", &T::index);
}

namespace UI::Leaderboard {

void CountryButton::Awake() {
    if (Engine::UI::Button* b = button.Get()) b->onClick.Subscribe(this, &CountryButton::Click);
}

void CountryButton::SetSelected(bool value) {
    if (Engine::GameObject* marker = selected.Get()) marker->SetActive(value);
}

void CountryButton::Click() {
    // The marker goes on before the callback, so the owner has the last word on which markers
    // show.
    SetSelected(true);
    // Calling an empty std::function throws, hence the test.
    if (onSelected) onSelected(this);
}

}  // namespace UI::Leaderboard
