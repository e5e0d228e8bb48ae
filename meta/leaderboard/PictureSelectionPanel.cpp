/*
 * Builds choice buttons from a picture list and keeps one picture in force across the buttons, the
 * listeners and two leaderboard rows. Awake and Choose both end in Show, which does the marking,
 * the announcing and the row updates; Choose also stores the index first. Derived classes supply
 * the list, the storage and the announcement through virtual methods. A button is tied to its
 * picture by its index field.
 */
#include "meta/leaderboard/PictureSelectionPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/services/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/leaderboard/CountryButton.h"
#include "meta/leaderboard/LeaderboardItem.h"

MM_REFLECT(UI::Leaderboard::PictureSelectionPanel, "PictureSelectionPanel") {
    using T = UI::Leaderboard::PictureSelectionPanel;
    type.Base<Engine::Component>()
        .Field("content", &T::content)
        .Field("leaderboardItem", &T::leaderboardItem)
        .Field("leaderboardItemFake", &T::leaderboardItemFake)
        .Field("selected", &T::selected);
}

namespace UI::Leaderboard {

void PictureSelectionPanel::Awake() {
    const std::vector<std::shared_ptr<Engine::Texture>>& pictures = Pictures();
    if (!countryButton) {
        Engine::Log::Error("PictureSelectionPanel '", gameObject->Path(), "': no button template; no ",
                           What(), " can be chosen");
    } else {
        Engine::Transform* parent = content ? content.Get() : transform;
        for (size_t i = 0; i < pictures.size(); ++i) {
            CountryButton* button = countryButton(parent);
            // A picture whose button could not be made is skipped, so a button's place in _buttons
            // can differ from its index: if only picture 2 gets none, _buttons[2] has index 3.
            // Lookups go by the index field for this reason.
            if (!button) continue;
            button->index = static_cast<int>(i);
            if (Engine::UI::Image* icon = button->icon.Get()) {
                icon->sprite = pictures[i];
                icon->color = glm::vec4(1.0f);
            }
            if (Engine::UI::Text* label = button->label.Get()) label->text = Caption(static_cast<int>(i));
            button->SetSelected(false);
            button->onSelected = [this](CountryButton* b) { Choose(b); };
            _buttons.emplace_back(button);
        }
    }
    GetWorld().Get<Engine::Localization>().languageChanged.Subscribe([this] { Recaption(); }, this);
    // Show reads Pictures() without a bounds check, so an empty list must stop here.
    if (pictures.empty()) return;
    int index = StoredIndex();
    if (index < 0 || index >= static_cast<int>(pictures.size())) {
        Engine::Log::Error("PictureSelectionPanel '", gameObject->Path(), "': stored ", What(), " ", index,
                           " is not 0..", pictures.size() - 1, "; the first is shown");
        index = 0;
    }
    Show(index);
}

void PictureSelectionPanel::Recaption() {
    for (const Engine::Ref<CountryButton>& b : _buttons)
        if (b)
            if (Engine::UI::Text* label = b->label.Get()) label->text = Caption(b->index);
}

void PictureSelectionPanel::Choose(CountryButton* button) {
    if (!button) return;
    const std::vector<std::shared_ptr<Engine::Texture>>& pictures = Pictures();
    if (button->index < 0 || button->index >= static_cast<int>(pictures.size())) return;
    StoreIndex(button->index);
    Show(button->index);
}

// `index` must lie within Pictures(). Choosing the marked button again unmarks and re-marks it,
// and the picture is announced once more. When no button has the index, as with a missing
// template, `selected` stays empty but listeners and rows still get the picture.
void PictureSelectionPanel::Show(int index) {
    if (CountryButton* previous = selected.Get()) previous->SetSelected(false);
    selected = nullptr;
    for (const Engine::Ref<CountryButton>& b : _buttons)
        if (b && b->index == index) {
            b->SetSelected(true);
            selected = b.Get();
        }
    const std::shared_ptr<Engine::Texture>& picture = Pictures()[static_cast<size_t>(index)];
    Announce(picture);
    for (const Engine::Ref<LeaderboardItem>& row : {leaderboardItem, leaderboardItemFake})
        if (LeaderboardItem* r = row.Get()) PutOn(*r, picture);
}

}  // namespace UI::Leaderboard
