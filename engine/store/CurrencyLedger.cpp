/*
 * Keeps an append-only history of currency changes in SQLite, holding just a window of the newest
 * rows. The constructor creates the table first, because the other statements name it. Append
 * inserts a row and then trims by the number that insert received, while the readers go through
 * the same Database and turn NULL amounts back into NaN. ReasonFor touches no state; its result is
 * meant for an entry's reason before Append.
 */
#include "engine/store/CurrencyLedger.h"

#include <cmath>
#include <limits>

#include "engine/store/Database.h"

namespace Engine {
namespace {

// The two amounts lack NOT NULL because SQLite stores a NaN as NULL.
constexpr std::string_view CreateSql =
    "CREATE TABLE IF NOT EXISTS currency_ledger ("
    "seq INTEGER PRIMARY KEY AUTOINCREMENT, currency TEXT NOT NULL, previous REAL, amount REAL, "
    "reason TEXT NOT NULL, level INTEGER NOT NULL, time INTEGER NOT NULL)";
constexpr std::string_view InsertSql =
    "INSERT INTO currency_ledger (currency, previous, amount, reason, level, time) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
// Removes what falls out of the window of the newest rows, counted from the row just inserted.
constexpr std::string_view TrimSql = "DELETE FROM currency_ledger WHERE seq <= last_insert_rowid() - ?1";
constexpr std::string_view SelectSql =
    "SELECT seq, currency, previous, amount, reason, level, time FROM currency_ledger ORDER BY seq";
constexpr std::string_view LastAmountSql =
    "SELECT amount FROM currency_ledger WHERE currency = ?1 ORDER BY seq DESC LIMIT 1";
constexpr std::string_view LastSeqSql = "SELECT seq FROM sqlite_sequence WHERE name = 'currency_ledger'";

double Amount(const Statement& row, int column) {
    return row.IsNull(column) ? std::numeric_limits<double>::quiet_NaN() : row.Real(column);
}

}  // namespace

CurrencyLedger::CurrencyLedger(Database& database) : _database(database) {
    _database.Execute(CreateSql);
}

bool CurrencyLedger::Append(const LedgerEntry& entry) {
    Statement& insert = _database.Prepare(InsertSql);
    insert.Bind(1, std::string_view(entry.currency)).Bind(2, entry.previous).Bind(3, entry.amount);
    insert.Bind(4, std::string_view(entry.reason)).Bind(5, entry.level).Bind(6, entry.timeMs);
    // A failed insert must return before the trim, as last_insert_rowid() would still name an
    // earlier insert. After row 10001 the trim deletes seq <= 1, leaving 2 to 10000 + 1.
    if (!insert.Run("record a change of", entry.currency)) return false;
    return _database.Prepare(TrimSql).Bind(1, MaxRows).Run("trim the currency ledger");
}

std::vector<LedgerEntry> CurrencyLedger::Rows() {
    std::vector<LedgerEntry> rows;
    Statement& select = _database.Prepare(SelectSql);
    while (select.Step()) {
        // Column order in SelectSql must match the field order of LedgerEntry.
        rows.push_back({select.Int(0), select.Text(1), Amount(select, 2), Amount(select, 3), select.Text(4),
                        select.Int(5), select.Int(6)});
    }
    return rows;
}

std::int64_t CurrencyLedger::LastSeq() {
    Statement& select = _database.Prepare(LastSeqSql);
    // SQLite adds the table's sqlite_sequence row at the first insert, so 0 stands until then.
    std::int64_t seq = 0;
    if (select.Step()) seq = select.Int(0);
    select.Reset();
    return seq;
}

double CurrencyLedger::LastAmount(std::string_view currency, double fallback) {
    Statement& select = _database.Prepare(LastAmountSql);
    select.Bind(1, currency);
    double amount = fallback;
    // A newest row holding NULL yields NaN, not the fallback.
    if (select.Step()) amount = Amount(select, 0);
    select.Reset();
    return amount;
}

std::string_view CurrencyLedger::ReasonFor(double previous, double amount) {
    if (amount > previous) return "earn";
    if (amount < previous) return "spend";
    // Comparisons with NaN are false, so NaN to 80 lands here, as does 80 to 80.
    return "set";
}

}  // namespace Engine
