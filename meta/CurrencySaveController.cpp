/*
 * Keeps the player's money as one number per key in the preference store and tells listeners when
 * one changes. GetKey gates both directions: a type without a key reads as 0 and writes nothing.
 * With a World, a write runs Record inside the store's own call, so the amount and its ledger row
 * go together. An amount the store has to write again comes back through RecordRetriedAmount,
 * which finds the type from the key and builds the row the same way.
 */
#include "meta/CurrencySaveController.h"

#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/store/CurrencyLedger.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreService.h"

namespace Casual::Scripts {

Engine::Event<CurrencySaveController::CurrencyType, double> CurrencySaveController::OnCurrencyChanged;
MM_STATIC_RESET(CurrencySaveController::OnCurrencyChanged);

std::string_view CurrencySaveController::GetKey(CurrencyType type) {
    switch (type) {
        case CurrencyType::Gold:
            return Gold;
        case CurrencyType::Gem:
            return Diamond;
        case CurrencyType::Energy:
            return Energy;
        case CurrencyType::ArcadeMoney:
            return ArcadeMoney;
    }
    return {};
}

double CurrencySaveController::StartAmount(CurrencyType type) {
    return type == CurrencyType::ArcadeMoney ? Game::PlayerPrefKeys::Defaults::ArcadeMoney
                                             : Game::PlayerPrefKeys::Defaults::Currency;
}

double CurrencySaveController::GetCurrentAmount(CurrencyType type) {
    const std::string_view key = GetKey(type);
    if (key.empty()) return 0.0;
    return Game::PlayerPrefKeys::Store().GetDouble(key, StartAmount(type));
}

void CurrencySaveController::SetCurrencyAmount(CurrencyType type, double amount) {
    const std::string_view key = GetKey(type);
    if (key.empty()) {
        Engine::Log::Error("CurrencySaveController: no currency ", static_cast<int>(type), " to store ",
                           amount, " in");
        return;
    }
    Engine::World* world = Engine::World::Current();
    if (!world) {
        // The temporary store used without a World (PlayerPrefKeys logs it) keeps no ledger.
        Game::PlayerPrefKeys::Store().SetDouble(key, amount);
        OnCurrencyChanged.Raise(type, amount);
        return;
    }
    Engine::Store& store = world->Get<Engine::StoreService>().GetStore();
    Engine::PreferenceStore& prefs = store.Preferences();
    // Set before the write, so that an amount whose save fails can still get its row when the
    // store tries again.
    prefs.SetRetryWriter(&CurrencySaveController::RecordRetriedAmount);
    // One transaction: a kill leaves the new amount together with its row, or the old amount alone.
    prefs.SetDoubleWith(key, amount, [&] { return Record(store, type, amount); });
    // Raised last, so a handler that calls GetCurrentAmount reads after the write.
    OnCurrencyChanged.Raise(type, amount);
}

// Its result goes back to the store's write. With a newest row of 100 and a new amount of 70, the
// row reads 100 to 70, a spend; arcade money without any row starts from 10.
bool CurrencySaveController::Record(Engine::Store& store, CurrencyType type, double amount) {
    const std::string_view key = GetKey(type);
    Engine::LedgerEntry change;
    change.currency = key;
    // The chain goes on from the amount the file holds: after a write that could not be saved (a full
    // disk) it is the newest row's, not the one this session read back.
    change.previous = store.Ledger().LastAmount(key, StartAmount(type));
    change.amount = amount;
    change.reason = Engine::CurrencyLedger::ReasonFor(change.previous, change.amount);
    // Read as the row is built, like the time below, so a retried row carries the level and time
    // of the retry.
    change.level =
        store.Preferences().GetInt(Game::PlayerPrefKeys::Keys::Level, Game::PlayerPrefKeys::Defaults::Level);
    change.timeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return store.Ledger().Append(change);
}

bool CurrencySaveController::RecordRetriedAmount(std::string_view key) {
    Engine::World* world = Engine::World::Current();
    if (!world) return true;
    // Relies on the types running from 0 without gaps and ending at ArcadeMoney; one placed after
    // it would get no row on a retry.
    for (int i = 0; i <= static_cast<int>(CurrencyType::ArcadeMoney); ++i) {
        const auto type = static_cast<CurrencyType>(i);
        if (GetKey(type) == key)
            return Record(world->Get<Engine::StoreService>().GetStore(), type, GetCurrentAmount(type));
    }
    // A key of no currency has nothing to append, which counts as success.
    return true;
}

// Holding 10, a price of 10 leaves 0 and passes, while 11 leaves -1 and fails.
bool CurrencySaveController::HasCurrencyAmount(CurrencyType type, double amount) {
    return GetCurrentAmount(type) - amount >= 0.0;
}

}  // namespace Casual::Scripts
