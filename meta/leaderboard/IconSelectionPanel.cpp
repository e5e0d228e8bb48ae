/*
 * Supplies the picker base class with the portrait side of things: the pictures, the stored index,
 * the event and the row's icon slot.
 */
#include "meta/leaderboard/IconSelectionPanel.h"

#include "engine/core/ReflectionBuilder.h"
#include "game/PlayerPrefKeys.h"
#include "meta/leaderboard/LeaderboardItem.h"

MM_REFLECT(UI::Leaderboard::IconSelectionPanel, "IconSelectionPanel") {
    type.Base<UI::Leaderboard::PictureSelectionPanel>();
}

namespace UI::Leaderboard {

const std::vector<std::shared_ptr<Engine::Texture>>& IconSelectionPanel::Pictures() const {
    // Static because a reference to it is returned; a local vector would be gone by the time the
    // caller reads it.
    static const std::vector<std::shared_ptr<Engine::Texture>> none;
    return leaderboardData ? leaderboardData->playerFakeIcons : none;
}

int IconSelectionPanel::StoredIndex() const {
    return Game::PlayerPrefKeys::GetSelectedIcon();
}

void IconSelectionPanel::StoreIndex(int index) const {
    Game::PlayerPrefKeys::SetSelectedIcon(index);
}

void IconSelectionPanel::Announce(const std::shared_ptr<Engine::Texture>& picture) {
    OnIconSelected.Raise(picture);
}

void IconSelectionPanel::PutOn(LeaderboardItem& row, const std::shared_ptr<Engine::Texture>& picture) const {
    row.SetIcon(picture);
}

}  // namespace UI::Leaderboard
