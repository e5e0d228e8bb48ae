#pragma once
// The save file: typed values by string key, for the fields of saveable components (ints, floats,
// bools, text, lists of those, and JSON documents for anything else).
//
// It lives in its own table of the store's database. Every write is committed before the call returns;
// reads come from an in-memory copy loaded when the save file is created. A key holds one value of one
// type: writing another type replaces it, and a getter of another type returns its default (a bool is
// not read as an int, a float list not as an int list). Text inside lists and documents is UTF-8;
// invalid bytes there are replaced with U+FFFD. Keys are case-sensitive, any text.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Database;

/// The type of a value in the save file.
enum class SaveValueType {
    Int = 0,
    Float = 1,
    Bool = 2,
    String = 3,
    IntList = 4,
    FloatList = 5,
    BoolList = 6,
    StringList = 7,
    Json = 8,
};

/// "int", "float", "bool", "string", "int list", "float list", "bool list", "string list" or "json".
const char* SaveValueTypeName(SaveValueType type);

/// One stored save-file value, as listed for debugging.
struct SaveEntry {
    std::string key;
    SaveValueType type = SaveValueType::Int;
    /// The value as text: numbers and bools as in JSON, a string itself, lists and documents as JSON.
    std::string value;
};

class SaveFile {
public:
    /// Creates the save table in `database` when missing and loads every key. `database` must outlive
    /// the save file.
    explicit SaveFile(Database& database);
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    /// Stores an int under `key`.
    void SetInt(std::string_view key, int value);
    /// The int under `key`, or `defaultValue` when missing or of another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores a float under `key` (NaN and infinities are kept).
    void SetFloat(std::string_view key, float value);
    /// The float under `key`, or `defaultValue` when missing or of another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Stores a bool under `key`.
    void SetBool(std::string_view key, bool value);
    /// The bool under `key`, or `defaultValue` when missing or of another type.
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    /// Stores text under `key` (any bytes).
    void SetString(std::string_view key, std::string_view value);
    /// The text under `key`, or `defaultValue` when missing or of another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Stores a list of ints under `key`.
    void SetIntList(std::string_view key, std::span<const int> values);
    /// The int list under `key`, or `defaultValue` when missing or of another type.
    std::vector<int> GetIntList(std::string_view key, std::vector<int> defaultValue = {}) const;
    /// Stores a list of floats under `key` (a position is a list of three).
    void SetFloatList(std::string_view key, std::span<const float> values);
    /// The float list under `key`, or `defaultValue` when missing or of another type.
    std::vector<float> GetFloatList(std::string_view key, std::vector<float> defaultValue = {}) const;
    /// Stores a list of bools under `key`.
    void SetBoolList(std::string_view key, const std::vector<bool>& values);
    /// The bool list under `key`, or `defaultValue` when missing or of another type.
    std::vector<bool> GetBoolList(std::string_view key, std::vector<bool> defaultValue = {}) const;
    /// Stores a list of strings under `key`.
    void SetStringList(std::string_view key, std::span<const std::string> values);
    /// The string list under `key`, or `defaultValue` when missing or of another type.
    std::vector<std::string> GetStringList(std::string_view key,
                                           std::vector<std::string> defaultValue = {}) const;

    /// Stores a JSON document under `key` (for values no other type fits).
    void SetJson(std::string_view key, const nlohmann::json& document);
    /// The document under `key`, or `defaultValue` when missing or of another type.
    nlohmann::json GetJson(std::string_view key, const nlohmann::json& defaultValue) const;
    /// The document under `key`, or null when missing or of another type.
    nlohmann::json GetJson(std::string_view key) const;

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// The type of the value under `key`; false when the key is missing.
    bool TryGetType(std::string_view key, SaveValueType& type) const;
    /// Removes `key`; nothing happens when it is missing.
    void DeleteKey(std::string_view key);
    /// Removes every save-file key (the preferences are untouched).
    void DeleteAll();

    /// Every key with its type and value as text, sorted by key.
    std::vector<SaveEntry> Keys() const;
    /// The number of stored keys.
    std::size_t Count() const { return _values.size(); }

private:
    struct JsonText {
        std::string text;  // a compact, valid JSON document
    };
    // The index of each alternative is its SaveValueType.
    using Value = std::variant<int, float, bool, std::string, std::vector<int>, std::vector<float>,
                               std::vector<bool>, std::vector<std::string>, JsonText>;
    void Write(std::string_view key, Value value);
    static std::string Encode(const Value& value);
    void Load();
    template <class T>
    const T* Find(std::string_view key) const;

    Database& _database;
    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace Engine
