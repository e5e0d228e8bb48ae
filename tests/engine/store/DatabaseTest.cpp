/*
 * Runs the database layer against real files and real failures: a killed process, damaged files,
 * paths that cannot be opened, a full disk and a read-only folder. Most tests follow one path:
 * prepare a file, start a LogCapture, open a Store or Database on it, then check the number of
 * error lines, the state flags and the values. The capture has to exist before the open, because
 * problems are logged while opening. Inner scopes close a store so that the next one must read
 * from disk rather than from memory.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Searching backwards from position 0 can match only at the very start, so a line that merely
// mentions "error: " further in is not counted.
int ErrorLines(const LogCapture& log) {
    int count = 0;
    for (const std::string& line : log.Lines())
        if (line.rfind("error: ", 0) == 0) ++count;
    return count;
}

// ---------------------------------------------------------------- durability

TEST(Database, OpensFilesInWalModeWithNormalSync) {
    TestSupport::TempDir dir;
    Database db(dir.Path("store.db"));
    ASSERT_TRUE(db.IsPersistent());
    Statement& mode = db.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
    // One row was fetched and the statement has not run to its end; resetting it finishes the read
    // before the connection is used for the next query.
    mode.Reset();
    Statement& sync = db.Prepare("PRAGMA synchronous");
    ASSERT_TRUE(sync.Step());
    EXPECT_EQ(sync.Int(0), 1);  // NORMAL
    sync.Reset();
    EXPECT_TRUE(db.IntegrityOk());
}

// The child writes and dies without closing anything; the parent must read every write back.
TEST(Database, WritesSurviveAProcessKilledRightAfterThem) {
    enum class Death { Killed, Exited };
    for (Death death : {Death::Killed, Death::Exited}) {
        SCOPED_TRACE(death == Death::Killed ? "SIGKILL" : "_exit");
        TestSupport::TempDir dir;
        const std::string path = dir.Path("store.db");
        {
            // Closed before the fork, because an open SQLite connection must not be carried into a
            // child process. The seeded keys give the child one value to overwrite and one to
            // delete, so both kinds of change are tested for survival.
            Store store(path);
            store.Preferences().SetInt("Level", 1);
            store.Preferences().SetInt("Doomed", 1);
        }

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = new Store(path);  // never destroyed: no close, no checkpoint
            store->Preferences().SetInt("Level", 7);
            store->Preferences().SetFloat("GoldCurrency", 125.5f);
            store->Preferences().SetString("PlayerName", "Ada");
            store->Preferences().DeleteKey("Doomed");
            store->Saves().SetFloatList("PlayerSaveDataplayerPosition", std::vector<float>{1, 2, 3});
            // SIGKILL cannot be caught, and _exit skips destructors and exit handlers, so on
            // neither path does the store get a chance to flush or close. _exit also keeps the
            // child from returning into the test runner.
            if (death == Death::Killed) kill(getpid(), SIGKILL);
            _exit(0);
        }
        int status = 0;
        // Waiting for the child guarantees it is dead and its file locks are gone before the
        // parent opens the database.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (death == Death::Killed) {
            // Confirms the child died in the intended way; if the signal had not arrived, it would
            // have fallen through to _exit and repeated the other case.
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
        }
        // The writes are only in the WAL: this is the recovery path, not a clean close.
        ASSERT_TRUE(fs::exists(path + "-wal"));
        // Checked before the parent opens the store, since opening and closing may fold the log
        // into the main file and remove it.
        EXPECT_GT(fs::file_size(path + "-wal"), 0u);

        LogCapture log;
        Store store(path);
        EXPECT_EQ(ErrorLines(log), 0);
        EXPECT_EQ(store.Preferences().GetInt("Level"), 7);
        EXPECT_EQ(store.Preferences().GetFloat("GoldCurrency"), 125.5f);
        EXPECT_EQ(store.Preferences().GetString("PlayerName"), "Ada");
        EXPECT_FALSE(store.Preferences().HasKey("Doomed"));
        EXPECT_EQ(store.Saves().GetFloatList("PlayerSaveDataplayerPosition"), (std::vector<float>{1, 2, 3}));
        EXPECT_TRUE(store.GetDatabase().IntegrityOk());
    }
}

// ---------------------------------------------------------------- damaged files

// A real database whose table pages are overwritten, header intact.
void WriteDamagedDatabase(const std::string& path) {
    {
        // The inner scope closes the connection before the bytes are read, so the rows are in the
        // main file and not left in a log. 400 rows of 100 bytes are at least 40,000 bytes, well
        // over the 16,384 asserted below.
        Database db(path);
        ASSERT_TRUE(
            db.Execute("CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                       "n WHERE i < 400) INSERT INTO t SELECT randomblob(100) FROM n;"));
    }
    std::string bytes = TestSupport::ReadText(path);
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // Overwrites bytes 4096 to 12287, which are pages 2 and 3 with 4096-byte pages. Page 1 holds
    // the header and the schema and stays intact, so the file still looks like SQLite and the
    // damage shows only when the pages are checked or read.
    for (std::size_t i = 4096; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    TestSupport::WriteText(path, bytes);
}

struct Damage {
    const char* name;
    void (*make)(const std::string& path);
    // Also plants side files next to the database; they must be moved together with it.
    bool withWalAndShm;
};

const Damage Damages[] = {
    {"garbage bytes",
     [](const std::string& p) { TestSupport::WriteText(p, std::string(9000, '\x5A') + "not sqlite"); },
     false},
    {"garbage with -wal and -shm",
     [](const std::string& p) { TestSupport::WriteText(p, "hello, I am a text file\n"); }, true},
    {"damaged table pages", WriteDamagedDatabase, false},
    // A sound SQLite file whose table of the store's name has other columns: every read and write of
    // it would fail, so it is damage too.
    {"another program's database",
     [](const std::string& p) {
         // Destroyed when the lambda returns, so the file is complete by the time the test reads
         // it as the original.
         Database db(p);
         ASSERT_TRUE(
             db.Execute("CREATE TABLE preferences (name TEXT, setting BLOB); "
                        "INSERT INTO preferences VALUES ('volume', x'07')"));
     },
     false},
};

TEST(Database, DamagedFileIsMovedAsideWithOneErrorAndAFreshStoreWorks) {
    // regex_match must cover the whole path, so unexpected text after the name fails. The optional
    // last group allows a counter when the plain name is already taken.
    const std::regex dated(R"(.*/store\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        TestSupport::TempDir dir;
        const std::string path = dir.Path("store.db");
        damage.make(path);
        if (damage.withWalAndShm) {
            TestSupport::WriteText(path + "-wal", "old wal");
            TestSupport::WriteText(path + "-shm", "old shm");
        }
        // Taken before the store opens the path, to compare with the moved copy afterwards.
        const std::string original = TestSupport::ReadText(path);

        std::string moved;
        {
            LogCapture log;
            Store store(path);
            // The conditional keeps the failure message from indexing an empty list when nothing
            // was logged.
            ASSERT_EQ(ErrorLines(log), 1) << (log.Lines().empty() ? "" : log.Lines()[0]);
            moved = store.GetDatabase().MovedAsidePath();
            EXPECT_TRUE(std::regex_match(moved, dated)) << moved;
            EXPECT_TRUE(log.Contains(path)) << log.Lines()[0];
            EXPECT_TRUE(log.Contains(moved)) << log.Lines()[0];

            EXPECT_TRUE(store.GetDatabase().IsPersistent());
            // Nothing is salvaged from the damaged file: the replacement starts empty, even for
            // the sound database with foreign columns.
            EXPECT_EQ(store.Preferences().Count(), 0u);
            store.Preferences().SetInt("Level", 3);
        }
        EXPECT_EQ(TestSupport::ReadText(moved), original);  // kept byte for byte
        // The side files keep their suffix under the new name, so the copy stays a complete set
        // and no stale log is left beside the fresh store.db.
        if (damage.withWalAndShm) {
            EXPECT_EQ(TestSupport::ReadText(moved + "-wal"), "old wal");
            EXPECT_EQ(TestSupport::ReadText(moved + "-shm"), "old shm");
        }

        LogCapture log;
        // The fresh file must now open as a normal one, without a second error and with the value
        // written after the recovery.
        Store reopened(path);
        EXPECT_EQ(ErrorLines(log), 0);
        EXPECT_EQ(reopened.Preferences().GetInt("Level"), 3);
        EXPECT_TRUE(reopened.GetDatabase().IntegrityOk());
    }
}

TEST(Database, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    TestSupport::TempDir dir;
    const std::string path = dir.Path("store.db");
    std::vector<std::string> moved;
    // The rounds follow each other quickly enough to fall within one second, so a time in the name
    // cannot be relied on to keep the copies apart. Each round overwrites the fresh database that
    // the round before left at the path.
    for (char fill : {'1', '2', '3'}) {
        TestSupport::WriteText(path, std::string(5000, fill));
        LogCapture log;
        Database db(path);
        moved.push_back(db.MovedAsidePath());
    }
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_NE(moved[1], moved[2]);
    EXPECT_NE(moved[0], moved[2]);
    EXPECT_EQ(TestSupport::ReadText(moved[0]), std::string(5000, '1'));
    EXPECT_EQ(TestSupport::ReadText(moved[1]), std::string(5000, '2'));
    EXPECT_EQ(TestSupport::ReadText(moved[2]), std::string(5000, '3'));
}

// ---------------------------------------------------------------- unusable paths

TEST(Database, UnopenablePathFallsBackToMemoryAndMovesNothing) {
    struct Case {
        const char* name;
        const char* path;  // inside the test folder
        void (*setup)(const TestSupport::TempDir&);
        long entriesAfter;  // what the test folder holds afterwards: nothing may be added or moved
    };
    const Case cases[] = {
        {"a directory", "store.db",
         [](const TestSupport::TempDir& d) { fs::create_directory(d.Path("store.db")); }, 1},
        {"missing folder", "missing/store.db", [](const TestSupport::TempDir&) {}, 0},
        {"file as folder", "file/store.db",
         [](const TestSupport::TempDir& d) { TestSupport::WriteText(d.Path("file"), "x"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        c.setup(dir);
        const std::string path = dir.Path(c.path);

        LogCapture log;
        Store store(path);
        ASSERT_EQ(ErrorLines(log), 1);
        EXPECT_TRUE(log.Contains("cannot open database " + path)) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("in-memory")) << log.Lines()[0];
        EXPECT_FALSE(store.GetDatabase().IsPersistent());
        EXPECT_TRUE(store.GetDatabase().MovedAsidePath().empty());

        store.Preferences().SetInt("Level", 2);  // the session still works
        store.Saves().SetBool("seen", true);
        EXPECT_EQ(store.Preferences().GetInt("Level"), 2);
        EXPECT_TRUE(store.Saves().GetBool("seen"));
        // Still the single line from opening: writes to the in-memory database succeed and add no
        // errors.
        EXPECT_EQ(ErrorLines(log), 1);
        // Counts the direct entries of the folder, so a stray database, a side file or a moved
        // copy would raise the number.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root()), fs::directory_iterator()),
                  c.entriesAfter);
    }
}

// ---------------------------------------------------------------- storage faults

// A full disk (the database may not grow: max_page_count) fails the writes with one error line, says
// why through WriteProblem, keeps the values for the session, and writes them when space returns.
TEST(Database, FullDiskIsReportedOnceAndWritingResumesWhenSpaceReturns) {
    TestSupport::TempDir dir;
    const std::string path = dir.Path("store.db");
    {
        Store store(path);
        store.Preferences().SetInt("Level", 4);
        Statement& pages = store.GetDatabase().Prepare("PRAGMA page_count");
        ASSERT_TRUE(pages.Step());
        // Capping the database at its present size lets existing pages be rewritten but makes any
        // insert that needs another page fail as on a full disk. SQLite keeps this limit per
        // connection, so it has to be set through the store's own database.
        const std::int64_t count = pages.Int(0);
        pages.Reset();
        ASSERT_TRUE(store.GetDatabase().Execute("PRAGMA max_page_count = " + std::to_string(count)));

        LogCapture log;
        // The values alone are 10,000 bytes, more than the free room in the existing pages can
        // take.
        for (int i = 0; i < 50; ++i)  // enough new rows to need a new page
            store.Preferences().SetString("Key" + std::to_string(i), std::string(200, 'x'));
        store.Preferences().SetInt("Level", 5);
        EXPECT_EQ(ErrorLines(log), 1) << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_EQ(store.GetDatabase().WriteProblem(), "the disk is full");
        EXPECT_GT(store.Preferences().UnsavedCount(), 0u);
        EXPECT_EQ(store.Preferences().GetString("Key49"), std::string(200, 'x'));  // this session has it

        // Tried once under the cap and once after raising it: the result must follow the outcome,
        // and the failed attempt must not drop the waiting values.
        EXPECT_FALSE(store.Preferences().RetryUnsaved());  // still full
        ASSERT_TRUE(store.GetDatabase().Execute("PRAGMA max_page_count = 1000000"));
        EXPECT_TRUE(store.Preferences().RetryUnsaved());
        EXPECT_EQ(store.Preferences().UnsavedCount(), 0u);
        EXPECT_EQ(store.GetDatabase().WriteProblem(), "");
    }
    // Reads from disk, which proves that the values held during the fault reached the file and not
    // just the session.
    Store reopened(path);
    EXPECT_EQ(reopened.Preferences().GetInt("Level"), 5);
    EXPECT_EQ(reopened.Preferences().GetString("Key49"), std::string(200, 'x'));
}

// A saved game in a folder that cannot be written is opened read-only: it is played, not replaced,
// and the store says that progress is not being saved.
TEST(Database, ReadOnlyFolderOpensTheSavedGameReadOnly) {
    // Permission bits do not stop root, so the folder would still be writable and the test would
    // prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TestSupport::TempDir dir;
    const std::string path = dir.Path("store.db");
    {
        Store store(path);
        store.Preferences().SetInt("Level", 9);
    }
    // Reading and entering the folder stay allowed, so the file can be opened, but no side file
    // can be created next to it.
    fs::permissions(dir.Root(), fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    Store store(path);
    EXPECT_TRUE(store.GetDatabase().IsReadOnly());
    // A file that cannot be written must not be mistaken for a damaged one and moved away.
    EXPECT_TRUE(store.GetDatabase().MovedAsidePath().empty());
    EXPECT_EQ(store.Preferences().GetInt("Level"), 9);
    EXPECT_NE(store.GetDatabase().WriteProblem().find("read-only"), std::string::npos);
    store.Preferences().SetInt("Level", 10);
    store.Preferences().SetInt("Level", 11);
    EXPECT_EQ(store.Preferences().GetInt("Level"), 11);
    // One line covers the opening and both writes; a failing write must not log each time.
    EXPECT_EQ(ErrorLines(log), 1);
}

TEST(Database, BadStatementIsLoggedAndDoesNothing) {
    Database db(std::string(Database::InMemoryPath));
    LogCapture log;
    // A statement that does not compile still yields a usable reference, whose Step and Run just
    // return false, so callers need no null check.
    Statement& bad = db.Prepare("SELECT * FROM no_such_table");
    EXPECT_TRUE(log.Contains("no_such_table"));
    EXPECT_FALSE(bad.Step());
    EXPECT_FALSE(bad.Run("read the table"));
    EXPECT_TRUE(log.Contains("cannot read the table in :memory:"));
    EXPECT_FALSE(db.Execute("NOT SQL"));
    // Four calls fail but three lines are expected, so not every failed call logs a line of its
    // own.
    EXPECT_EQ(ErrorLines(log), 3);
}

}  // namespace
