/*
 * Holds typed values in a map that mirrors one SQLite table: construction loads the rows, getters
 * answer from the map alone, and setters write the row before they update the map. A value whose
 * write fails outside a transaction still enters the map, and its key joins a set that
 * RetryUnsaved writes again in a single transaction. A key written while a transaction is open
 * goes into a pending set instead, and TransactionEnded has to be called afterwards to settle it.
 * The variant index doubles as the number in the type column, so the enum, the variant and
 * existing rows must agree.
 */
#include "engine/store/PreferenceStore.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/ValueText.h"

namespace Engine {
namespace {

// Each value is kept in its SQL type (INTEGER, REAL, TEXT) so the file reads plainly in the sqlite3
// shell; the type column keeps a float that happens to be whole from reading back as an int.
constexpr std::string_view CreateSql =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr std::string_view SelectAllSql = "SELECT key, type, value FROM preferences";
// Type and value are replaced together, so a key that changes from int to string cannot keep its
// old type number.
constexpr std::string_view UpsertSql =
    "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)";
constexpr std::string_view DeleteSql = "DELETE FROM preferences WHERE key = ?1";
constexpr std::string_view DeleteAllSql = "DELETE FROM preferences";

}  // namespace

const char* PreferenceTypeName(PreferenceType type) {
    switch (type) {
        case PreferenceType::Int:
            return "int";
        case PreferenceType::Float:
            return "float";
        case PreferenceType::String:
            return "string";
    }
    // Reached only when type holds a number outside the enum, for instance 7 cast to
    // PreferenceType.
    return "int";
}

PreferenceStore::PreferenceStore(Database& database) : _database(database) {
    // The table must exist first, because SQLite cannot prepare Load's SELECT against a missing
    // table.
    _database.Execute(CreateSql);
    Load();
}

void PreferenceStore::Load() {
    Statement& select = _database.Prepare(SelectAllSql);
    while (select.Step()) {
        std::string key = select.Text(0);
        std::int64_t type = select.Int(1);
        if (type == static_cast<int>(PreferenceType::Int)) {
            std::int64_t value = select.Int(2);
            // SQLite integers have 64 bits. A row holding 3000000000 fails this test and drops to
            // the log line below instead of wrapping to a negative int. The key is moved only on
            // paths that continue, so the log can still print it.
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                _values.emplace(std::move(key), static_cast<int>(value));
                continue;
            }
        } else if (type == static_cast<int>(PreferenceType::Float)) {
            // SQLite stores NaN as NULL; nothing else writes NULL here.
            double value = select.IsNull(2) ? std::numeric_limits<double>::quiet_NaN() : select.Real(2);
            _values.emplace(std::move(key), value);
            continue;
        } else if (type == static_cast<int>(PreferenceType::String)) {
            _values.emplace(std::move(key), select.Text(2));
            continue;
        }
        // Left in the file untouched; the key reads as missing until it is written again.
        Log::Error("Store: preference '", key, "' in ", _database.Path(), " has an unreadable value (type ",
                   type, ", value '", select.Text(2), "'); it reads as its default");
    }
}

// Binds the variant index as the type and the value in its own SQL type, then reports whether the
// statement ran. It touches neither the map nor the key sets, so each caller has to record the
// outcome itself.
bool PreferenceStore::WriteRow(std::string_view key, const Value& value) {
    Statement& upsert = _database.Prepare(UpsertSql);
    upsert.Bind(1, key).Bind(2, static_cast<std::int64_t>(value.index()));
    switch (static_cast<PreferenceType>(value.index())) {
        case PreferenceType::Int:
            upsert.Bind(3, static_cast<std::int64_t>(std::get<int>(value)));
            break;
        case PreferenceType::Float:
            upsert.Bind(3, std::get<double>(value));
            break;
        case PreferenceType::String:
            upsert.Bind(3, std::string_view(std::get<std::string>(value)));
            break;
    }
    return upsert.Run("write preference", key);
}

// The map's transparent comparator finds a string_view directly, so a std::string key is built
// only for a new entry. Assigning to an existing entry also switches its type when the new value
// has another one.
void PreferenceStore::Remember(std::string_view key, Value value) {
    auto found = _values.find(key);
    if (found != _values.end())
        found->second = std::move(value);
    else
        _values.emplace(std::string(key), std::move(value));
}

void PreferenceStore::MarkSaved(std::string_view key, bool saved) {
    if (saved) {
        if (auto found = _unsaved.find(key); found != _unsaved.end()) _unsaved.erase(found);
        // With two keys waiting, saving one leaves the write problem in place; it is cleared once
        // the set is empty.
        if (_unsaved.empty()) _database.ClearWriteProblem();
    } else {
        _unsaved.emplace(key);
    }
}

void PreferenceStore::Write(std::string_view key, Value value) {
    // The value stays readable this session even when the write fails (the failure is logged), and is
    // written again by RetryUnsaved. Inside a transaction, the transaction's commit decides.
    const bool written = WriteRow(key, value);
    if (_database.InTransaction())
        _pending.emplace(key);
    else
        MarkSaved(key, written);
    // Comes last because it moves the value away, and WriteRow has to read it first.
    Remember(key, std::move(value));
}

// After a rollback the map still holds the newer values while the file does not, so the pending
// keys join the unsaved ones. MarkSaved changes only _unsaved, which leaves the set being looped
// over intact.
void PreferenceStore::TransactionEnded(bool committed) {
    for (const std::string& key : _pending)
        MarkSaved(key, committed);
    _pending.clear();
}

bool PreferenceStore::RetryUnsaved() {
    if (_unsaved.empty()) return true;
    Database::Transaction transaction(_database);
    if (!transaction.IsOpen()) return false;
    // WriteRow is used here rather than Write, which would also enter the key in one of the sets,
    // possibly the one being looped over. An early return skips the commit and leaves _unsaved
    // whole, so the next call starts again with every key.
    for (const std::string& key : _unsaved) {
        auto found = _values.find(key);
        // A waiting key may have left the map through DeleteKey or DeleteAll, which do not touch
        // _unsaved. Its row is then deleted instead of written.
        const bool ok = found != _values.end()
                            ? WriteRow(key, found->second)
                            : _database.Prepare(DeleteSql).Bind(1, key).Run("delete preference", key);
        if (!ok || (_retryWriter && !_retryWriter(key))) return false;
    }
    if (!transaction.Commit()) return false;
    // Emptied only after the commit, since until then the rows just written can still be lost.
    _unsaved.clear();
    _database.ClearWriteProblem();
    return true;
}

bool PreferenceStore::SetFloatWith(std::string_view key, float value,
                                   const std::function<bool()>& alsoWrite) {
    return SetDoubleWith(key, static_cast<double>(value), alsoWrite);
}

bool PreferenceStore::SetDoubleWith(std::string_view key, double value,
                                    const std::function<bool()>& alsoWrite) {
    const Value stored = value;
    bool kept = false;
    {
        // The inner block ends this transaction before InTransaction is asked below, so a true
        // answer there means that an outer one is still open.
        Database::Transaction transaction(_database);
        // The order matters: alsoWrite runs only once the row is written, and an empty function
        // counts as success. Any false result skips the commit and leaves kept false.
        if (transaction.IsOpen() && WriteRow(key, stored) && (!alsoWrite || alsoWrite()))
            kept = transaction.Commit();
    }
    // Nested in an outer transaction, its commit decides; otherwise a lost write waits for a retry.
    if (_database.InTransaction())
        _pending.emplace(key);
    else
        MarkSaved(key, kept);
    Remember(key, value);
    return kept;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // Widening is exact: 0.1f is stored as about 0.10000000149, and GetFloat narrows that back to
    // the same float.
    Write(key, static_cast<double>(value));
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    // A stored 16777217.0 comes back as 16777216.0f, the nearest float; GetDouble returns it
    // whole.
    return static_cast<float>(GetDouble(key, static_cast<double>(defaultValue)));
}

void PreferenceStore::SetDouble(std::string_view key, double value) {
    Write(key, value);
}

double PreferenceStore::GetDouble(std::string_view key, double defaultValue) const {
    auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    // get_if yields null for another type, where std::get would throw.
    const double* value = std::get_if<double>(&found->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = _values.find(key);
    if (found == _values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

// When the key is missing, type keeps whatever the caller had in it.
bool PreferenceStore::TryGetType(std::string_view key, PreferenceType& type) const {
    auto found = _values.find(key);
    if (found == _values.end()) return false;
    type = static_cast<PreferenceType>(found->second.index());
    return true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    // Runs even for a key missing from memory, so that an unreadable row can be deleted too.
    _database.Prepare(DeleteSql).Bind(1, key).Run("delete preference", key);
    auto found = _values.find(key);
    if (found != _values.end()) _values.erase(found);
}

void PreferenceStore::DeleteAll() {
    // One statement for the whole table also removes rows that Load could not read and the map
    // therefore lacks.
    _database.Prepare(DeleteAllSql).Run("delete all preferences");
    _values.clear();
}

std::vector<PreferenceEntry> PreferenceStore::Keys() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(_values.size());
    // Map order supplies the sorting. Unreadable rows are absent, as the list is built from
    // memory.
    for (const auto& [key, value] : _values) {
        PreferenceEntry entry{key, static_cast<PreferenceType>(value.index()), {}};
        switch (entry.type) {
            case PreferenceType::Int:
                entry.value = std::to_string(std::get<int>(value));
                break;
            case PreferenceType::Float:
                entry.value = StoreText::Real(std::get<double>(value));
                break;
            case PreferenceType::String:
                entry.value = std::get<std::string>(value);
                break;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace Engine
