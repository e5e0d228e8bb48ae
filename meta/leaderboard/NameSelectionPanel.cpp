/*
 * Keeps a typed name, the preference store and two leaderboard rows in step. Awake loads the
 * stored name into the field and rows, then subscribes to edits and to language changes. An edit
 * passes through OnEdit to the store, the event's listeners and finally ShowOnRows, where
 * DisplayName replaces a blank name. Whether the store key exists, not what it holds, decides if
 * the name still follows the language.
 */
#include "meta/leaderboard/NameSelectionPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ReflectionBuilder.h"
#include "engine/services/Localization.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/PlayerPrefKeys.h"
#include "meta/leaderboard/LeaderboardItem.h"

MM_REFLECT(UI::Leaderboard::NameSelectionPanel, "NameSelectionPanel") {
    using T = UI::Leaderboard::NameSelectionPanel;
    type.Base<Engine::Component>()
        .Field("leaderboardItem", &T::leaderboardItem)
        .Field("leaderboardItemFake", &T::leaderboardItemFake)
        .Field("inputField", &T::inputField);
}

namespace UI::Leaderboard {

using Game::PlayerPrefKeys;

std::string NameSelectionPanel::DisplayName(const std::string& name) {
    // std::all_of is true for an empty range, so "" counts as blank just like "   ". The unsigned
    // char parameter matters because std::isspace is undefined for negative values, which the
    // bytes of non-ASCII letters can be.
    const bool blank =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (!blank) return name;
    // Both the hook and its result may be empty; either way the raw term is returned.
    if (PlayerPrefKeys::localize)
        if (std::optional<std::string> text =
                PlayerPrefKeys::localize(PlayerPrefKeys::Defaults::PlayerNameTerm))
            return *text;
    return std::string(PlayerPrefKeys::Defaults::PlayerNameTerm);
}

void NameSelectionPanel::Awake() {
    const std::string name = PlayerPrefKeys::GetPlayerName();
    if (Engine::UI::InputField* field = inputField.Get()) {
        field->characterLimit = MaxNameLength;
        // A player who never typed a name starts from an empty field, the default name standing as its
        // placeholder, so that typing gives the name typed.
        field->SetTextWithoutNotify(HasTypedName() ? name : std::string());
        field->onValueChanged.Subscribe([this](const std::string& text) { OnEdit(text); }, this);
    }
    ShowOnRows(name);
    // A player who never typed a name is called "You" in the current language.
    GetWorld().Get<Engine::Localization>().languageChanged.Subscribe(
        [this] {
            if (HasTypedName()) return;
            const std::string current = PlayerPrefKeys::GetPlayerName();
            if (Engine::UI::InputField* field = inputField.Get())
                if (auto* hint = dynamic_cast<Engine::UI::Text*>(field->placeholder.Get()))
                    hint->text = current;
            ShowOnRows(current);
        },
        this);
}

bool NameSelectionPanel::HasTypedName() {
    return PlayerPrefKeys::Store().HasKey(PlayerPrefKeys::Keys::PlayerName);
}

void NameSelectionPanel::OnEdit(const std::string& text) {
    // Storing comes before the event, so a listener that reads the store finds the new text.
    // Listeners receive the raw text, while the rows get it through DisplayName.
    PlayerPrefKeys::SetPlayerName(text);
    OnNameChanged.Raise(text);
    ShowOnRows(text);
}

void NameSelectionPanel::ShowOnRows(const std::string& name) {
    const std::string shown = DisplayName(name);
    for (const Engine::Ref<LeaderboardItem>& row : {leaderboardItem, leaderboardItemFake})
        if (LeaderboardItem* r = row.Get()) r->SetName(shown);
}

}  // namespace UI::Leaderboard
