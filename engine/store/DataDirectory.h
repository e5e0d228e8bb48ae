#pragma once
// The folder that holds everything the game keeps between runs: the store, the analytics log, the
// notification schedule and the remote configuration document.

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class DataDirectory {
public:
    /// The file name of the store's database inside the data directory.
    static constexpr std::string_view StoreFileName = "store.db";
    /// The folder name used under $XDG_DATA_HOME or ~/.local/share.
    static constexpr std::string_view FolderName = "mask-market";

    /// Resolves the data directory and creates it when missing: `overrideDir` (the --data-dir option)
    /// when not empty, else $XDG_DATA_HOME/mask-market (an absolute value only, as XDG asks), else
    /// ~/.local/share/mask-market. A folder that cannot be created is logged; `IsUsable` then says so.
    static DataDirectory Resolve(std::string_view overrideDir = {});

    /// Uses `root` as it is (absolute or made absolute), creating it when missing.
    explicit DataDirectory(std::filesystem::path root);

    /// The absolute folder.
    const std::filesystem::path& Root() const { return _root; }
    /// The absolute path of `file` inside the folder.
    std::filesystem::path Path(std::string_view file) const { return _root / file; }
    /// The path of the store's database.
    std::filesystem::path StorePath() const { return Path(StoreFileName); }
    /// False when the folder does not exist and could not be created (files there will fail to open).
    bool IsUsable() const { return _usable; }

private:
    std::filesystem::path _root;
    bool _usable = false;
};

}  // namespace Engine
