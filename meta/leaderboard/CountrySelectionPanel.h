#pragma once
// The flag picker of the customisation panel: the player chooses among the leaderboard's
// `countryFlags` (each captioned with its country's localised name, term "Country" + code, else the
// data file's English name); the choice is stored under
// "SelectedCountryIndex".

#include <memory>

#include "engine/core/Event.h"
#include "meta/leaderboard/PictureSelectionPanel.h"

namespace UI::Leaderboard {

class CountrySelectionPanel : public PictureSelectionPanel {
public:
    /// Raised with the chosen flag (and once with the stored one when the picker is created).
    Engine::Event<std::shared_ptr<Engine::Texture>> OnCountrySelected;

protected:
    const std::vector<std::shared_ptr<Engine::Texture>>& Pictures() const override;
    int StoredIndex() const override;
    void StoreIndex(int index) const override;
    void Announce(const std::shared_ptr<Engine::Texture>& picture) override;
    void PutOn(LeaderboardItem& row, const std::shared_ptr<Engine::Texture>& picture) const override;
    std::string Caption(int index) const override;
    std::string_view What() const override { return "flag"; }
};

}  // namespace UI::Leaderboard
