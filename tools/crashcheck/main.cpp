// crashcheck: checks a store database the way the game opens it, for scripts/crashcheck.sh when the
// sqlite3 command line is missing. Prints "ok" and exits 0 when the file opens without being moved aside
// and passes a full integrity check; otherwise prints why and exits 1 (2 on a bad command line).
//
//   crashcheck STORE_DB

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/store/Database.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crashcheck STORE_DB\n");
        return 2;
    }
    const std::string path = argv[1];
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
