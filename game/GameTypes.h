#pragma once
// Enumerations shared across the game, with their fixed numeric values (they are stored, logged and
// compared by number), and the forward declarations of the types that the event bus carries.
//
// An enumeration that belongs to a later component (for example `OfferType` of
// FinishCustomerController) lives here because game/ is the lowest game layer; its owner re-exports it
// with `using OfferType = Game::OfferType;`. The same holds for the plain records nested in their
// owners (`BonusItemDataContainer`, `RenovationItemLevel`, `RenovationItemOption`): they are declared
// here and defined by their owners' headers.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Game {

/// The top-level state of the game; `GameManager` is its only writer.
enum class GameState : int32_t {
    None = 0,                   ///< after creation, before the first frame
    Loading = 1,                ///< loading panel with progress
    Menu = 2,                   ///< main menu, current runner level built and waiting
    Gameplay = 3,               ///< a runner level is being played
    FinishSuccess = 4,          ///< level won; success panel
    FinishFail = 5,             ///< level lost; fail panel
    NoConnection = 6,           ///< no internet; no-connection panel with a retry button
    Intro = 7,                  ///< first state after launch
    ArcadeIdle = 8,             ///< arcade factory mode running
    ArcadeLoad = 9,             ///< arcade scene being loaded
    SkinSelection = 10,         ///< skin selection scene shown
    SkinSelectionLoading = 11,  ///< skin selection scene being loaded
    ShopRestoration = 12,       ///< shop renovation step between levels
};

/// The four currencies; amounts are floats in the preference store.
enum class CurrencyType : int32_t { Gold = 0, Gem = 1, Energy = 2, ArcadeMoney = 3 };

/// The operation of a gate.
enum class OperationType : int32_t {
    Increase = 0,
    Decrease = 1,
    Divide = 2,
    Multiply = 3,
    Custom = 4,
    Golden = 5,
    Rainbow = 6,
    Diamond = 7,
    Accessory = 8,
    Silver = 9,
    FireSpeed = 10,
    Power = 11,
    Range = 12,
    Locked = 13,
    DoubleFire = 14,
    GoldenFire = 15,
};

/// The surface of the runner's mask (owned by PlayerMask).
enum class MaskState : int32_t { Default = 0, Golden = 1, Rainbow = 2, Diamond = 3, Silver = 4 };

/// The grade of a finish customer's offer (owned by FinishCustomerController).
enum class OfferType : int32_t { VeryBad = 0, Bad = 1, Normal = 2, Good = 3, VeryGood = 4 };

/// The runner upgrades bought with gold (owned by RunnerUpgradeController); stored under their names.
enum class RunnerUpgradeType : int32_t {
    GateValue = 0,
    StartValue = 1,
    BetterCustomer = 2,
    Speed = 3,
    Power = 4,
    Range = 5,
};

/// The mask upgrades of the mask upgrade list; stored under their names.
enum class MaskUpgradeType : int32_t { StartMoney = 0, Gate = 1, FinishMultiplier = 2 };

/// The arcade item kinds (owned by Collectable).
enum class CollectableType : int32_t {
    Sample = 0,
    Sample2 = 1,
    Sample3 = 2,
    Money = 3,
    Sample4 = 4,
    Mask1 = 5,
    Mask2C1 = 6,
    Mask2C2 = 7,
    Mask3C1 = 8,
    Mask3C2 = 9,
    Mask3C3 = 10,
    Mask4C1 = 11,
    Mask4C2 = 12,
    Mask4C3 = 13,
};

/// Readiness of a rewarded ad (owned by TavlinSDKManager).
enum class RewardedState : int32_t { NotReady = 0, Ready = 1 };

/// The arcade bonus items (owned by the bonus items).
enum class BonusItemType : int32_t { Glove = 0, Skate = 1, Money = 2, Carrier = 3 };

/// The two tabs of the arcade typed upgrade panel (owned by ArcadeGameplayPanel).
enum class UpgradePanelType : int32_t { Player = 0, Machine = 1 };

/// Icon, amount and duration of an arcade bonus (owned by BonusItemPanel).
struct BonusItemDataContainer;
/// One level of a shop renovation item: the looks offered for it (owned by ShopRenovationController).
struct RenovationItemLevel;
/// One look of a shop renovation item (owned by ShopRenovationController).
struct RenovationItemOption;
/// A customer at the end of a runner level.
class FinishCustomerController;

/// The value's name as written in the code ("Menu"); "Unknown" for a value outside the enumeration.
std::string_view ToString(GameState value);
std::string_view ToString(CurrencyType value);
std::string_view ToString(OperationType value);
std::string_view ToString(MaskState value);
std::string_view ToString(OfferType value);
std::string_view ToString(RunnerUpgradeType value);
std::string_view ToString(MaskUpgradeType value);
std::string_view ToString(CollectableType value);
std::string_view ToString(RewardedState value);
std::string_view ToString(BonusItemType value);
std::string_view ToString(UpgradePanelType value);

/// The game state named `name` ("Menu"), or nullopt.
std::optional<GameState> ParseGameState(std::string_view name);

}  // namespace Game

namespace ArcadeIdle::Scripts::Upgrade {

/// The typed arcade upgrades; stored under their names.
enum class UpgradeType : int32_t {
    PlayerSpeed = 0,
    PlayerStackSize = 1,
    PressMachineSpeed = 2,
    PainterMachineSpeed = 3,
    AssemblerMachineSpeed = 4,
};

std::string_view ToString(UpgradeType value);

}  // namespace ArcadeIdle::Scripts::Upgrade

namespace ArcadeIdle::Upgrade::Scripts {
/// The group asset of one upgradable arcade thing; declared for the bus only.
class ArcadeUpgradeData;
}  // namespace ArcadeIdle::Upgrade::Scripts
