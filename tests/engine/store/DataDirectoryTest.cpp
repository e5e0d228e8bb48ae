/*
 * Checks how the data folder is chosen, created and reported when it cannot be made, using real
 * folders under a temporary directory. A scoped guard swaps XDG_DATA_HOME for each table row and
 * HOME for the whole table, then puts the old values back. Another test moves the working
 * directory for the length of one call. The last one builds a store on a folder that could not be
 * created and shows it still holds values in memory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // Copied into _old before the change, because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Not copied, so the name must outlive the guard; the callers here pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DataDirectory, ResolvesOverrideThenXdgThenHomeAndCreatesIt) {
    TestSupport::TempDir dir;
    const std::string xdg = dir.Path("xdg");
    const std::string home = dir.Path("home");
    struct Case {
        const char* name;
        std::string overrideDir;
        std::optional<std::string> xdgValue;
        fs::path expected;
    };
    const Case cases[] = {
        {"override wins", dir.Path("custom/data"), xdg, dir.Path("custom/data")},
        {"xdg", "", xdg, fs::path(xdg) / "mask-market"},
        {"empty xdg is unset", "", std::string(), fs::path(home) / ".local/share/mask-market"},
        {"relative xdg is ignored", "", std::string("relative/dir"),
         fs::path(home) / ".local/share/mask-market"},
        {"no xdg", "", std::nullopt, fs::path(home) / ".local/share/mask-market"},
    };
    // Three rows fall back to HOME, so it points into the test folder before any of them creates
    // directories.
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        DataDirectory data = DataDirectory::Resolve(c.overrideDir);
        EXPECT_EQ(data.Root(), c.expected);
        EXPECT_TRUE(data.IsUsable());
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(data.StorePath(), c.expected / "store.db");
        EXPECT_EQ(data.Path("analytics.jsonl"), c.expected / "analytics.jsonl");
    }
}

TEST(DataDirectory, RelativeOverrideBecomesAbsolute) {
    TestSupport::TempDir dir;
    fs::path previous = fs::current_path();
    fs::current_path(dir.Root());
    DataDirectory data = DataDirectory::Resolve("rel/");
    // Restored before Root() is read, so the path must have been made absolute inside Resolve. The
    // trailing slash of "rel/" must be gone too, since fs::path tells "rel/" from "rel".
    fs::current_path(previous);
    EXPECT_EQ(data.Root(), fs::path(dir.Root()) / "rel");
    EXPECT_TRUE(fs::is_directory(dir.Root() / "rel"));
}

TEST(DataDirectory, FolderBlockedByAFileIsReportedAndTheStoreStillRuns) {
    TestSupport::TempDir dir;
    // A regular file takes the name, so no folder can be created there.
    TestSupport::WriteText(dir.Path("blocked"), "a file");
    LogCapture log;
    DataDirectory data(dir.Path("blocked"));
    EXPECT_FALSE(data.IsUsable());
    EXPECT_TRUE(log.Contains("cannot create the data directory " + dir.Path("blocked").string()));

    Store store(data);
    EXPECT_FALSE(store.GetDatabase().IsPersistent());
    store.Preferences().SetInt("Level", 2);
    EXPECT_EQ(store.Preferences().GetInt("Level"), 2);
    EXPECT_EQ(TestSupport::ReadText(dir.Path("blocked")), "a file");
}

}  // namespace
