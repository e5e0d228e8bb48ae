#pragma once
// One SQLite database file, opened for durable single-statement writes.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL and every statement outside an explicit
// transaction is its own committed transaction. A committed write is in the WAL file before the call
// returns, so a crashed or killed process never loses it (only a power cut before the OS flushes could).
//
// Recovery: a file that cannot be opened, is not a database or fails `PRAGMA quick_check` is moved aside
// to "<name>.corrupt-YYYYMMDD-HHMMSS" (with its -wal and -shm files), one error line says so, and a fresh
// database is started in its place. When no file can be used at all, the database lives in memory for
// the session and an error line says that changes will not be kept. No file is ever overwritten.
//
// Atomic groups: a `Database::Transaction` commits several statements as one, so a kill leaves all of
// them or none.
//
// Shape: a file whose tables of the expected names have other columns than expected (a database of
// another program, or of an incompatible version) is damage too: it is moved aside as above, because
// every read and write of it would fail.
//
// A file that cannot be written but can be read (a read-only data folder or file) is opened read-only:
// the saved game is read and played, and nothing replaces it. Writes then fail; so do writes to a full
// disk. The first failure of a write is logged and kept as `WriteProblem()` (what the player is shown:
// progress is not being saved, and why); later failures add no log lines; the problem is cleared once
// what failed has been written (space came back).
//
// Threading: one thread only (the main thread); the connection is opened without SQLite's mutexes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class Database;

/// A cached prepared statement. Obtained from `Database::Prepare`, which hands it out reset and with
/// no bindings; parameters and columns are numbered as in SQL (`?1` is 1, the first column is 0).
class Statement {
public:
    Statement(Database& database, sqlite3_stmt* statement, std::string sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Binds an integer to parameter `index`.
    Statement& Bind(int index, std::int64_t value);
    /// Binds an integer to parameter `index` (so that a plain int literal is not ambiguous).
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    /// Binds a real number to parameter `index` (SQLite stores NaN as NULL).
    Statement& Bind(int index, double value);
    /// Binds text to parameter `index`; the text is copied, embedded NULs are kept.
    Statement& Bind(int index, std::string_view value);
    /// Binds NULL to parameter `index`.
    Statement& BindNull(int index);

    /// Advances to the next row: true while a row is available. At the end, or on an error (logged
    /// once), the statement is reset so that no read transaction stays open.
    bool Step();
    /// Runs the statement to its end, discarding rows; true when it succeeded. A failure is logged as
    /// "Store: cannot <action> in <path>: <reason>" (`action` such as "delete all preferences").
    bool Run(std::string_view action = {});
    /// As `Run(action)`, naming the key in the failure: "Store: cannot <action> '<key>' in <path>: ...".
    bool Run(std::string_view action, std::string_view key);
    /// Resets the statement (ends a query that was not read to its end); bindings are kept.
    void Reset();

    /// True when column `column` of the current row is NULL.
    bool IsNull(int column) const;
    /// Column `column` of the current row as an integer.
    std::int64_t Int(int column) const;
    /// Column `column` of the current row as a real number.
    double Real(int column) const;
    /// Column `column` of the current row as text (embedded NULs kept).
    std::string Text(int column) const;

    /// The SQL text this statement was prepared from.
    const std::string& Sql() const { return _sql; }

private:
    friend class Database;
    void Clear();
    void ReportBindError(int index, int code);
    bool Finish(std::string_view action, const std::string_view* key);

    Database& _database;
    sqlite3_stmt* _statement = nullptr;
    std::string _sql;
};

/// The columns a table of the store must have, in order.
struct TableShape {
    std::string name;
    std::vector<std::string> columns;
};

class Database {
public:
    /// The path that opens a private in-memory database (tests).
    static constexpr std::string_view InMemoryPath = ":memory:";

    /// Opens (or creates) the database at `path`, recovering from damage as described above; a table
    /// named in `shapes` that exists with other columns counts as damage.
    explicit Database(std::string path, std::vector<TableShape> shapes = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// The path this database was asked to open.
    const std::string& Path() const;
    /// False when the data lives in memory only (asked for, or no file could be used).
    bool IsPersistent() const;
    /// Where a damaged file found at open was moved; empty when none was.
    const std::string& MovedAsidePath() const;
    /// True when the file could only be opened for reading (its folder or the file is read-only).
    bool IsReadOnly() const;
    /// Why changes are not being saved now, or empty while they are: the file is read-only, the disk
    /// is full, the data lives in memory only, or the last write failed for another reason.
    const std::string& WriteProblem() const;
    /// Says that what failed to be written is in the file now (the preference store calls it once no
    /// value waits for a retry); a read-only or in-memory store keeps its problem.
    void ClearWriteProblem();

    /// Runs a full `PRAGMA integrity_check` now; true when the database reports "ok".
    bool IntegrityOk();
    /// Runs one or more SQL statements that return no rows; false (logged) on failure.
    bool Execute(std::string_view sql);
    /// The prepared statement for `sql`, prepared once and cached for the database's lifetime;
    /// handed out reset with its bindings cleared. A statement that fails to prepare is logged and
    /// returned as one whose steps do nothing.
    Statement& Prepare(std::string_view sql);

    /// SQLite's message for the last failure on this connection.
    std::string LastError() const;

    /// The whole database as the bytes of a database file (a session recording keeps the store it
    /// started from); empty when SQLite cannot produce them (logged).
    std::string Serialize();

    /// True while an explicit transaction is open on the connection.
    bool InTransaction() const;

    /// Fault injection for crash tests: `hook` runs just before every statement that may change a
    /// database file of this process (writes, commits, schema changes), with the statement's SQL. A
    /// hook that kills the process there leaves the files exactly as a kill at that instant would.
    /// Empty (the default) runs nothing. Process-wide; set it before the store opens.
    using WriteHook = void (*)(std::string_view sql);
    static void SetWriteHook(WriteHook hook);

    class Transaction;

private:
    friend class Statement;
    friend class Transaction;
    struct Impl;
    /// A write with SQLite result `code` failed (true) or succeeded (false); returns whether the
    /// failure was already reported, so that the caller logs only the first one.
    bool NoteWrite(bool failed, int code = 0);
    std::unique_ptr<Impl> _impl;
};

/// A group of writes that reaches the file as one commit: either every statement run while it is open
/// is kept, or none is. Opened at construction (BEGIN IMMEDIATE); `Commit` makes it durable; destroyed
/// uncommitted it rolls back. Opened inside another transaction it is a savepoint of that one: rolling
/// it back undoes only its own statements, and its commit is final only when the outer one commits.
class Database::Transaction {
public:
    /// Opens the transaction; a failure to open is logged and leaves `IsOpen()` false.
    explicit Transaction(Database& database);
    /// Rolls back unless `Commit` or `Rollback` already ended the transaction.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// True from a successful open until the transaction ends.
    bool IsOpen() const { return _open; }
    /// Commits; true when every statement is now kept. A failed commit is logged and rolled back, so
    /// nothing of the transaction is kept. False (and nothing runs) when the transaction is not open.
    bool Commit();
    /// Undoes every statement run since the transaction opened and ends it.
    void Rollback();

private:
    Database& _database;
    bool _open = false;
    bool _nested = false;
};

}  // namespace Engine
