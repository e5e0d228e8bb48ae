/*
 * Turns the game's enum values into names, and names back into GameState. Each enum has a table
 * indexed by its numeric value, so table order must follow the enum's values; reordering one
 * without the other yields wrong names with no compile error. The returned views point at string
 * literals and stay valid for the whole run.
 */
#include "game/GameTypes.h"

#include <array>
#include <cstddef>

namespace Game {
namespace {

// N is deduced from the table, so the range check follows the table's length by itself.
template <size_t N, class E>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    // The signed 64-bit index keeps a negative value negative, so it is rejected below instead of
    // wrapping to a huge position.
    const auto index = static_cast<int64_t>(value);
    if (index < 0 || index >= static_cast<int64_t>(N)) return "Unknown";
    return names[static_cast<size_t>(index)];
}

// Kept at file scope because ToString and ParseGameState both read it, so the two directions
// cannot drift apart. Position is value: 0 is None, 3 is Gameplay, 12 is ShopRestoration. If the
// size is raised without adding a name, the last entry is an empty view.
constexpr std::array<std::string_view, 13> kGameStates{
    "None",           "Loading", "Menu",       "Gameplay",   "FinishSuccess", "FinishFail",
    "NoConnection",   "Intro",   "ArcadeIdle", "ArcadeLoad", "SkinSelection", "SkinSelectionLoading",
    "ShopRestoration"};

}  // namespace

std::string_view ToString(GameState value) {
    return NameOf(kGameStates, value);
}

std::string_view ToString(CurrencyType value) {
    static constexpr std::array<std::string_view, 4> names{"Gold", "Gem", "Energy", "ArcadeMoney"};
    return NameOf(names, value);
}

std::string_view ToString(OperationType value) {
    // Positions are specific to each enum: Silver is 9 here but 4 in MaskState, so a value cannot
    // be cast from one to the other.
    static constexpr std::array<std::string_view, 16> names{
        "Increase",  "Decrease", "Divide",    "Multiply", "Custom", "Golden", "Rainbow",    "Diamond",
        "Accessory", "Silver",   "FireSpeed", "Power",    "Range",  "Locked", "DoubleFire", "GoldenFire"};
    return NameOf(names, value);
}

std::string_view ToString(MaskState value) {
    static constexpr std::array<std::string_view, 5> names{"Default", "Golden", "Rainbow", "Diamond",
                                                           "Silver"};
    return NameOf(names, value);
}

std::string_view ToString(OfferType value) {
    static constexpr std::array<std::string_view, 5> names{"VeryBad", "Bad", "Normal", "Good", "VeryGood"};
    return NameOf(names, value);
}

std::string_view ToString(RunnerUpgradeType value) {
    static constexpr std::array<std::string_view, 6> names{"GateValue", "StartValue", "BetterCustomer",
                                                           "Speed",     "Power",      "Range"};
    return NameOf(names, value);
}

std::string_view ToString(MaskUpgradeType value) {
    static constexpr std::array<std::string_view, 3> names{"StartMoney", "Gate", "FinishMultiplier"};
    return NameOf(names, value);
}

std::string_view ToString(CollectableType value) {
    // The digit in a name is not its value: Sample2 is 1 and Sample3 is 2, and Money at 3 comes
    // before Sample4.
    static constexpr std::array<std::string_view, 14> names{
        "Sample",  "Sample2", "Sample3", "Money",   "Sample4", "Mask1",   "Mask2C1",
        "Mask2C2", "Mask3C1", "Mask3C2", "Mask3C3", "Mask4C1", "Mask4C2", "Mask4C3"};
    return NameOf(names, value);
}

std::string_view ToString(RewardedState value) {
    static constexpr std::array<std::string_view, 2> names{"NotReady", "Ready"};
    return NameOf(names, value);
}

std::string_view ToString(BonusItemType value) {
    static constexpr std::array<std::string_view, 4> names{"Glove", "Skate", "Money", "Carrier"};
    return NameOf(names, value);
}

std::string_view ToString(UpgradePanelType value) {
    static constexpr std::array<std::string_view, 2> names{"Player", "Machine"};
    return NameOf(names, value);
}

// Needs an exact, case-sensitive match: "Menu" gives the state with value 2, while "menu", an
// empty name and the "Unknown" that ToString returns for bad values give nullopt.
std::optional<GameState> ParseGameState(std::string_view name) {
    for (size_t i = 0; i < kGameStates.size(); ++i)
        if (kGameStates[i] == name) return static_cast<GameState>(i);
    return std::nullopt;
}

}  // namespace Game

namespace ArcadeIdle::Scripts::Upgrade {

std::string_view ToString(UpgradeType value) {
    static constexpr std::array<std::string_view, 5> names{"PlayerSpeed", "PlayerStackSize",
                                                           "PressMachineSpeed", "PainterMachineSpeed",
                                                           "AssemblerMachineSpeed"};
    // Repeats the range check of NameOf, which is local to namespace Game and not found by its
    // plain name from here.
    const auto index = static_cast<int32_t>(value);
    if (index < 0 || index >= static_cast<int32_t>(names.size())) return "Unknown";
    return names[static_cast<size_t>(index)];
}

}  // namespace ArcadeIdle::Scripts::Upgrade
