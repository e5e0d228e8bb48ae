#pragma once
// The key-value preference store: typed int, float and string values under string keys.
//
// Every write is committed to the database before the call returns; reads come from an in-memory copy
// loaded when the store is created, so they never touch SQLite. A key holds one value of one type:
// writing another type replaces it, and reading a key with a getter of another type returns that
// getter's default (an int stored under "Money" does not read as a float). Keys are case-sensitive and
// may be any text, including the empty string.
//
// Real numbers are kept in double precision (SQLite's REAL): SetFloat stores a float exactly, SetDouble
// keeps amounts past a float's 24-bit mantissa exact (gold beyond 16,777,216), and both read either way
// (GetFloat narrows a double; a float written by an older build reads back unchanged through GetDouble).

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

class Database;

/// The type of a stored preference.
enum class PreferenceType { Int = 0, Float = 1, String = 2 };

/// "int", "float" or "string".
const char* PreferenceTypeName(PreferenceType type);

/// One stored preference, as listed for the console.
struct PreferenceEntry {
    std::string key;
    PreferenceType type = PreferenceType::Int;
    /// The value as text: decimal for int, shortest round-trip form for float, the string itself.
    std::string value;
};

class PreferenceStore {
public:
    /// Creates the preference table in `database` when missing and loads every key. `database` must
    /// outlive the store.
    explicit PreferenceStore(Database& database);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Stores an int under `key`, replacing any value of any type.
    void SetInt(std::string_view key, int value);
    /// The int under `key`, or `defaultValue` when the key is missing or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;

    /// Stores a float under `key`, replacing any value of any type (NaN and infinities are kept).
    void SetFloat(std::string_view key, float value);
    /// Stores a float under `key` and runs `alsoWrite` in the same transaction, so that the value and what
    /// `alsoWrite` writes reach the file together or not at all (a kill between them cannot split them).
    /// True when both were committed. When a write fails (logged) or `alsoWrite` returns false, neither is
    /// kept in the file; as after any failed write, the value still reads back for this session.
    bool SetFloatWith(std::string_view key, float value, const std::function<bool()>& alsoWrite);
    /// The float under `key`, or `defaultValue` when the key is missing or holds another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Stores a real number in double precision under `key` (the float type: GetFloat narrows it).
    void SetDouble(std::string_view key, double value);
    /// As SetFloatWith, in double precision.
    bool SetDoubleWith(std::string_view key, double value, const std::function<bool()>& alsoWrite);
    /// The real number under `key` in full precision, or `defaultValue`.
    double GetDouble(std::string_view key, double defaultValue = 0.0) const;

    /// Stores a string under `key`, replacing any value of any type.
    void SetString(std::string_view key, std::string_view value);
    /// The string under `key`, or `defaultValue` when the key is missing or holds another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// The type of the value under `key`; false when the key is missing.
    bool TryGetType(std::string_view key, PreferenceType& type) const;
    /// Removes `key`; nothing happens when it is missing.
    void DeleteKey(std::string_view key);
    /// Removes every preference key (the save file is untouched).
    void DeleteAll();

    /// Every key with its type and value as text, sorted by key.
    std::vector<PreferenceEntry> Keys() const;

    /// Keys whose latest value could not be written (a full disk, a read-only file): they read back
    /// this session and are written again by RetryUnsaved.
    std::size_t UnsavedCount() const { return _unsaved.size(); }
    /// Runs for each key RetryUnsaved writes, in the same transaction (the currency store adds the
    /// ledger row of a retried amount here); false fails the retry.
    void SetRetryWriter(std::function<bool(std::string_view key)> writer) {
        _retryWriter = std::move(writer);
    }
    /// Writes every unsaved key again, all in one transaction; true when they are all in the file now
    /// (or none was waiting).
    bool RetryUnsaved();
    /// Called when the outermost transaction that writes went through ends: keys written in it are
    /// saved when it committed, and wait for RetryUnsaved when it did not.
    void TransactionEnded(bool committed);
    /// The number of stored keys.
    std::size_t Count() const { return _values.size(); }

private:
    using Value = std::variant<int, double, std::string>;  // index matches PreferenceType
    void Write(std::string_view key, Value value);
    bool WriteRow(std::string_view key, const Value& value);
    void Remember(std::string_view key, Value value);
    void Load();

    void MarkSaved(std::string_view key, bool saved);

    Database& _database;
    std::map<std::string, Value, std::less<>> _values;
    std::set<std::string, std::less<>> _unsaved;
    std::set<std::string, std::less<>> _pending;  // written inside the open transaction
    std::function<bool(std::string_view key)> _retryWriter;
};

}  // namespace Engine
