/*
 * Turns resource paths into files under one asset folder, and caches the parsed JSON documents and
 * prefabs built from them. A path is first normalised as text, then tried against the folder and
 * its "Resources" subfolder, and the resolved file must still lie inside the folder. JSON and
 * prefab requests share one cache entry per path string, which keeps failures as well as
 * documents. The data readers take their document from that cache and write its values through
 * reflected type information into objects that the caller's callbacks supply. Plain text reads and
 * listings go to the disk on every call.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/assets/Prefab.h"
#include "engine/core/JsonLimits.h"

namespace Engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Tried in this order, so an exact file name wins over an added extension, and "items" finds
// items.json before items.txt.
constexpr const char* kExtensions[] = {"", ".json", ".txt"};

// A function-local static is built on first use, so another static object may ask for the default
// root during start-up. Changing it affects only Assets constructed afterwards, since each one
// keeps its own _root.
fs::path& DefaultRootStorage() {
#ifdef MM_ASSET_DIR
    static fs::path root = MM_ASSET_DIR;
#else
    static fs::path root = "assets";
#endif
    return root;
}

// Resolves symbolic links in the part of the path that exists, because Find and List compare this
// root with canonical file paths; an unresolved link in the root would make every file look
// outside. weakly_canonical also accepts a folder that does not exist yet. Errors fall back to a
// purely textual clean-up instead of throwing.
fs::path Absolute(fs::path root) {
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    if (ec) absolute = root;
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

/// Checks the shape of a resource path and returns it with "." and empty segments removed.
std::optional<std::string> Normalise(std::string_view path, bool allowEmpty, std::string& error) {
    const std::string quoted = "resource path '" + std::string(path) + "'";
    // A leading backslash is tested by hand because it is an ordinary character on some platforms;
    // is_absolute adds forms such as a drive letter where the platform has them.
    if (!path.empty() && (path.front() == '/' || path.front() == '\\' || fs::path(path).is_absolute())) {
        error = quoted + " is absolute; resource paths are relative to the asset folder";
        return std::nullopt;
    }
    std::string out;
    size_t start = 0;
    // The "<=" gives the text after the last slash its own pass, even when it is empty. "a//./b/"
    // yields the segments "a", "", ".", "b" and "", and comes out as "a/b".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view segment = path.substr(start, slash - start);
        if (segment == "..") {
            error = quoted + " is refused: '..' would leave the asset folder";
            return std::nullopt;
        }
        // System calls end a path at a NUL, so the file opened would differ from the name checked
        // here.
        if (segment.find('\0') != std::string_view::npos) {
            error = quoted + " holds a NUL character";
            return std::nullopt;
        }
        if (!segment.empty() && segment != ".") {
            if (!out.empty()) out += '/';
            out += segment;
        }
        start = slash + 1;
    }
    // Paths such as "." also end up empty. List allows that to mean the whole folder, while Find
    // needs a file name.
    if (out.empty() && !allowEmpty) {
        error = quoted + " is empty";
        return std::nullopt;
    }
    return out;
}

// Compares text only, so both paths must already be resolved. With root /a/assets, /a/other/x
// gives "../other/x" and is outside; the root itself gives "." and does not count as inside.
bool Inside(const fs::path& file, const fs::path& root) {
    const fs::path relative = file.lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// Removes one extension at most, so "a.txt.json" becomes "a.txt". The strict size test keeps a
// name that is nothing but the extension.
std::string StripDataExtension(std::string path) {
    for (const char* ext : {".json", ".txt"}) {
        const std::string_view e(ext);
        if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) {
            path.resize(path.size() - e.size());
            break;
        }
    }
    return path;
}

}  // namespace

Assets::Assets() : Assets(DefaultRoot()) {}

Assets::Assets(fs::path root) : _root(Absolute(std::move(root))) {}

Assets::~Assets() = default;

fs::path Assets::DefaultRoot() {
    return DefaultRootStorage();
}

void Assets::SetDefaultRoot(fs::path root) {
    DefaultRootStorage() = std::move(root);
}

void Assets::SetRoot(fs::path root) {
    _root = Absolute(std::move(root));
    // Entries are keyed by resource path without the root, so old ones would answer for files of
    // the previous folder. Documents that callers still hold live on through their shared
    // pointers.
    _entries.clear();
}

// The first regular file found decides: "Data/items" tries the three extensions under the root,
// then the same three under Resources. If that file resolves outside the root the search stops
// with an error rather than trying the next candidate. `error` is written only on failure,
// `display` only on success.
std::optional<fs::path> Assets::Find(std::string_view resourcePath, std::string& error,
                                     std::string* display) const {
    const std::optional<std::string> relative = Normalise(resourcePath, false, error);
    if (!relative) return std::nullopt;
    std::error_code ec;
    // Resolved again on each call, because the folder may have been created, or become a link,
    // after _root was set.
    const fs::path root = Absolute(_root);
    for (const fs::path& base : {root, root / "Resources"}) {
        for (const char* ext : kExtensions) {
            const fs::path candidate = base / (*relative + ext);
            // A missing candidate is the normal case here, so the error code is ignored and the
            // next name is tried.
            if (!fs::is_regular_file(candidate, ec)) continue;
            const fs::path real = fs::canonical(candidate, ec);
            if (ec || !Inside(real, root)) {
                error = "resource path '" + std::string(resourcePath) +
                        "' is refused: it leads outside the asset folder (symbolic link to " + real.string() +
                        ")";
                return std::nullopt;
            }
            // Uses the candidate rather than the resolved path, so messages show the name within
            // the asset folder, such as "Resources/Data/items.json", even when it is a link.
            if (display) *display = candidate.lexically_relative(root).generic_string();
            return real;
        }
    }
    error = "no resource '" + std::string(resourcePath) + "' in " + root.string();
    return std::nullopt;
}

std::optional<fs::path> Assets::Resolve(std::string_view resourcePath, std::string& error) const {
    return Find(resourcePath, error, nullptr);
}

// Tells only that a file is found; it is neither read nor parsed, so loading it may still fail.
bool Assets::Exists(std::string_view resourcePath) const {
    std::string error;
    return Find(resourcePath, error, nullptr).has_value();
}

std::string Assets::DisplayName(std::string_view resourcePath) const {
    std::string error, display;
    if (Find(resourcePath, error, &display)) return display;
    return std::string(resourcePath);
}

namespace {
std::optional<std::string> ReadFile(const fs::path& file, std::string& error) {
    std::error_code ec;
    // Find has already checked this, but the file can change before it is opened. A file that has
    // vanished passes this test and is reported by the failed open below.
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
        error = file.string() + " is not a regular file";
        return std::nullopt;
    }
    // Binary mode keeps line endings untranslated, so the byte positions in parse errors match the
    // file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {  // the stream library throws on some read errors
        error = "cannot read " + file.string() + ": " + e.what();
        return std::nullopt;
    }
    if (in.bad()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return text;
}
}  // namespace

// Nothing is cached, so each call reads the file again and each failure is logged again.
std::optional<std::string> Assets::ReadText(std::string_view resourcePath) const {
    std::string error;
    std::optional<fs::path> file = Find(resourcePath, error, nullptr);
    std::optional<std::string> text = file ? ReadFile(*file, error) : std::nullopt;
    if (!text) Log::Error("Assets: ", error);
    return text;
}

std::vector<std::string> Assets::List(std::string_view folder, bool recursive) const {
    std::string error;
    const std::optional<std::string> relative = Normalise(folder, true, error);
    if (!relative) {
        Log::Error("Assets: ", error);
        return {};
    }
    std::set<std::string> found;
    const fs::path root = Absolute(_root);
    const fs::path resources = root / "Resources";
    auto visit = [&](const fs::path& base, const fs::directory_entry& entry) {
        std::error_code ec;
        if (!entry.is_regular_file(ec)) return;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.') return;
        // Without this a recursive listing of the root would return the same file as both
        // "Resources/x" and "x".
        if (base == root && Inside(entry.path(), resources)) return;  // listed from the Resources base
        // Applies Find's rule, so links that lead outside the root, or lead nowhere, are left out
        // without a message.
        const fs::path real = fs::canonical(entry.path(), ec);
        if (ec || !Inside(real, root)) return;
        found.insert(StripDataExtension(entry.path().lexically_relative(base).generic_string()));
    };
    for (const fs::path& base : {root, resources}) {
        const fs::path dir = relative->empty() ? base : base / *relative;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        // The folder itself may be a link. The root needs its own comparison because Inside is
        // false for it.
        const fs::path realDir = fs::canonical(dir, ec);
        if (ec || (realDir != root && !Inside(realDir, root))) continue;
        if (recursive) {
            // Advancing with an error code instead of a range-for avoids exceptions; an error ends
            // the walk of this base and keeps the names already found.
            for (auto it = fs::recursive_directory_iterator(dir, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                visit(base, *it);
        } else {
            for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
                 it.increment(ec))
                visit(base, *it);
        }
    }
    return {found.begin(), found.end()};
}

std::shared_ptr<const json> Assets::ParseJson(std::string_view text, std::string_view source,
                                              std::string* error) {
    std::string message;
    try {
        // Measured on the raw text, before any document is built from it.
        if (JsonLimits::Depth(text) > JsonLimits::MaxDepth)
            throw std::runtime_error("nested deeper than " + std::to_string(JsonLimits::MaxDepth) +
                                     " levels");
        return std::make_shared<const json>(json::parse(text.begin(), text.end(), nullptr, true, true));
    } catch (const json::parse_error& e) {
        // e.byte counts the characters read, the offending one included.
        const size_t at = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        size_t line = 1, lineStart = 0;
        for (size_t i = 0; i < at; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        std::string reason = e.what();
        // Cuts the library's prefix, which carries its own position, and keeps the text after the
        // colon. A message of another form is kept whole.
        if (const size_t p = reason.find("parse error"); p != std::string::npos)
            if (const size_t colon = reason.find(": ", p); colon != std::string::npos)
                reason = reason.substr(colon + 2);
        std::ostringstream out;
        out << source << ": line " << line << ", column " << (at - lineStart + 1) << " (byte " << e.byte
            << "): " << reason;
        message = out.str();
    } catch (const std::exception& e) {
        message = std::string(source) + ": " + e.what();
    }
    // A caller that passes `error` takes over the reporting; otherwise the message is logged here.
    if (error)
        *error = message;
    else
        Log::Error("Assets: ", message);
    return nullptr;
}

// Failures are stored too, so a missing or broken file is not tried again until its entry is
// removed. The key is the path as given, so "a" and "a.json" get separate entries even for the
// same file. The reference must not be used after the entry is erased.
Assets::Entry& Assets::Load(std::string_view resourcePath) {
    const std::string key(resourcePath);
    if (auto it = _entries.find(key); it != _entries.end()) return it->second;
    Entry entry;
    std::string error;
    if (std::optional<fs::path> file = Find(resourcePath, error, &entry.source)) {
        if (std::optional<std::string> text = ReadFile(*file, error))
            entry.document = ParseJson(*text, entry.source, &entry.error);
        else
            entry.error = error;
    } else {
        // Find sets the display name only on success, so a failed entry falls back to the
        // requested path.
        entry.source = key;
        entry.error = error;
    }
    return _entries.emplace(key, std::move(entry)).first->second;
}

std::shared_ptr<const json> Assets::LoadJson(std::string_view resourcePath, std::string* error) {
    Entry& entry = Load(resourcePath);
    if (!entry.document) {
        if (error) {
            *error = entry.error;
        } else if (!entry.logged) {
            // Logs a failure once per entry, however often it is requested. Passing `error`
            // neither logs nor uses up that one message.
            entry.logged = true;
            Log::Error("Assets: ", entry.error);
        }
    }
    return entry.document;
}

std::shared_ptr<const Prefab> Assets::LoadPrefab(std::string_view resourcePath, std::string* error) {
    Entry& entry = Load(resourcePath);
    // The prefab is built on the first request from the cached document, so later requests share
    // it without parsing again.
    if (!entry.prefab && entry.document) {
        if (entry.document->is_object())
            entry.prefab = std::make_shared<const Prefab>(entry.source, entry.document);
        else
            entry.prefabError =
                entry.source + ": a prefab is a JSON object, got " + entry.document->type_name();
    }
    if (!entry.prefab) {
        const std::string& why = entry.document ? entry.prefabError : entry.error;
        // A file can be valid JSON yet no prefab, so the two failures keep separate messages and
        // flags. A load failure shares its flag with LoadJson and is logged once between them.
        bool& logged = entry.document ? entry.prefabLogged : entry.logged;
        if (error) {
            *error = why;
        } else if (!logged) {
            logged = true;
            Log::Error("Assets: ", why);
        }
    }
    return entry.prefab;
}

void Assets::UnloadUnusedAssets() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        Entry& entry = it->second;
        // A count of 1 means that only the cache holds the object. The prefab goes first because
        // it was given the document and may keep it in use.
        if (entry.prefab && entry.prefab.use_count() == 1) entry.prefab.reset();
        // Entries that failed to load have no document and are dropped as well, so the next
        // request looks for the file again.
        if (!entry.prefab && (!entry.document || entry.document.use_count() == 1))
            it = _entries.erase(it);
        else
            ++it;
    }
}

size_t Assets::CachedCount() const {
    return _entries.size();
}

// ---------------------------------------------------------------- data tables

size_t ReadDataFields(const TypeInfo& info, void* object, const json& values, std::string_view source) {
    // Returns the number of problems, and a value that is not an object counts as one. Fields the
    // JSON does not name are left as they were, and a bad field does not stop the others from
    // being set.
    if (!values.is_object()) {
        Log::Error(source, ": expected an object of ", info.name, " fields, got ", values.type_name());
        return 1;
    }
    size_t errors = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const FieldInfo* field = info.FindField(it.key());
        std::string error;
        if (!field)
            error = "no such field";
        else if (field->isReference)
            error = "a data file cannot refer to objects";
        else
            field->set(object, it.value(), error);
        // An empty message means success, which is how a failed set is recognised.
        if (!error.empty()) {
            Log::Error(source, ": field '", it.key(), "' of ", info.name, ": ", error);
            ++errors;
        }
    }
    return errors;
}

// The document a data read works on, with its display name in `source`; null (logged) when the type is
// not registered or the file does not load.
std::shared_ptr<const json> Assets::DataDocument(std::string_view resourcePath, const TypeInfo* info,
                                                 const char* typeName, std::string& source) {
    if (!info) {
        Log::Error("Assets: cannot read '", resourcePath, "': type ", typeName,
                   " is not registered for reflection");
        return nullptr;
    }
    // Without an error pointer LoadJson logs only the first failure of an entry, so repeated reads
    // of a broken file return null quietly.
    std::shared_ptr<const json> document = LoadJson(resourcePath);
    if (document) source = DisplayName(resourcePath);
    return document;
}

// False means that no field was written. True means that the fields were processed, though some
// may have been rejected and logged.
bool Assets::ReadDataObject(std::string_view resourcePath, std::string_view member, const TypeInfo* info,
                            void* object, const char* typeName) {
    std::string source;
    std::shared_ptr<const json> document = DataDocument(resourcePath, info, typeName, source);
    if (!document) return false;
    const json* fields = document.get();
    if (!member.empty()) {
        // A document that is not an object takes the end iterator and is reported as lacking the
        // member.
        const auto it = document->is_object() ? document->find(member) : document->end();
        if (it == document->end()) {
            Log::Error(source, ": no member '", member, "' of ", info->name, " fields");
            return false;
        }
        fields = &*it;
        source += ": " + std::string(member);
    }
    if (!fields->is_object()) {
        Log::Error(source, ": expected an object of ", info->name, " fields, got ", fields->type_name());
        return false;
    }
    ReadDataFields(*info, object, *fields, source);
    return true;
}

size_t Assets::ReadDataList(std::string_view resourcePath, std::string_view member, const TypeInfo* info,
                            const char* typeName, const std::function<void*()>& append, BadField badField,
                            const std::function<void()>& dropLast) {
    std::string source;
    std::shared_ptr<const json> document = DataDocument(resourcePath, info, typeName, source);
    if (!document) return 0;
    const json* list = document.get();
    // A document that is itself a list is used directly, whatever `member` says; otherwise the
    // member must name a list within an object.
    if (!document->is_array()) {
        const auto it = member.empty() || !document->is_object() ? document->end() : document->find(member);
        if (it == document->end() || !it->is_array()) {
            Log::Error(source, ": expected a list of ", info->name,
                       member.empty() ? std::string() : " in member '" + std::string(member) + "'");
            return 0;
        }
        list = &*it;
    }
    size_t count = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = source + ": " + std::string(member) + "[" + std::to_string(i) + "]";
        const json& element = (*list)[i];
        // Checked before append is called, so a skipped element leaves nothing to remove.
        if (!element.is_object()) {
            Log::Error(where, ": expected an object of ", info->name, " fields, got ", element.type_name());
            continue;
        }
        // append must add a new element and return its address before the fields are read. When
        // one bad field is enough to drop it, dropLast has to remove that same element. In the
        // other mode the element stays, with its good fields set, and is counted.
        if (ReadDataFields(*info, append(), element, where) > 0 && badField == BadField::DropElement) {
            dropLast();
            Log::Error(where, ": left out");
            continue;
        }
        ++count;
    }
    return count;
}

size_t Assets::ReadDataTable(std::string_view resourcePath, std::string_view member, const TypeInfo* info,
                             const char* typeName,
                             const std::function<void*(const std::string& key)>& append) {
    std::string source;
    std::shared_ptr<const json> document = DataDocument(resourcePath, info, typeName, source);
    if (!document) return 0;
    const json* table = document.get();
    // Unlike ReadDataList, a given member is always looked up; only an empty one means that the
    // document itself is the table.
    if (!member.empty()) {
        const auto it = document->is_object() ? document->find(member) : document->end();
        table = it == document->end() ? nullptr : &*it;
    }
    if (!table || !table->is_object()) {
        Log::Error(source, ": expected a table of ", info->name,
                   member.empty() ? std::string() : " in member '" + std::string(member) + "'");
        return 0;
    }
    size_t count = 0;
    // nlohmann::json keeps object keys sorted, so append is called in key order rather than in
    // file order.
    for (auto it = table->begin(); it != table->end(); ++it) {
        const std::string where =
            source + ": " + (member.empty() ? std::string() : std::string(member) + ".") + it.key();
        if (!it->is_object()) {
            Log::Error(where, ": expected an object of ", info->name, " fields, got ", it->type_name());
            continue;
        }
        // Rows are never dropped here: one with bad fields is logged under a name such as
        // "file.json: member.key" and still counted.
        ReadDataFields(*info, append(it.key()), *it, where);
        ++count;
    }
    return count;
}

}  // namespace Engine
