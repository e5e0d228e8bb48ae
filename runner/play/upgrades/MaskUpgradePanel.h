#pragma once
// The mask upgrade list (start money, gate, finish multiplier, bought with gold). The game never sets
// it up: the panel hides itself when created and stays hidden. Init() fills its rows from
// `maskUpgradeData` and the stored levels (PlayerPrefKeys "StartMoney", "Gate", "FinishMultiplier");
// UpgradeMask buys the next level when the gold is held.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "ui/UIPanel.h"

namespace UI {

class UpgradeButton;

/// The names and gold prices of the mask upgrades, by MaskUpgradeType.
struct MaskUpgradeData {
    static constexpr const char* ResourcePath = "Data/MaskUpgradeData";

    struct Entry {
        std::string displayName;
        /// The price of each level; its length is the number of levels to buy.
        std::vector<float> prices;
    };
    std::array<Entry, 3> upgrades;

    /// Reads `resourcePath`; a broken entry is logged and left empty (nothing to buy).
    static MaskUpgradeData Load(std::string_view resourcePath = ResourcePath);
};

class MaskUpgradePanel : public UIPanel {
public:
    /// One row per MaskUpgradeType, by its number.
    std::vector<Engine::Ref<UpgradeButton>> upgradeButtons;
    MaskUpgradeData maskUpgradeData;

    /// Fills the rows and wires them to UpgradeMask.
    void Init();
    /// Buys the next level of `type` for gold: raises GameCurrencySpent(Gold, price) and stores the new
    /// level. False (nothing bought) at the maximum level or when the gold is short.
    bool UpgradeMask(Game::MaskUpgradeType type);

    /// Hides the panel: the game does not use the list.
    void Awake() override;

private:
    void Refresh();
    bool _initialised = false;
};

}  // namespace UI
