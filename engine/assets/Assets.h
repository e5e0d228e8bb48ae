#pragma once
// Resource loading by path from the asset folder: path confinement, text, cached JSON documents,
// prefabs, folder listings and data tables read into reflected types.
//
// A resource path is relative to the asset folder and uses '/' ("Stages/5U", "StagesInfo"). It is
// looked up as written, then with ".json" and then ".txt" appended, first under the asset folder and then
// under its "Resources/" subfolder. Absolute paths, ".." segments and files (or symbolic links) that
// lead outside the asset folder are refused with one error line naming the path.
//
// Main thread only: the caches take no lock.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace Engine {

class Prefab;

class Assets : public Service {
public:
    /// Uses DefaultRoot() as the asset folder.
    Assets();
    /// Uses `root` as the asset folder.
    explicit Assets(std::filesystem::path root);
    ~Assets() override;

    /// The asset folder new Assets services start with: MM_ASSET_DIR unless changed (the --assets option).
    static std::filesystem::path DefaultRoot();
    /// Changes the folder later Assets services start with; existing ones keep theirs.
    static void SetDefaultRoot(std::filesystem::path root);

    /// The asset folder (absolute).
    const std::filesystem::path& Root() const { return _root; }
    /// Changes the asset folder and empties the caches.
    void SetRoot(std::filesystem::path root);

    /// The file a resource path names, or nothing with `error` set to one line naming the path (refused,
    /// or no such resource). Does not log.
    std::optional<std::filesystem::path> Resolve(std::string_view resourcePath, std::string& error) const;
    /// True when the resource path names a readable file inside the asset folder. Does not log.
    bool Exists(std::string_view resourcePath) const;
    /// The resource's bytes as text, or nothing (with one error line) when it cannot be read.
    std::optional<std::string> ReadText(std::string_view resourcePath) const;
    /// Resource paths (without the .json/.txt extension, so they load as given) of the files in `folder`,
    /// sorted; from both the asset folder and its Resources/ subfolder. Files leading outside the asset
    /// folder are left out. An empty folder path lists the top level.
    std::vector<std::string> List(std::string_view folder, bool recursive = false) const;

    /// The parsed JSON document, loaded once and shared until UnloadUnusedAssets releases it. Null when
    /// the file is missing, refused or does not parse: the error (file, line, column and byte for a parse
    /// error) is logged the first time only, or written to `error` on every call when it is given.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view resourcePath,
                                                   std::string* error = nullptr);
    /// The prefab at `resourcePath` (a JSON object tree, see engine/assets/README.md), loaded once and
    /// shared; null on failure, reported like LoadJson.
    std::shared_ptr<const Prefab> LoadPrefab(std::string_view resourcePath, std::string* error = nullptr);

    /// Parses `text`; on a syntax error returns null and writes "<source>: line L, column C (byte B): why"
    /// into `error`, or logs it when `error` is null. Comments (// and /* */) are allowed.
    static std::shared_ptr<const nlohmann::json> ParseJson(std::string_view text, std::string_view source,
                                                           std::string* error = nullptr);

    /// Releases every cached document and prefab that nothing outside the cache holds any more.
    void UnloadUnusedAssets();
    /// Number of documents and prefabs currently cached (failed loads included).
    size_t CachedCount() const;

    /// Reads the JSON object at `resourcePath` (its member `member` when one is named) into `out` through
    /// T's reflected fields. Returns false (after one error line, `out` untouched) when the file cannot be
    /// loaded or that is not an object; bad fields are logged by file and field and skipped, the rest are
    /// applied.
    template <class T>
    bool LoadData(std::string_view resourcePath, T& out, std::string_view member = {});
    /// What a bad field of a list element costs: the field alone (the rest of the element is read), or
    /// the whole element (for lists whose entries are only usable whole).
    enum class BadField { SkipField, DropElement };
    /// Reads a list of T: the document itself when it is an array, else its member `member`. Elements
    /// that are not objects are logged and left out; bad fields are logged and cost what `badField` says.
    template <class T>
    std::vector<T> LoadDataList(std::string_view resourcePath, std::string_view member = {},
                                BadField badField = BadField::SkipField);
    /// Reads a keyed table of T: the document's member `member` (the document itself when empty) is an
    /// object whose values are objects of T fields; the entries come in key order, with their keys.
    /// Values that are not objects are logged and left out; bad fields are logged and skipped.
    template <class T>
    std::vector<std::pair<std::string, T>> LoadDataTable(std::string_view resourcePath,
                                                         std::string_view member = {});

    /// The resource's file name relative to the asset folder ("Stages/Gate.json"), as error lines name
    /// it; the resource path itself when it does not resolve.
    std::string DisplayName(std::string_view resourcePath) const;

private:
    struct Entry {
        std::string source;  // the file name used in error lines
        std::shared_ptr<const nlohmann::json> document;
        std::shared_ptr<const Prefab> prefab;
        std::string error;        // why the document failed to load (document null)
        std::string prefabError;  // why the document is not a prefab
        bool logged = false;
        bool prefabLogged = false;
    };
    Entry& Load(std::string_view resourcePath);
    std::optional<std::filesystem::path> Find(std::string_view resourcePath, std::string& error,
                                              std::string* display) const;
    std::shared_ptr<const nlohmann::json> DataDocument(std::string_view resourcePath, const TypeInfo* info,
                                                       const char* typeName, std::string& source);
    bool ReadDataObject(std::string_view resourcePath, std::string_view member, const TypeInfo* info,
                        void* object, const char* typeName);
    size_t ReadDataList(std::string_view resourcePath, std::string_view member, const TypeInfo* info,
                        const char* typeName, const std::function<void*()>& append, BadField badField,
                        const std::function<void()>& dropLast);
    size_t ReadDataTable(std::string_view resourcePath, std::string_view member, const TypeInfo* info,
                         const char* typeName, const std::function<void*(const std::string& key)>& append);

    std::filesystem::path _root;
    std::unordered_map<std::string, Entry> _entries;  // by resource path as asked for
};

/// Writes the fields in `values` into `object` (of type `info`) through the reflected setters. Each unknown
/// field, bad value or reference field (data files cannot refer to objects) is logged as
/// "<source>: field '<name>' of <Type>: <reason>" and skipped. Returns the number of errors.
size_t ReadDataFields(const TypeInfo& info, void* object, const nlohmann::json& values,
                      std::string_view source);

// ---------------------------------------------------------------- template bodies

template <class T>
bool Assets::LoadData(std::string_view resourcePath, T& out, std::string_view member) {
    return ReadDataObject(resourcePath, member, TypeRegistry::Instance().Of<T>(), &out, typeid(T).name());
}

template <class T>
std::vector<T> Assets::LoadDataList(std::string_view resourcePath, std::string_view member,
                                    BadField badField) {
    std::vector<T> out;
    ReadDataList(
        resourcePath, member, TypeRegistry::Instance().Of<T>(), typeid(T).name(),
        [&out]() -> void* {
            out.emplace_back();
            return &out.back();
        },
        badField, [&out] { out.pop_back(); });
    return out;
}

template <class T>
std::vector<std::pair<std::string, T>> Assets::LoadDataTable(std::string_view resourcePath,
                                                             std::string_view member) {
    std::vector<std::pair<std::string, T>> out;
    ReadDataTable(resourcePath, member, TypeRegistry::Instance().Of<T>(), typeid(T).name(),
                  [&out](const std::string& key) -> void* {
                      out.emplace_back(key, T{});
                      return &out.back().second;
                  });
    return out;
}

}  // namespace Engine
