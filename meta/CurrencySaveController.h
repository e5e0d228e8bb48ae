#pragma once
// The currency store: the amounts of the four currencies in the preference store of World::Current().
// Amounts change only through the currency displays (Casual::Scripts::CurrencyController), which apply
// the bus events GameCurrencyEarned and GameCurrencySpent; buyers ask HasCurrencyAmount first.
// Every stored amount is recorded in the store's currency ledger (Engine::CurrencyLedger) in the same
// transaction, with the amount it replaced, so the saved history of each currency has no gaps.
// Amounts are doubles, stored in double precision: every whole amount up to 2^53 stays exact.

#include <string_view>

#include "engine/core/Event.h"
#include "game/GameTypes.h"
#include "game/PlayerPrefKeys.h"

namespace Engine {
class Store;
}

namespace Casual::Scripts {

class CurrencySaveController {
public:
    CurrencySaveController() = delete;

    using CurrencyType = Game::CurrencyType;

    /// The preference keys of the currencies.
    static constexpr std::string_view Gold = Game::PlayerPrefKeys::Keys::GoldCurrency;
    static constexpr std::string_view Diamond = Game::PlayerPrefKeys::Keys::DiamondCurrency;
    static constexpr std::string_view Energy = Game::PlayerPrefKeys::Keys::EnergyCurrency;
    static constexpr std::string_view ArcadeMoney = Game::PlayerPrefKeys::Keys::ArcadeMoney;

    /// Raised by every SetCurrencyAmount with the type and the new amount. Reset when the World ends.
    static Engine::Event<CurrencyType, double> OnCurrencyChanged;

    /// The type's preference key; "" for a value outside the enumeration.
    static std::string_view GetKey(CurrencyType type);
    /// What a new player holds: 10 arcade money, 0 of the others.
    static double StartAmount(CurrencyType type);
    /// The stored amount, or the start amount while none is stored; 0 outside the enumeration.
    static double GetCurrentAmount(CurrencyType type);
    /// Stores `amount` together with its ledger row (previous amount, "earn" for a rise, "spend" for a
    /// fall, "set" otherwise, the level counter, the time) and raises OnCurrencyChanged. A type outside
    /// the enumeration is logged and nothing is stored.
    static void SetCurrencyAmount(CurrencyType type, double amount);
    /// True when the stored amount (not any display's copy) minus `amount` is at least 0.
    static bool HasCurrencyAmount(CurrencyType type, double amount);

private:
    /// Appends the ledger row of `amount`, from the newest row's amount (the start amount before any).
    static bool Record(Engine::Store& store, CurrencyType type, double amount);
    /// The ledger row of an amount the store writes again after a failed write (a currency key only).
    static bool RecordRetriedAmount(std::string_view key);
};

}  // namespace Casual::Scripts
