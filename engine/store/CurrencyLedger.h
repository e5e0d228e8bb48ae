#pragma once
// The currency ledger: one row per stored change of a currency amount, in the store's database.
//
// A row is meant to be appended in the same transaction as the new amount it records (see
// PreferenceStore::SetFloatWith), so a killed process leaves both or neither, and the rows of one currency
// form a chain: each row's previous amount is the amount of the row before it. Sequence numbers only
// grow, even across trimming and restarts (AUTOINCREMENT never hands out a number twice). The table keeps
// the newest `MaxRows` rows; each append removes the rows that fall out of that window.
//
//   CREATE TABLE currency_ledger (
//     seq      INTEGER PRIMARY KEY AUTOINCREMENT,  -- 1, 2, 3, ... never reused
//     currency TEXT NOT NULL,      -- the amount's preference key ("GoldCurrency")
//     previous REAL,               -- the amount before the change (NULL stands for NaN)
//     amount   REAL,               -- the amount stored by the change (NULL stands for NaN)
//     reason   TEXT NOT NULL,      -- "earn" (it rose), "spend" (it fell) or "set" (written unchanged)
//     level    INTEGER NOT NULL,   -- the game's level counter at the change
//     time     INTEGER NOT NULL)   -- wall time of the change, milliseconds since 1970-01-01 UTC

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Database;

/// One row of the ledger.
struct LedgerEntry {
    std::int64_t seq = 0;
    std::string currency;
    double previous = 0.0;
    double amount = 0.0;
    std::string reason;
    std::int64_t level = 0;
    std::int64_t timeMs = 0;
};

class CurrencyLedger {
public:
    /// The table's name.
    static constexpr std::string_view Table = "currency_ledger";
    /// The table keeps at most this many rows, the newest ones.
    static constexpr std::int64_t MaxRows = 10000;

    /// Creates the table in `database` when missing. `database` must outlive the ledger.
    explicit CurrencyLedger(Database& database);
    CurrencyLedger(const CurrencyLedger&) = delete;
    CurrencyLedger& operator=(const CurrencyLedger&) = delete;

    /// Appends a row (its `seq` is ignored: the next number is taken) and trims the table to `MaxRows`;
    /// runs inside the caller's transaction when one is open. False (logged) when it could not be written.
    bool Append(const LedgerEntry& entry);
    /// Every row, oldest first.
    std::vector<LedgerEntry> Rows();
    /// The number of the newest row ever appended, 0 before the first (trimmed rows still count).
    std::int64_t LastSeq();
    /// The amount of the newest row of `currency`, or `fallback` when it has none.
    double LastAmount(std::string_view currency, double fallback);

    /// The reason recorded for a change from `previous` to `amount`: "earn", "spend" or "set".
    static std::string_view ReasonFor(double previous, double amount);

private:
    Database& _database;
};

}  // namespace Engine
