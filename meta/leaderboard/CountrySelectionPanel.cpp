/*
 * Supplies the picker base class with what is particular to flags: the pictures, the stored
 * choice, the event, the row's flag slot and a localised caption. The chosen index lives in the
 * player preferences, not in this class.
 */
#include "meta/leaderboard/CountrySelectionPanel.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/services/Localization.h"
#include "game/PlayerPrefKeys.h"
#include "meta/leaderboard/LeaderboardItem.h"

MM_REFLECT(UI::Leaderboard::CountrySelectionPanel, "CountrySelectionPanel") {
    type.Base<UI::Leaderboard::PictureSelectionPanel>();
}

namespace UI::Leaderboard {

const std::vector<std::shared_ptr<Engine::Texture>>& CountrySelectionPanel::Pictures() const {
    // The function returns a reference, so the empty list must outlive the call; it stands in
    // while there is no leaderboard data.
    static const std::vector<std::shared_ptr<Engine::Texture>> none;
    return leaderboardData ? leaderboardData->countryFlags : none;
}

int CountrySelectionPanel::StoredIndex() const {
    return Game::PlayerPrefKeys::GetSelectedCountry();
}

void CountrySelectionPanel::StoreIndex(int index) const {
    Game::PlayerPrefKeys::SetSelectedCountry(index);
}

void CountrySelectionPanel::Announce(const std::shared_ptr<Engine::Texture>& picture) {
    OnCountrySelected.Raise(picture);
}

void CountrySelectionPanel::PutOn(LeaderboardItem& row,
                                  const std::shared_ptr<Engine::Texture>& picture) const {
    row.SetFlag(picture);
}

std::string CountrySelectionPanel::Caption(int index) const {
    // The index is tested while still signed: -1 converted to size_t would become a huge index.
    // The caption is then empty.
    if (!leaderboardData || index < 0 || index >= static_cast<int>(leaderboardData->countryNames.size()))
        return {};
    const size_t i = static_cast<size_t>(index);
    return GetWorld().Get<Engine::Localization>().TextOr("Country" + leaderboardData->countryCodes[i],
                                                         leaderboardData->countryNames[i]);
}

}  // namespace UI::Leaderboard
