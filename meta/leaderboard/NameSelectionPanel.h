#pragma once
// The name tab of the customisation panel: a one-line input holding the player's display name. When
// created it shows the stored name (the localised "You" for a new player) in the field, on the player's
// row and on the preview row; every edit stores the text under "PlayerName", raises OnNameChanged and
// updates both rows. A blank name is stored as typed, and the rows show the default name for it. Until
// the player types a name, a change of language renames the default one.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class InputField;
}

namespace UI::Leaderboard {

class LeaderboardItem;

class NameSelectionPanel : public Engine::Component {
public:
    /// Most characters a name may have.
    static constexpr int MaxNameLength = 16;

    /// Raised with the text after every edit.
    Engine::Event<const std::string&> OnNameChanged;
    /// The player's row and the preview row.
    Engine::Ref<LeaderboardItem> leaderboardItem;
    Engine::Ref<LeaderboardItem> leaderboardItemFake;
    Engine::Ref<Engine::UI::InputField> inputField;

    /// The name rows show for `name`: the name, or the localised "You" when it is blank.
    static std::string DisplayName(const std::string& name);
    /// True once the player has typed a name (the stored "PlayerName" exists).
    static bool HasTypedName();

    void Awake() override;

private:
    void OnEdit(const std::string& text);
    void ShowOnRows(const std::string& name);
};

}  // namespace UI::Leaderboard
