#pragma once
// The group asset of one upgradable arcade thing (the player, a source, a machine, a porter): one or more
// upgrade kinds, each with a table of values by level and a table of prices by level. The asset itself
// never changes once loaded; the level of each kind lives in the preference store under GetName(kind)
// ("<parentUpgradeName><Kind>", for example "PlayerMoveSpeed"), so every copy of a group reads the same
// level and a purchase is stored the moment it happens.
//
// Loaded from a data file through Load (shared for the World's lifetime, so the pointer the bus carries in
// ArcadeUpgradeUnlocked stays valid); a bad file or entry is logged in one line naming the file and the
// entry, and the kinds that cannot be played are left out.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arcade/upgrades/ArcadeInfoPanelController.h"
#include "arcade/upgrades/Upgradeable.h"

namespace ArcadeIdle::Upgrade::Scripts {

/// The tables of one kind of a group.
struct UpgradeDataContainer {
    /// The value at level 0, 1, 2, ... (absolute: the receivers get the value itself).
    std::vector<float> upgrades;
    /// The price to go from level n to n + 1, at index n.
    std::vector<float> prices;
};

class ArcadeUpgradeData {
public:
    using ArcadeUpgradeType = Upgradeable::ArcadeUpgradeType;
    using UpgradeSubPanelType = ArcadeInfoPanelController::UpgradeSubPanelType;

    /// The tab of the info panel that lists the group.
    UpgradeSubPanelType subPanelType = UpgradeSubPanelType::Player;
    /// The group's display name and the prefix of its save keys.
    std::string parentUpgradeName;
    /// The name of its painted icon (see UI::Icons).
    std::string icon;
    /// The kinds of the group.
    std::vector<ArcadeUpgradeType> upgradeTypes;
    /// One entry per kind, in the order of upgradeTypes.
    std::vector<UpgradeDataContainer> upgradePrices;

    /// The group at `resourcePath`, loaded and checked once per World; an empty group (no kinds) when the
    /// file cannot be read. Never null.
    static std::shared_ptr<const ArcadeUpgradeData> Load(std::string_view resourcePath);
    /// Reads and checks the group at `resourcePath` without caching it; the problems (one line each,
    /// naming the file and the entry) go to `problems`, and what is left is playable.
    static ArcadeUpgradeData Read(std::string_view resourcePath, std::vector<std::string>& problems);

    /// The position of `type` in the group, or -1.
    int IndexOf(ArcadeUpgradeType type) const;
    /// The save key of the level of `type`: parentUpgradeName + the kind's name.
    std::string GetName(ArcadeUpgradeType type) const;
    /// The stored level of `type` (0 when none is stored).
    int GetCurrentLevel(ArcadeUpgradeType type) const;
    /// Stores `level` as the level of `type`.
    void SetCurrentLevel(ArcadeUpgradeType type, int level) const;
    /// True once every price of `type` is paid.
    bool IsMax(ArcadeUpgradeType type) const;
    /// The price table of `type` (empty for a kind not in the group).
    const std::vector<float>& GetPriceValues(ArcadeUpgradeType type) const;
    /// The value table of `type` (empty for a kind not in the group).
    const std::vector<float>& GetUpgradeValues(ArcadeUpgradeType type) const;
    /// The value of the stored level (the last value beyond the table; 0 without values).
    float GetCurrentValue(ArcadeUpgradeType type) const;
    /// What the next level adds to the value (0 at the end of the table).
    float GetIncrease(ArcadeUpgradeType type) const;
    /// The price of the next level (0 at the maximum).
    float GetCurrentPrice(ArcadeUpgradeType type) const;
    /// Stores the next level of `type`.
    void Upgrade(ArcadeUpgradeType type) const;
};

/// The kind's name as written in the code ("MoveSpeed").
std::string_view ToString(Upgradeable::ArcadeUpgradeType type);

}  // namespace ArcadeIdle::Upgrade::Scripts
