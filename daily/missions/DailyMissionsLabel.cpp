/*
 * Keeps the Text on its own object showing the localized string for `term`, filled at wake and
 * again at each language change until the label is destroyed.
 */
#include "daily/missions/DailyMissionsLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"

MM_REFLECT(Daily::DailyMissionsLabel, "DailyMissionsLabel") {
    type.Base<Engine::Component>().Field("term", &Daily::DailyMissionsLabel::term);
}

namespace Daily {

void DailyMissionsLabel::Awake() {
    GetWorld().Get<Engine::Localization>().languageChanged.Subscribe([this] { Refresh(); }, this);
    Refresh();
}

void DailyMissionsLabel::OnDestroy() {
    // Removes the callback registered under `this`, which would otherwise run on a destroyed
    // label.
    GetWorld().Get<Engine::Localization>().languageChanged.UnsubscribeAll(this);
}

// Does nothing when the object has no Text.
void DailyMissionsLabel::Refresh() {
    if (Engine::UI::Text* text = GetComponent<Engine::UI::Text>())
        text->text = GetWorld().Get<Engine::Localization>().Text(term);
}

}  // namespace Daily
