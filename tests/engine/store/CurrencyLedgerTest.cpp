/*
 * Checks how the store's transactions and its currency ledger behave on real database files in
 * temporary directories. Each test writes through a Database or Store, ends it by scope exit or by
 * killing the process, then opens the same path again, because only a fresh open shows what
 * reached the file. Preferences and the ledger write to the same database, so one transaction can
 * hold an amount and its ledger row together. The first tests cover that pairing, the later ones
 * the ledger's contents, its size bound and its numbering.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// Builds a row whose reason is derived from the same two numbers it stores, so 10 to 4 gives
// "spend". The sequence number is not set here; the tests read it back after Append. Level and
// time are fixed so that the round trip can compare them exactly.
LedgerEntry Change(const char* currency, double previous, double amount) {
    LedgerEntry e;
    e.currency = currency;
    e.previous = previous;
    e.amount = amount;
    e.reason = std::string(CurrencyLedger::ReasonFor(previous, amount));
    e.level = 3;
    e.timeMs = 1700000000000;
    return e;
}

// ---------------------------------------------------------------- transactions

TEST(Transaction, CommitKeepsEveryStatementAndAnythingElseKeepsNone) {
    enum class End { Commit, Rollback, Destroyed, InnerRolledBack };
    for (End end : {End::Commit, End::Rollback, End::Destroyed, End::InnerRolledBack}) {
        SCOPED_TRACE(static_cast<int>(end));
        TestSupport::TempDir dir;
        const std::string path = dir.Path("store.db");
        {
            Database db(path);
            ASSERT_TRUE(db.Execute("CREATE TABLE t (x)"));
            // Declared after db, so it is destroyed first: in the Destroyed case the transaction
            // ends while its database object still exists.
            Database::Transaction outer(db);
            ASSERT_TRUE(outer.IsOpen());
            EXPECT_TRUE(db.InTransaction());
            db.Execute("INSERT INTO t VALUES (1)");
            {
                Database::Transaction inner(db);  // a savepoint of the outer one
                ASSERT_TRUE(inner.IsOpen());
                db.Execute("INSERT INTO t VALUES (2)");
                // In the Rollback and Destroyed cases the inner transaction does commit, yet its
                // row must vanish too, since a savepoint's work lasts only if the outer
                // transaction commits.
                if (end == End::InnerRolledBack)
                    inner.Rollback();
                else
                    EXPECT_TRUE(inner.Commit());
            }
            EXPECT_TRUE(db.InTransaction());  // the inner end leaves the outer one open
            if (end == End::Rollback) outer.Rollback();
            if (end == End::Commit || end == End::InnerRolledBack) {
                EXPECT_TRUE(outer.Commit());
            }
            if (end != End::Destroyed) {
                EXPECT_FALSE(outer.IsOpen());
                EXPECT_FALSE(outer.Commit());  // ended: nothing more happens
            }
        }
        Database reopened(path);
        EXPECT_FALSE(reopened.InTransaction());
        // sum() over no rows is NULL, so coalesce turns it into 0; the separate count shows that
        // the table is really empty.
        Statement& sum = reopened.Prepare("SELECT count(*), coalesce(sum(x), 0) FROM t");
        ASSERT_TRUE(sum.Step());
        const std::int64_t rows = sum.Int(0), total = sum.Int(1);
        sum.Reset();
        // The inserted values 1 and 2 tell the outcomes apart: both kept gives 1 + 2 = 3, while
        // losing only the inner insert leaves 1.
        switch (end) {
            case End::Commit:
                EXPECT_EQ(total, 3);
                break;
            case End::InnerRolledBack:
                EXPECT_EQ(total, 1);
                break;
            default:
                EXPECT_EQ(rows, 0);
        }
    }
}

// The amount and its ledger row: both in the file, or neither, and the value reads back either way.
TEST(Transaction, SetFloatWithKeepsTheValueAndItsRowTogether) {
    struct Case {
        const char* name;
        bool rowWritten;  // what the extra write reports
        bool kept;
    };
    for (const Case& c : {Case{"row written", true, true}, Case{"row refused", false, false}}) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string path = dir.Path("store.db");
        {
            Store store(path);
            // Committed on its own beforehand, so 5 is the value the file must fall back to when
            // the later change is refused.
            store.Preferences().SetFloat("GoldCurrency", 5.0f);
            // The append succeeds in both cases and only the callback's result differs, so a row
            // missing after reopening was rolled back rather than never written.
            const bool kept = store.Preferences().SetFloatWith("GoldCurrency", 30.0f, [&] {
                EXPECT_TRUE(store.Ledger().Append(Change("GoldCurrency", 5, 30)));
                return c.rowWritten;
            });
            EXPECT_EQ(kept, c.kept);
            EXPECT_EQ(store.Preferences().GetFloat("GoldCurrency"), 30.0f);  // this session, either way
        }
        Store reopened(path);
        EXPECT_EQ(reopened.Preferences().GetFloat("GoldCurrency"), c.kept ? 30.0f : 5.0f);
        EXPECT_EQ(reopened.Ledger().Rows().size(), c.kept ? 1u : 0u);
        EXPECT_EQ(reopened.Ledger().LastSeq(), c.kept ? 1 : 0);  // a rolled-back row uses no number
    }
}

// A process killed inside the transaction leaves neither write; killed right after it, both.
TEST(Transaction, AKillBeforeTheCommitLeavesNeitherAndAfterItBoth) {
    for (bool killedInside : {true, false}) {
        SCOPED_TRACE(killedInside ? "killed before the commit" : "killed after the commit");
        TestSupport::TempDir dir;
        const std::string path = dir.Path("store.db");
        {
            // This store is closed before fork(), because an SQLite connection must not be carried
            // into a child process.
            Store store(path);
            store.Preferences().SetFloat("GoldCurrency", 5.0f);
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = new Store(path);  // never destroyed: no close, no checkpoint
            store->Preferences().SetFloatWith("GoldCurrency", 30.0f, [&] {
                store->Ledger().Append(Change("GoldCurrency", 5, 30));
                // SIGKILL cannot be caught, so no destructor or rollback runs in the child and
                // recovery is left to the next open.
                if (killedInside) kill(getpid(), SIGKILL);
                return true;
            });
            kill(getpid(), SIGKILL);
            // Reached only if kill() fails; the child then exits normally and the parent's
            // WIFSIGNALED check fails.
            _exit(0);
        }
        int status = 0;
        // Waiting first ensures the child is gone, along with its file locks, before the parent
        // opens the same database.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        Store store(path);
        EXPECT_TRUE(store.GetDatabase().MovedAsidePath().empty());
        EXPECT_TRUE(store.GetDatabase().IntegrityOk());
        EXPECT_EQ(store.Preferences().GetFloat("GoldCurrency"), killedInside ? 5.0f : 30.0f);
        const std::vector<LedgerEntry> rows = store.Ledger().Rows();
        ASSERT_EQ(rows.size(), killedInside ? 0u : 1u);
        if (!killedInside) {
            EXPECT_EQ(rows[0].previous, 5.0);
            EXPECT_EQ(rows[0].amount, 30.0);
        }
    }
}

// ---------------------------------------------------------------- the ledger

TEST(CurrencyLedger, RowsRoundTripAndReasonsFollowTheChange) {
    TestSupport::TempDir dir;
    const std::string path = dir.Path("store.db");
    {
        Store store(path);
        EXPECT_EQ(store.Ledger().LastSeq(), 0);
        EXPECT_TRUE(store.Ledger().Append(Change("GoldCurrency", 0, 25.5)));
        EXPECT_TRUE(store.Ledger().Append(Change("ArcadeMoney", 10, 4)));
        EXPECT_TRUE(store.Ledger().Append(Change("GoldCurrency", 25.5, 25.5)));
        // NaN is neither greater nor less than 25.5, so this change counts as "set", like the
        // unchanged amount above it.
        EXPECT_TRUE(store.Ledger().Append(Change("GoldCurrency", 25.5, std::nan(""))));
    }
    Store store(path);
    const std::vector<LedgerEntry> rows = store.Ledger().Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].seq, 1);
    EXPECT_EQ(rows[0].currency, "GoldCurrency");
    EXPECT_EQ(rows[0].amount, 25.5);
    EXPECT_EQ(rows[0].reason, "earn");
    EXPECT_EQ(rows[0].level, 3);
    EXPECT_EQ(rows[0].timeMs, 1700000000000);
    EXPECT_EQ(rows[1].reason, "spend");
    EXPECT_EQ(rows[2].reason, "set");
    EXPECT_TRUE(std::isnan(rows[3].amount));  // stored as NULL, read back as NaN
    EXPECT_EQ(rows[3].reason, "set");
    EXPECT_EQ(store.Ledger().LastSeq(), 4);
}

// The bound keeps the newest rows; sequence numbers keep growing past trimmed and deleted rows.
TEST(CurrencyLedger, KeepsTheNewestRowsAndNeverReusesANumber) {
    TestSupport::TempDir dir;
    const std::string path = dir.Path("store.db");
    const std::int64_t total = CurrencyLedger::MaxRows + 5;
    {
        Store store(path);
        // One transaction spans all the appends, so they reach the file in a single commit instead
        // of one for each row.
        Database::Transaction batch(store.GetDatabase());
        for (std::int64_t i = 0; i < total; ++i)
            ASSERT_TRUE(store.Ledger().Append(Change("GoldCurrency", double(i), double(i + 1))));
        ASSERT_TRUE(batch.Commit());
    }
    {
        Store store(path);
        const std::vector<LedgerEntry> rows = store.Ledger().Rows();
        ASSERT_EQ(static_cast<std::int64_t>(rows.size()), CurrencyLedger::MaxRows);
        // Row i gets number i + 1. With five rows over the bound, numbers 1 to 5 are trimmed and
        // the first kept is 6, written at i = 5 with previous 5.
        EXPECT_EQ(rows.front().seq, 6);
        EXPECT_EQ(rows.front().previous, 5.0);  // the chain is intact from the first kept row on
        EXPECT_EQ(rows.back().seq, total);
        // With the table emptied and the store reopened, the next number cannot come from the
        // highest remaining row or from memory, yet it must still be total + 1.
        ASSERT_TRUE(store.GetDatabase().Execute("DELETE FROM currency_ledger"));
    }
    Store store(path);
    ASSERT_TRUE(store.Ledger().Append(Change("GoldCurrency", 1, 2)));
    const std::vector<LedgerEntry> rows = store.Ledger().Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].seq, total + 1);
    EXPECT_EQ(store.Ledger().LastSeq(), total + 1);
}

}  // namespace
