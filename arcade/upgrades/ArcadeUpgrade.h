#pragma once
// The typed arcade upgrades: a table (one entry per UpgradeType: level, maximum level, the price of each
// level, icon and name) and ArcadeUpgrade, which keeps the levels. Levels are stored under the type's name
// ("PressMachineSpeed") the moment they change and read when the factory starts, where every level is
// announced once on the bus (ArcadeUpgraded) for the UpgradeListeners. A purchase (bus UpgradeClicked,
// raised by the typed panel's rows) spends the price unless a rewarded ad paid for it; buying beyond the
// maximum is refused.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Data {

/// One typed upgrade.
struct ArcadeUpgradeDataContainer {
    /// The current level (loaded when the factory starts).
    int level = 0;
    /// The highest level.
    int maxLevel = 0;
    /// The price of level n → n + 1 at index n; exactly maxLevel long.
    std::vector<int> prices;
    /// The name of its painted icon (see UI::Icons).
    std::string icon;
    /// Its display text.
    std::string name;

    /// The price of the next level; -1 at the maximum.
    int GetPrice() const;
    /// True at the maximum.
    bool IsMaxLevel() const;
};

/// The typed table.
struct ArcadeUpgradeData {
    /// The upgrades, in the order of their types.
    std::vector<std::pair<Scripts::Upgrade::UpgradeType, ArcadeUpgradeDataContainer>> upgradeData;

    /// The entry of `type`, or null.
    ArcadeUpgradeDataContainer* Find(Scripts::Upgrade::UpgradeType type);
    const ArcadeUpgradeDataContainer* Find(Scripts::Upgrade::UpgradeType type) const;

    /// Reads the table at `resourcePath` (member "upgradeData": type name → entry). Bad entries are
    /// reported to `problems` in one line naming the file and the entry and left out or cut to what is
    /// playable (a price list of another length than maxLevel lowers maxLevel to the prices given).
    static ArcadeUpgradeData Read(std::string_view resourcePath, std::vector<std::string>& problems);
};

}  // namespace ArcadeIdle::Data

namespace ArcadeIdle::Scripts::Upgrade {

class ArcadeUpgrade : public Engine::Component {
public:
    /// The live instance (set when created). Reset when the World ends.
    static ArcadeUpgrade* arcadeUpgrade;

    /// The table's data file (authored as "arcadeUpgradeData").
    std::string arcadeUpgradeDataSource;
    /// The table (set before Awake to use a table made in code).
    std::shared_ptr<Data::ArcadeUpgradeData> arcadeUpgradeData;

    /// The table's entries.
    std::vector<std::pair<UpgradeType, Data::ArcadeUpgradeDataContainer>>& upgradeData();
    /// Loads every level from storage and announces it (ArcadeUpgraded).
    void GetCurrentLevels();
    /// Handler of UpgradeClicked: buys when rewarded or affordable.
    void TryUpgrade(UpgradeType type, bool isRewarded);
    /// The arcade-money balance covers the next level of `type`.
    bool HasEnoughMoney(UpgradeType type) const;
    /// Buys the next level of `type` (spending its price unless rewarded); false at the maximum.
    bool Upgrade(UpgradeType type, bool isRewarded);
    /// Makes the HUD's upgrade button appear (ArcadeUpgradePanelUnlocked).
    void UnlockUpgradePanel();

    /// Loads the table and registers the instance.
    void Awake() override;
    /// Announces the stored levels, once every listener of the factory exists.
    void Start() override;
    void OnDestroy() override;
};

}  // namespace ArcadeIdle::Scripts::Upgrade
