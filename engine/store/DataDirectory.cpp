/*
 * Picks the folder for saved data, makes its path absolute and tidy, and creates it. Resolve
 * chooses the candidate, and the constructor does the disk work and records whether a directory
 * really exists there.
 */
#include "engine/store/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// $HOME, else the account's home directory; empty when neither is known.
fs::path HomeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset and falls through to the account database.
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

fs::path DefaultRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / DataDirectory::FolderName;
    fs::path home = HomeDirectory();
    if (home.empty()) {
        Log::Error("Store: neither XDG_DATA_HOME nor a home directory is known; keeping data in ./",
                   DataDirectory::FolderName);
        return fs::path(DataDirectory::FolderName);
    }
    return home / ".local" / "share" / DataDirectory::FolderName;
}

}  // namespace

DataDirectory DataDirectory::Resolve(std::string_view overrideDir) {
    return DataDirectory(overrideDir.empty() ? DefaultRoot() : fs::path(overrideDir));
}

DataDirectory::DataDirectory(fs::path root) {
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    _root = (ec ? root : absolute).lexically_normal();
    // "/data/game/" has an empty file name after normalising, so its parent "/data/game" is the
    // same folder.
    if (!_root.empty() && _root.filename().empty()) _root = _root.parent_path();  // drop a trailing slash
    fs::create_directories(_root, ec);
    std::error_code isDirError;
    // Usability is judged by what is on disk, with a separate error code so the creation error in
    // ec survives for the log.
    _usable = fs::is_directory(_root, isDirError);
    if (!_usable)
        Log::Error("Store: cannot create the data directory ", _root.string(), " (",
                   ec ? ec.message() : std::string("a file is in the way"), ")");
}

}  // namespace Engine
