/*
 * Stores typed values in their own SQLite table with a map as the copy for reading: construction
 * decodes each row into a variant, getters copy out of the map, and every setter goes through
 * Write, which runs the upsert and then updates the map. Single numbers, bools and strings are
 * bound as plain SQL values, while lists and documents are stored as JSON text. Number and bool
 * lists use the small reader and writer below; string lists and documents go through
 * nlohmann::json. The variant index is the type column, so reordering the alternatives would
 * change the meaning of existing rows.
 */
#include "engine/store/SaveFile.h"
#include "engine/core/JsonLimits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/ValueText.h"

namespace Engine {
namespace {

constexpr std::string_view CreateSql =
    "CREATE TABLE IF NOT EXISTS save_file ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr std::string_view SelectAllSql = "SELECT key, type, value FROM save_file";
constexpr std::string_view UpsertSql =
    "INSERT OR REPLACE INTO save_file (key, type, value) VALUES (?1, ?2, ?3)";
constexpr std::string_view DeleteSql = "DELETE FROM save_file WHERE key = ?1";
constexpr std::string_view DeleteAllSql = "DELETE FROM save_file";

// By default dump throws on invalid UTF-8. With this handler a bad byte becomes U+FFFD and the
// setter carries on.
constexpr auto Replace = nlohmann::json::error_handler_t::replace;

// Numeric and bool lists are written as JSON arrays by hand so that a float keeps its shortest
// round-trip text (and reads back through from_chars, bit for bit); the float specials, which JSON
// lacks, are written as the strings "nan", "inf" and "-inf".
template <class T, class Format>
std::string EncodeList(const T& values, Format format) {
    // The comma goes before each element but the first, so an empty list gives [] and the values 1
    // and 2 give [1,2].
    std::string text = "[";
    bool first = true;
    for (const auto& value : values) {
        if (!first) text += ',';
        first = false;
        text += format(value);
    }
    text += ']';
    return text;
}

// The quotes keep the array valid JSON: 1.5 and infinity become [1.5,"inf"]. ParseNumber takes
// them off again.
std::string FormatFloat(float value) {
    if (std::isfinite(value)) return StoreText::Float(value);
    return '"' + StoreText::Float(value) + '"';
}

// Narrows the view without copying, so the result still points into the caller's text. Text made
// up of blanks alone becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Splits "[a,b,c]" into its trimmed elements; nothing when the text is not such a list.
std::optional<std::vector<std::string_view>> SplitList(std::string_view text) {
    text = Trim(text);
    // The length test comes first because front and back need a non-empty view and size minus 2
    // must not wrap around.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = Trim(text.substr(1, text.size() - 2));
    std::vector<std::string_view> items;
    // Without this early return, [] would yield one empty element and be rejected as a bad number.
    if (text.empty()) return items;
    while (true) {
        std::size_t comma = text.find(',');
        // When no comma is left, substr with npos takes the rest, so the last element needs no
        // separate step. For [1,] that rest is an empty element, which the number and bool
        // decoders both refuse. Commas inside quotes would split too, so string lists do not come
        // through here. The views point into text, which has to outlive them.
        items.push_back(Trim(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return items;
}

template <class T>
bool ParseNumber(std::string_view item, T& value) {
    // The size test stops a lone quote from counting as both the opening and the closing one.
    // Quotes are removed around any element, so "5" in quotes reads as 5.
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
    if (item.empty()) return false;
    auto result = std::from_chars(item.data(), item.data() + item.size(), value);
    // Both tests are needed: the error code catches text that is no number or is out of range, and
    // the pointer catches leftovers. Reading 1.5 into an int stops at the dot with no error, and
    // only the pointer shows that the element was not used up.
    return result.ec == std::errc() && result.ptr == item.data() + item.size();
}

// All or nothing: one bad element rejects the whole list, so a caller does not get a shortened or
// partly zeroed one.
template <class T>
std::optional<std::vector<T>> DecodeNumbers(std::string_view text) {
    auto items = SplitList(text);
    if (!items) return std::nullopt;
    std::vector<T> values(items->size());
    for (std::size_t i = 0; i < items->size(); ++i)
        if (!ParseNumber((*items)[i], values[i])) return std::nullopt;
    return values;
}

std::optional<std::vector<bool>> DecodeBools(std::string_view text) {
    auto items = SplitList(text);
    if (!items) return std::nullopt;
    std::vector<bool> values;
    values.reserve(items->size());
    for (std::string_view item : *items) {
        // Only these exact lower-case words pass; True or 1 rejects the whole list.
        if (item != "true" && item != "false") return std::nullopt;
        values.push_back(item == "true");
    }
    return values;
}

// Uses a full JSON parser because strings may contain commas, brackets and escaped quotes.
std::optional<std::vector<std::string>> DecodeStrings(std::string_view text) {
    std::string problem;
    nlohmann::json document = JsonLimits::Parse(text, problem);
    // A discarded result from a failed parse is not an array either, so this test covers it as
    // well.
    if (!document.is_array()) return std::nullopt;
    std::vector<std::string> values;
    values.reserve(document.size());
    for (const auto& item : document) {
        if (!item.is_string()) return std::nullopt;
        values.push_back(item.get<std::string>());
    }
    return values;
}

}  // namespace

const char* SaveValueTypeName(SaveValueType type) {
    switch (type) {
        case SaveValueType::Int:
            return "int";
        case SaveValueType::Float:
            return "float";
        case SaveValueType::Bool:
            return "bool";
        case SaveValueType::String:
            return "string";
        case SaveValueType::IntList:
            return "int list";
        case SaveValueType::FloatList:
            return "float list";
        case SaveValueType::BoolList:
            return "bool list";
        case SaveValueType::StringList:
            return "string list";
        case SaveValueType::Json:
            return "json";
    }
    return "int";
}

SaveFile::SaveFile(Database& database) : _database(database) {
    _database.Execute(CreateSql);
    Load();
}

void SaveFile::Load() {
    Statement& select = _database.Prepare(SelectAllSql);
    while (select.Step()) {
        std::string key = select.Text(0);
        const std::int64_t type = select.Int(1);
        // Stays empty when a case cannot decode its column or when no case matches the type; the
        // test after the switch handles both alike.
        std::optional<Value> value;
        switch (static_cast<SaveValueType>(type)) {
            case SaveValueType::Int: {
                std::int64_t number = select.Int(2);
                // The column can hold 64 bits. A stored 2147483648 is one past the largest int and
                // leaves value empty.
                if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                    value = static_cast<int>(number);
                break;
            }
            case SaveValueType::Float:
                // SQLite stores NaN as NULL; nothing else writes NULL here.
                value = select.IsNull(2) ? std::numeric_limits<float>::quiet_NaN()
                                         : static_cast<float>(select.Real(2));
                break;
            case SaveValueType::Bool:
                // Write stores 1 for true, but any nonzero number reads as true.
                value = select.Int(2) != 0;
                break;
            case SaveValueType::String:
                value = select.Text(2);
                break;
            case SaveValueType::IntList:
                if (auto list = DecodeNumbers<int>(select.Text(2))) value = std::move(*list);
                break;
            case SaveValueType::FloatList:
                if (auto list = DecodeNumbers<float>(select.Text(2))) value = std::move(*list);
                break;
            case SaveValueType::BoolList:
                if (auto list = DecodeBools(select.Text(2))) value = std::move(*list);
                break;
            case SaveValueType::StringList:
                if (auto list = DecodeStrings(select.Text(2))) value = std::move(*list);
                break;
            case SaveValueType::Json: {
                std::string text = select.Text(2);
                // accept checks the syntax without building a document. Only the text is kept, and
                // GetJson parses it on request.
                if (nlohmann::json::accept(text)) value = JsonText{std::move(text)};
                break;
            }
        }
        if (value) {
            // The key is moved only on this path, so the log line below can still print it.
            _values.emplace(std::move(key), std::move(*value));
            continue;
        }
        // Left in the file untouched; the key reads as missing until it is written again.
        Log::Error("Store: save key '", key, "' in ", _database.Path(), " has an unreadable value (type ",
                   type, ", value '", select.Text(2), "'); it reads as its default");
    }
}

// Serves two purposes: Keys lists every value with this text, and Write stores it for lists and
// documents. Changing a list branch therefore changes what goes into the file, and the matching
// decoder in Load has to change with it.
std::string SaveFile::Encode(const Value& value) {
    switch (static_cast<SaveValueType>(value.index())) {
        case SaveValueType::Int:
            return std::to_string(std::get<int>(value));
        case SaveValueType::Float:
            return StoreText::Float(std::get<float>(value));
        case SaveValueType::Bool:
            return std::get<bool>(value) ? "true" : "false";
        case SaveValueType::String:
            return std::get<std::string>(value);
        case SaveValueType::IntList:
            return EncodeList(std::get<std::vector<int>>(value), [](int v) { return std::to_string(v); });
        case SaveValueType::FloatList:
            return EncodeList(std::get<std::vector<float>>(value), FormatFloat);
        case SaveValueType::BoolList:
            return EncodeList(std::get<std::vector<bool>>(value),
                              [](bool v) { return std::string(v ? "true" : "false"); });
        case SaveValueType::StringList:
            // An indent of -1 gives the compact form on one line.
            return nlohmann::json(std::get<std::vector<std::string>>(value)).dump(-1, ' ', false, Replace);
        case SaveValueType::Json:
            return std::get<JsonText>(value).text;
    }
    return {};
}

void SaveFile::Write(std::string_view key, Value value) {
    Statement& upsert = _database.Prepare(UpsertSql);
    upsert.Bind(1, key).Bind(2, static_cast<std::int64_t>(value.index()));
    switch (static_cast<SaveValueType>(value.index())) {
        case SaveValueType::Int:
            upsert.Bind(3, static_cast<std::int64_t>(std::get<int>(value)));
            break;
        case SaveValueType::Float:
            // Every float fits exactly in a double, so the narrowing in Load gives back the same
            // value.
            upsert.Bind(3, static_cast<double>(std::get<float>(value)));
            break;
        case SaveValueType::Bool:
            upsert.Bind(3, static_cast<std::int64_t>(std::get<bool>(value) ? 1 : 0));
            break;
        case SaveValueType::String:
            // Plain text has no JSON step, so invalid UTF-8 is not replaced here as it is inside a
            // string list.
            upsert.Bind(3, std::string_view(std::get<std::string>(value)));
            break;
        case SaveValueType::StringList: {
            // Keep in memory exactly what a restart will read (invalid UTF-8 replaced).
            std::string text = Encode(value);
            // The type number was bound earlier, but it still fits, since the value remains a
            // string list. An element with the byte 0xFF is now held with U+FFFD in its place.
            value = std::move(DecodeStrings(text).value());
            upsert.Bind(3, std::string_view(text));
            break;
        }
        // Covers int, float and bool lists and JSON documents, which are all stored as the text
        // Encode returns.
        default:
            upsert.Bind(3, std::string_view(Encode(value)));
            break;
    }
    // The value stays readable this session even when the write fails (the failure is logged).
    upsert.Run("write save key", key);
    auto found = _values.find(key);
    if (found != _values.end())
        found->second = std::move(value);
    else
        _values.emplace(std::string(key), std::move(value));
}

// Null means either a missing key or another type, so getters need a single test. The pointer
// leads into the map and lasts until the key is erased or changes type, which is why getters copy
// the value out at once.
template <class T>
const T* SaveFile::Find(std::string_view key) const {
    auto found = _values.find(key);
    return found == _values.end() ? nullptr : std::get_if<T>(&found->second);
}

void SaveFile::SetInt(std::string_view key, int value) {
    Write(key, value);
}

int SaveFile::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

void SaveFile::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

float SaveFile::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void SaveFile::SetBool(std::string_view key, bool value) {
    // The argument's own type picks the variant alternative: a bool gives index 2, not the 0 of an
    // int, and that index becomes the stored type.
    Write(key, value);
}

bool SaveFile::GetBool(std::string_view key, bool defaultValue) const {
    const bool* value = Find<bool>(key);
    return value ? *value : defaultValue;
}

void SaveFile::SetString(std::string_view key, std::string_view value) {
    // The conversion is spelled out because std::string's constructor from a view is explicit and
    // the variant would not apply it.
    Write(key, std::string(value));
}

std::string SaveFile::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void SaveFile::SetIntList(std::string_view key, std::span<const int> values) {
    // The span only borrows the caller's elements, so the map needs a vector of its own.
    Write(key, std::vector<int>(values.begin(), values.end()));
}

std::vector<int> SaveFile::GetIntList(std::string_view key, std::vector<int> defaultValue) const {
    const auto* value = Find<std::vector<int>>(key);
    // A found list is copied so that the map keeps its own, while the default is this function's
    // parameter and can be moved out.
    return value ? *value : std::move(defaultValue);
}

void SaveFile::SetFloatList(std::string_view key, std::span<const float> values) {
    Write(key, std::vector<float>(values.begin(), values.end()));
}

std::vector<float> SaveFile::GetFloatList(std::string_view key, std::vector<float> defaultValue) const {
    const auto* value = Find<std::vector<float>>(key);
    return value ? *value : std::move(defaultValue);
}

// Takes the vector itself because std::vector<bool> may pack its elements as bits and offers no
// array of bool for a span to view.
void SaveFile::SetBoolList(std::string_view key, const std::vector<bool>& values) {
    Write(key, values);
}

std::vector<bool> SaveFile::GetBoolList(std::string_view key, std::vector<bool> defaultValue) const {
    const auto* value = Find<std::vector<bool>>(key);
    return value ? *value : std::move(defaultValue);
}

void SaveFile::SetStringList(std::string_view key, std::span<const std::string> values) {
    Write(key, std::vector<std::string>(values.begin(), values.end()));
}

std::vector<std::string> SaveFile::GetStringList(std::string_view key,
                                                 std::vector<std::string> defaultValue) const {
    const auto* value = Find<std::vector<std::string>>(key);
    return value ? *value : std::move(defaultValue);
}

// The document is kept as text, so later changes to the caller's object have no effect. JSON has
// no NaN or infinity, and nlohmann::json writes such a number as null, so it reads back as null.
void SaveFile::SetJson(std::string_view key, const nlohmann::json& document) {
    Write(key, JsonText{document.dump(-1, ' ', false, Replace)});
}

// Parses the stored text on each call; a caller that needs several fields does better to keep the
// result.
nlohmann::json SaveFile::GetJson(std::string_view key, const nlohmann::json& defaultValue) const {
    const JsonText* value = Find<JsonText>(key);
    if (!value) return defaultValue;
    std::string problem;
    nlohmann::json document = JsonLimits::Parse(value->text, problem);
    // Text the parser discards gives the default. A stored null is a valid document and is
    // returned as null.
    return document.is_discarded() ? defaultValue : document;
}

nlohmann::json SaveFile::GetJson(std::string_view key) const {
    // A default-constructed document is null, so a missing key and a stored null look the same
    // here; HasKey tells them apart.
    return GetJson(key, nlohmann::json());
}

bool SaveFile::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

// Leaves type unchanged when it returns false, so the caller must check the result before using
// it.
bool SaveFile::TryGetType(std::string_view key, SaveValueType& type) const {
    auto found = _values.find(key);
    if (found == _values.end()) return false;
    type = static_cast<SaveValueType>(found->second.index());
    return true;
}

void SaveFile::DeleteKey(std::string_view key) {
    // Runs even for a key missing from memory, so that an unreadable row can be deleted too.
    _database.Prepare(DeleteSql).Bind(1, key).Run("delete save key", key);
    auto found = _values.find(key);
    if (found != _values.end()) _values.erase(found);
}

void SaveFile::DeleteAll() {
    // Rows that Load could not read go as well, so more rows may be removed than Count reported.
    _database.Prepare(DeleteAllSql).Run("delete all save keys");
    _values.clear();
}

std::vector<SaveEntry> SaveFile::Keys() const {
    std::vector<SaveEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values)
        entries.push_back({key, static_cast<SaveValueType>(value.index()), Encode(value)});
    return entries;
}

}  // namespace Engine
