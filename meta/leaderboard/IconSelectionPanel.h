#pragma once
// The portrait picker of the customisation panel: the player chooses among the leaderboard's
// `playerFakeIcons`; the choice is stored under "SelectedIconIndex".

#include <memory>

#include "engine/core/Event.h"
#include "meta/leaderboard/PictureSelectionPanel.h"

namespace UI::Leaderboard {

class IconSelectionPanel : public PictureSelectionPanel {
public:
    /// Raised with the chosen portrait (and once with the stored one when the picker is created).
    Engine::Event<std::shared_ptr<Engine::Texture>> OnIconSelected;

protected:
    const std::vector<std::shared_ptr<Engine::Texture>>& Pictures() const override;
    int StoredIndex() const override;
    void StoreIndex(int index) const override;
    void Announce(const std::shared_ptr<Engine::Texture>& picture) override;
    void PutOn(LeaderboardItem& row, const std::shared_ptr<Engine::Texture>& picture) const override;
    std::string_view What() const override { return "portrait"; }
};

}  // namespace UI::Leaderboard
