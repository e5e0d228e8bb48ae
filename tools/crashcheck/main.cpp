// crashcheck: checks a store database the way the game opens it, for scripts/crashcheck.sh.
//
//   crashcheck STORE_DB
//     Prints "ok" and exits 0 when the file opens without being moved aside and passes a full integrity
//     check; otherwise prints why and exits 1.
//
//   crashcheck --state STATE_FILE STORE_DB
//     As above, and compares the saved game with what earlier runs on the same STATE_FILE saw (a missing
//     STATE_FILE is a fresh game), then records what this run saw there:
//       - the level counter (preference "Level") never goes back;
//       - the factory's unlock index (preference "UnlockIndex") never goes back, and the remaining price
//         of an unlock (an int preference named "Unlock..." followed by its ID) never rises: a payment
//         once stored is never lost;
//       - the currency ledger is a gap-free history: each row's previous amount is the amount of the row
//         before it for that currency (the start amount for a currency's first row), a rise is recorded
//         as "earn" and a fall as "spend", the level of the rows never goes back, and each currency's
//         stored amount is the amount of its newest row (the start amount while it has none);
//       - sequence numbers only grow and every row seen before is still there, unchanged, unless the
//         table's bound has trimmed it since; no row appears below rows already seen.
//     More rows written between two runs than the table keeps cannot be chained: a "note: ..." line says
//     so and each currency's chain restarts at its next row.
//     Prints one "violation: ..." line per broken rule, then a summary line:
//       "ok level=L unlock=U rows=N seq=S gold=G earn=E spend=P set=T"   (exit 0)
//       "violations=V level=L rows=N seq=S gold=G ..."          (exit 1)
//     where rows is the number of rows kept, seq the newest sequence number, and earn, spend and set
//     count the rows that are new since the previous run.
//
// Exit status 2 on a bad command line or a state file that cannot be read or written.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/CurrencyLedger.h"
#include "engine/store/Database.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Store.h"

namespace {

using Engine::CurrencyLedger;
using Engine::LedgerEntry;

// What a new player holds, by preference key; a currency not listed here starts at 0.
const std::map<std::string, double> StartAmounts = {
    {"GoldCurrency", 0.0}, {"DiamondCurrency", 0.0}, {"EnergyCurrency", 0.0}, {"ArcadeMoney", 10.0}};
constexpr const char* LevelKey = "Level";
constexpr const char* UnlockIndexKey = "UnlockIndex";
constexpr int StartLevel = 1;
constexpr const char* StateHeader = "crashcheck-state 1";

double StartAmount(const std::string& currency) {
    auto found = StartAmounts.find(currency);
    return found == StartAmounts.end() ? 0.0 : found->second;
}

bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool Same(const LedgerEntry& a, const LedgerEntry& b) {
    return a.seq == b.seq && a.currency == b.currency && Same(a.previous, b.previous) &&
           Same(a.amount, b.amount) && a.reason == b.reason && a.level == b.level && a.timeMs == b.timeMs;
}

// Exact text for a double (hexadecimal float; "nan" and "inf" read back through strtod).
std::string Exact(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string Shown(double value) {
    std::ostringstream out;
    out << std::setprecision(9) << value;
    return out.str();
}

// What earlier runs saw.
struct State {
    bool sawStore = false;
    int level = StartLevel;
    int unlockIndex = 0;
    std::map<std::string, int> unlockPrices;  // remaining price by unlock key
    std::int64_t lastSeq = 0;
    std::int64_t ledgerLevel = 0;           // the level of the newest row seen
    bool amountsKnown = true;               // false when history was trimmed before the first look
    std::map<std::string, double> amounts;  // each currency's amount after the newest row seen
    std::vector<LedgerEntry> rows;          // the rows kept at the last look, oldest first
};

bool ReadState(const std::string& path, State& state, std::string& error) {
    state.amounts = StartAmounts;
    std::ifstream in(path);
    if (!in) return true;  // a fresh game
    std::string line;
    if (!std::getline(in, line) || line != StateHeader) {
        error = path + ": not a crashcheck state file";
        return false;
    }
    state.amounts.clear();
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        bool ok = true;
        if (tag == "store") {
            state.sawStore = true;
        } else if (tag == "level") {
            ok = static_cast<bool>(fields >> state.level);
        } else if (tag == "unlockindex") {
            ok = static_cast<bool>(fields >> state.unlockIndex);
        } else if (tag == "unlockprice") {
            std::string key;
            int price = 0;
            ok = static_cast<bool>(fields >> std::quoted(key) >> price);
            if (ok) state.unlockPrices[key] = price;
        } else if (tag == "lastseq") {
            ok = static_cast<bool>(fields >> state.lastSeq);
        } else if (tag == "ledgerlevel") {
            ok = static_cast<bool>(fields >> state.ledgerLevel);
        } else if (tag == "unknown-amounts") {
            state.amountsKnown = false;
        } else if (tag == "amount") {
            std::string currency, value;
            ok = static_cast<bool>(fields >> std::quoted(currency) >> value);
            if (ok) state.amounts[currency] = std::strtod(value.c_str(), nullptr);
        } else if (tag == "row") {
            LedgerEntry row;
            std::string previous, amount;
            ok = static_cast<bool>(fields >> row.seq >> std::quoted(row.currency) >> previous >> amount >>
                                   std::quoted(row.reason) >> row.level >> row.timeMs);
            row.previous = std::strtod(previous.c_str(), nullptr);
            row.amount = std::strtod(amount.c_str(), nullptr);
            if (ok) state.rows.push_back(std::move(row));
        } else {
            ok = false;
        }
        if (!ok) {
            error = path + ":" + std::to_string(number) + ": unreadable line '" + line + "'";
            return false;
        }
    }
    return true;
}

bool WriteState(const std::string& path, const State& state, std::string& error) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << StateHeader << '\n';
        if (state.sawStore) out << "store\n";
        out << "level " << state.level << '\n';
        out << "unlockindex " << state.unlockIndex << '\n';
        for (const auto& [key, price] : state.unlockPrices)
            out << "unlockprice " << std::quoted(key) << ' ' << price << '\n';
        out << "lastseq " << state.lastSeq << '\n';
        out << "ledgerlevel " << state.ledgerLevel << '\n';
        if (!state.amountsKnown) out << "unknown-amounts\n";
        for (const auto& [currency, amount] : state.amounts)
            out << "amount " << std::quoted(currency) << ' ' << Exact(amount) << '\n';
        for (const LedgerEntry& r : state.rows)
            out << "row " << r.seq << ' ' << std::quoted(r.currency) << ' ' << Exact(r.previous) << ' '
                << Exact(r.amount) << ' ' << std::quoted(r.reason) << ' ' << r.level << ' ' << r.timeMs
                << '\n';
        if (!out.flush()) {
            error = temporary + ": cannot write";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = path + ": cannot replace: " + ec.message();
        return false;
    }
    return true;
}

class Checker {
public:
    std::vector<std::string> violations;
    std::vector<std::string> notes;  // what could not be checked, and why

    template <class... A>
    void Violation(const A&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        violations.push_back(out.str());
    }

    // Opens the store as the game does; false when it is unusable (the reason is recorded).
    bool CheckFile(Engine::Store& store) {
        Engine::Database& database = store.GetDatabase();
        const std::string& path = database.Path();
        if (!database.MovedAsidePath().empty()) {
            Violation(path, ": damaged; moved aside to ", database.MovedAsidePath());
            return false;
        }
        if (!database.IsPersistent()) {
            Violation(path, ": could not be opened as a file");
            return false;
        }
        if (!database.IntegrityOk()) {
            Violation(path, ": integrity check failed: ", database.LastError());
            return false;
        }
        return true;
    }

    void CheckLevel(Engine::PreferenceStore& prefs, State& state) {
        Engine::PreferenceType type;
        int level = StartLevel;
        if (prefs.TryGetType(LevelKey, type)) {
            if (type != Engine::PreferenceType::Int)
                Violation("preference Level holds a ", Engine::PreferenceTypeName(type), ", not an int");
            else
                level = prefs.GetInt(LevelKey);
        }
        if (level < state.level) Violation("the level counter went back from ", state.level, " to ", level);
        state.level = level;
    }

    void CheckUnlocks(Engine::PreferenceStore& prefs, State& state) {
        const int index = prefs.GetInt(UnlockIndexKey, 0);
        if (index < state.unlockIndex)
            Violation("the unlock index went back from ", state.unlockIndex, " to ", index);
        state.unlockIndex = std::max(index, state.unlockIndex);
        for (const Engine::PreferenceEntry& e : prefs.Keys()) {
            const std::string& key = e.key;
            if (e.type != Engine::PreferenceType::Int || key == UnlockIndexKey ||
                key.rfind("Unlock", 0) != 0 || key.size() <= 6 ||
                !std::isdigit(static_cast<unsigned char>(key.back())))
                continue;
            const int price = prefs.GetInt(key);
            if (auto seen = state.unlockPrices.find(key);
                seen != state.unlockPrices.end() && price > seen->second)
                Violation("the remaining price of ", key, " rose from ", seen->second, " to ", price);
            state.unlockPrices[key] = price;
        }
    }

    void CheckLedger(Engine::Store& store, State& state) {
        CurrencyLedger& ledger = store.Ledger();
        const std::vector<LedgerEntry> rows = ledger.Rows();
        const std::int64_t lastSeq = ledger.LastSeq();
        const std::int64_t trimmedUpTo = lastSeq - CurrencyLedger::MaxRows;  // rows at or below may be gone

        if (lastSeq < state.lastSeq)
            Violation("the ledger's sequence went back from ", state.lastSeq, " to ", lastSeq);
        if (static_cast<std::int64_t>(rows.size()) > CurrencyLedger::MaxRows)
            Violation("the ledger keeps ", rows.size(), " rows, more than its bound of ",
                      CurrencyLedger::MaxRows);
        if (!rows.empty() && rows.back().seq != lastSeq)
            Violation("the ledger's newest row is ", rows.back().seq, " but sequence number ", lastSeq,
                      " was handed out");
        if (rows.empty() && lastSeq > 0)
            Violation("the ledger is empty although row ", lastSeq, " was written");

        // Rows seen before: still there and unchanged unless trimmed; nothing new below them.
        std::map<std::int64_t, const LedgerEntry*> now;
        for (const LedgerEntry& r : rows)
            now[r.seq] = &r;
        std::map<std::int64_t, const LedgerEntry*> before;
        for (const LedgerEntry& r : state.rows)
            before[r.seq] = &r;
        for (const auto& [seq, old] : before) {
            auto found = now.find(seq);
            if (found == now.end()) {
                if (seq > trimmedUpTo) Violation("ledger row ", seq, " seen before is gone");
            } else if (!Same(*found->second, *old)) {
                Violation("ledger row ", seq, " changed since it was seen");
            }
        }
        const std::int64_t seenFrom = state.lastSeq - CurrencyLedger::MaxRows;  // the window seen before
        for (const LedgerEntry& r : rows)
            if (r.seq <= state.lastSeq && r.seq > seenFrom && !before.count(r.seq))
                Violation("ledger row ", r.seq, " appeared below rows already seen (up to ", state.lastSeq,
                          ")");

        // The chain of the new rows, continuing from what was seen.
        bool known = state.amountsKnown;
        std::int64_t next = state.lastSeq + 1;
        for (const LedgerEntry& r : rows) {
            if (r.seq <= state.lastSeq) continue;
            if (r.seq != next) {
                if (r.seq - 1 <= trimmedUpTo) {
                    // More rows were written since the last look than the table keeps: the amounts
                    // before this row are unknown, and each currency's chain restarts at its next row.
                    notes.push_back("ledger rows " + std::to_string(next) + " to " +
                                    std::to_string(r.seq - 1) +
                                    " were trimmed before they were seen; the chain restarts at row " +
                                    std::to_string(r.seq));
                    known = false;
                    state.amountsKnown = false;
                    state.amounts.clear();
                } else {
                    Violation("ledger rows ", next, " to ", r.seq - 1, " are missing");
                }
            }
            next = r.seq + 1;
            if (r.reason == "earn")
                ++earned;
            else if (r.reason == "spend")
                ++spent;
            else if (r.reason == "set")
                ++set;
            else
                Violation("ledger row ", r.seq, " has the reason '", r.reason, "'");

            auto amount = state.amounts.find(r.currency);
            const bool haveAmount = amount != state.amounts.end();
            if (haveAmount || known) {
                const double expected = haveAmount ? amount->second : StartAmount(r.currency);
                if (!Same(r.previous, expected))
                    Violation(r.currency, ": ledger row ", r.seq, " starts from ", Shown(r.previous),
                              " but the amount was ", Shown(expected), " (", Shown(r.previous - expected),
                              " appeared or vanished unrecorded)");
            }
            if ((r.reason == "earn" && !(r.amount > r.previous)) ||
                (r.reason == "spend" && !(r.amount < r.previous)) ||
                (r.reason == "set" && !Same(r.amount, r.previous)))
                Violation(r.currency, ": ledger row ", r.seq, " records '", r.reason, "' from ",
                          Shown(r.previous), " to ", Shown(r.amount));
            if (r.level < state.ledgerLevel)
                Violation("ledger row ", r.seq, " records level ", r.level, " after a row at level ",
                          state.ledgerLevel);
            state.ledgerLevel = r.level;
            state.amounts[r.currency] = r.amount;
        }
        if (state.ledgerLevel > state.level)
            Violation("the newest ledger row records level ", state.ledgerLevel, " above the level counter ",
                      state.level);

        // Each stored amount is its newest row's.
        Engine::PreferenceStore& prefs = store.Preferences();
        std::set<std::string> currencies;
        for (const auto& [currency, start] : StartAmounts)
            currencies.insert(currency);
        for (const auto& [currency, amount] : state.amounts)
            currencies.insert(currency);
        for (const std::string& currency : currencies) {
            auto amount = state.amounts.find(currency);
            const bool haveAmount = amount != state.amounts.end();
            if (!haveAmount && !known) continue;
            const double expected = haveAmount ? amount->second : StartAmount(currency);
            Engine::PreferenceType type;
            if (!prefs.TryGetType(currency, type)) {
                if (!Same(expected, StartAmount(currency)))
                    Violation(currency, ": no amount is stored but the ledger ends at ", Shown(expected));
            } else if (type != Engine::PreferenceType::Float) {
                Violation(currency, ": the stored amount is a ", Engine::PreferenceTypeName(type),
                          ", not a float");
            } else if (const double stored = prefs.GetDouble(currency); !Same(stored, expected)) {
                Violation(currency, ": the stored amount is ", Shown(stored), " but the ledger ends at ",
                          Shown(expected));
            }
        }

        state.lastSeq = std::max(state.lastSeq, lastSeq);
        state.rows = rows;
        kept = rows.size();
        gold = prefs.GetDouble("GoldCurrency", 0.0);
    }

    int earned = 0, spent = 0, set = 0;
    std::size_t kept = 0;
    double gold = 0.0;
};

int CheckIntegrityOnly(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) {
        std::printf("%s: no such file\n", path.c_str());
        return 1;
    }
    Engine::Database database(path);
    if (!database.MovedAsidePath().empty()) {
        std::printf("%s: damaged; moved aside to %s\n", path.c_str(), database.MovedAsidePath().c_str());
        return 1;
    }
    if (!database.IsPersistent()) {
        std::printf("%s: could not be opened as a file\n", path.c_str());
        return 1;
    }
    if (!database.IntegrityOk()) {
        std::printf("%s: integrity check failed: %s\n", path.c_str(), database.LastError().c_str());
        return 1;
    }
    std::printf("ok\n");
    return 0;
}

int CheckAgainstState(const std::string& statePath, const std::string& path) {
    State state;
    std::string error;
    if (!ReadState(statePath, state, error)) {
        std::fprintf(stderr, "crashcheck: %s\n", error.c_str());
        return 2;
    }
    Checker checker;
    if (!std::filesystem::is_regular_file(path)) {
        if (state.sawStore) checker.Violation(path, ": the store seen before is gone");
    } else {
        Engine::Store store(path);
        if (checker.CheckFile(store)) {
            state.sawStore = true;
            checker.CheckLevel(store.Preferences(), state);
            checker.CheckUnlocks(store.Preferences(), state);
            checker.CheckLedger(store, state);
        }
    }
    if (!WriteState(statePath, state, error)) {
        std::fprintf(stderr, "crashcheck: %s\n", error.c_str());
        return 2;
    }
    for (const std::string& n : checker.notes)
        std::printf("note: %s\n", n.c_str());
    for (const std::string& v : checker.violations)
        std::printf("violation: %s\n", v.c_str());
    const std::string summary =
        "level=" + std::to_string(state.level) + " unlock=" + std::to_string(state.unlockIndex) +
        " rows=" + std::to_string(checker.kept) + " seq=" + std::to_string(state.lastSeq) +
        " gold=" + Shown(checker.gold) + " earn=" + std::to_string(checker.earned) +
        " spend=" + std::to_string(checker.spent) + " set=" + std::to_string(checker.set);
    if (checker.violations.empty()) {
        std::printf("ok %s\n", summary.c_str());
        return 0;
    }
    std::printf("violations=%zu %s\n", checker.violations.size(), summary.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") != 0) return CheckIntegrityOnly(argv[1]);
    if (argc == 4 && std::strcmp(argv[1], "--state") == 0) return CheckAgainstState(argv[2], argv[3]);
    std::fprintf(stderr, "usage: crashcheck [--state STATE_FILE] STORE_DB\n");
    return 2;
}
