#include "engine/store/Database.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr int OpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
constexpr int BusyTimeoutMs = 2000;

// What went wrong with one attempt to open a file.
enum class Failure {
    None,
    Damaged,      // the file is there but is not a usable database: move it aside and start again
    Unavailable,  // the file cannot be used right now (missing folder, directory, lock, permissions)
};

struct Attempt {
    sqlite3* db = nullptr;
    Failure failure = Failure::None;
    std::string reason;
};

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Damage is only ever assumed for a regular file that exists, so a directory, a missing folder or a
// file held by another process is never moved.
Failure Classify(int code, const std::string& path) {
    if (!IsRegularFile(path)) return Failure::Unavailable;
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FORMAT:
            return Failure::Damaged;
        default:
            return Failure::Unavailable;
    }
}

// Runs `sql` and returns SQLite's result code; `firstRow` receives column 0 of the first row.
int QueryFirstText(sqlite3* db, const char* sql, std::string& firstRow) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            firstRow = text ? reinterpret_cast<const char*>(text) : "";
            first = false;
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt Fail(sqlite3* db, int code, const std::string& path) {
    Attempt attempt;
    attempt.failure = Classify(code, path);
    attempt.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close_v2(db);
    return attempt;
}

// False for a non-empty file that does not start with SQLite's header. Such a file is moved aside
// before SQLite opens it, because opening would reset a -wal or -shm file lying beside it.
bool HeaderLooksValid(const std::string& path) {
    static constexpr char Magic[] = "SQLite format 3";  // 16 bytes with its NUL
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return true;  // SQLite reports why it cannot open it
    char header[sizeof Magic] = {};
    std::size_t read = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return read == 0 || (read == sizeof header && std::memcmp(header, Magic, sizeof Magic) == 0);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Empty when every table of `shapes` that exists has the expected columns; otherwise what differs.
std::string CheckShapes(sqlite3* db, const std::vector<TableShape>& shapes) {
    for (const TableShape& shape : shapes) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &statement, nullptr) !=
            SQLITE_OK)
            return {};
        sqlite3_bind_text(statement, 1, shape.name.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> columns;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            columns.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(statement);
        if (!columns.empty() && columns != shape.columns)
            return "its table '" + shape.name + "' has the columns (" + Joined(columns) + ") instead of (" +
                   Joined(shape.columns) + ")";
    }
    return {};
}

// `path` for a file: URI, with the characters that URIs reserve escaped.
std::string UriPath(const std::string& path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

// True when this process may create files in the folder of `path` and write `path` itself.
bool CanWrite(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK) != 0) return false;
    return !IsRegularFile(path) || ::access(path.c_str(), W_OK) == 0;
}

// Opens `path`, checks it and switches it to WAL with synchronous=NORMAL. With `readOnly` it opens the
// file for reading only (a WAL left beside it is still read when it can be), and changes nothing in it.
Attempt TryOpen(const std::string& path, const std::vector<TableShape>& shapes, bool readOnly = false) {
    if (IsRegularFile(path) && !HeaderLooksValid(path))
        return {nullptr, Failure::Damaged, "file is not a database"};
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    if (!readOnly) {
        rc = sqlite3_open_v2(path.c_str(), &db, OpenFlags, nullptr);
    } else {
        rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        std::string probe;
        if (rc == SQLITE_OK && QueryFirstText(db, "SELECT count(*) FROM sqlite_schema", probe) != SQLITE_OK) {
            // A WAL-mode file in a read-only folder with no -wal/-shm beside it can only be read as an
            // immutable file (nothing else can be writing it: the folder is read-only).
            sqlite3_close_v2(db);
            db = nullptr;
            rc = sqlite3_open_v2(("file:" + UriPath(path) + "?immutable=1").c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
        }
    }
    if (rc != SQLITE_OK) return Fail(db, rc, path);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);

    // Check before anything is written to the file. Reading also replays a WAL left by a killed process.
    std::string check;
    rc = QueryFirstText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return Fail(db, rc, path);
    if (check != "ok") {
        sqlite3_close_v2(db);
        return {nullptr, IsRegularFile(path) ? Failure::Damaged : Failure::Unavailable,
                "failed its integrity check: " + check};
    }
    if (std::string shape = CheckShapes(db, shapes); !shape.empty()) {
        sqlite3_close_v2(db);
        return {nullptr, Failure::Damaged, "it is a database of another shape: " + shape};
    }
    if (readOnly) return {db, Failure::None, {}};

    std::string mode;
    rc = QueryFirstText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return Fail(db, rc, path);
    if (mode != "wal")
        Log::Warning("Store: ", path, " runs in journal mode '", mode,
                     "' instead of WAL; writes are slower but still committed at once");
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, path);
    return {db, Failure::None, {}};
}

sqlite3* OpenMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, OpenFlags, nullptr) != SQLITE_OK) {
        // Only an out-of-memory start gets here; every later call fails and logs instead of crashing.
        Log::Error("Store: cannot create an in-memory database: ", db ? sqlite3_errmsg(db) : "no memory");
    }
    if (db) sqlite3_extended_result_codes(db, 1);
    return db;
}

// Renames without ever replacing an existing file; false with errno set on failure.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot rename without replacing: check first (one process owns the data dir).
    std::error_code ec;
    if (fs::exists(to, ec)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves `path` and its -wal and -shm files to a dated name next to it. Returns the new name of the
// database file, or empty with `error` set.
std::string MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + TimeStamp();
    std::string target;
    for (int n = 0; n < 1000; ++n) {
        std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(path, candidate)) {
            target = candidate;
            break;
        }
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return {};
        }
    }
    if (target.empty()) {
        error = "no free name next to it";
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec;
        if (!fs::exists(path + suffix, ec)) continue;
        // A WAL left beside a fresh database could be replayed into it, so failing here is fatal.
        if (!RenameNoReplace(path + suffix, target + suffix)) {
            error = std::string("moved the database to ") + target + " but not its " + suffix +
                    " file: " + std::strerror(errno);
            return {};
        }
    }
    return target;
}

constexpr const char* MemoryNote = "using an in-memory store, changes this session will not be kept";

Database::WriteHook g_writeHook = nullptr;

// A failure of the storage itself (not of the statement): the disk, the file's permissions, I/O.
bool IsStorageFailure(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

}  // namespace

struct Database::Impl {
    sqlite3* db = nullptr;
    std::string path;
    std::string movedAside;
    bool persistent = false;
    bool readOnly = false;
    std::string writeProblem;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements;
};

Database::Database(std::string path, std::vector<TableShape> shapes) : _impl(std::make_unique<Impl>()) {
    _impl->path = std::move(path);
    const std::string& file = _impl->path;
    if (file == InMemoryPath) {
        _impl->db = OpenMemory();
        return;
    }

    Attempt attempt = TryOpen(file, shapes);
    if (attempt.failure != Failure::None && IsRegularFile(file) && !CanWrite(file)) {
        // A saved game that cannot be written is still played, read-only, rather than replaced.
        Attempt reading = TryOpen(file, shapes, true);
        if (reading.failure == Failure::None) {
            Log::Error("Store: ", file, " cannot be written (", attempt.reason,
                       "); the saved game is opened read-only and progress is not being saved");
            _impl->db = reading.db;
            _impl->persistent = true;
            _impl->readOnly = true;
            _impl->writeProblem =
                "the data folder " + fs::path(file).parent_path().string() + " is read-only";
            return;
        }
        attempt = std::move(reading);
    }
    if (attempt.failure == Failure::Damaged && !CanWrite(file)) {
        Log::Error("Store: database ", file, " is unusable (", attempt.reason,
                   ") and its folder is read-only; ", MemoryNote);
        attempt.failure = Failure::Unavailable;
        attempt.reason.clear();
    } else if (attempt.failure == Failure::Damaged) {
        std::string error;
        std::string moved = MoveAside(file, error);
        if (moved.empty()) {
            Log::Error("Store: database ", file, " is unusable (", attempt.reason,
                       ") and could not be moved aside (", error, "); ", MemoryNote);
        } else {
            _impl->movedAside = moved;
            Attempt fresh = TryOpen(file, shapes);
            if (fresh.failure == Failure::None) {
                Log::Error("Store: database ", file, " is unusable (", attempt.reason, "); moved it to ",
                           moved, " and started a fresh one");
            } else {
                Log::Error("Store: database ", file, " is unusable (", attempt.reason, "); moved it to ",
                           moved, " but cannot create a fresh one (", fresh.reason, "); ", MemoryNote);
            }
            attempt = std::move(fresh);
        }
    } else if (attempt.failure == Failure::Unavailable && !attempt.reason.empty()) {
        Log::Error("Store: cannot open database ", file, " (", attempt.reason, "); ", MemoryNote);
    }

    if (attempt.failure == Failure::None) {
        _impl->db = attempt.db;
        _impl->persistent = true;
    } else {
        _impl->db = OpenMemory();
        _impl->writeProblem = "the store " + file + " cannot be opened; changes are kept in memory only";
    }
}

bool Database::IsReadOnly() const {
    return _impl->readOnly;
}

const std::string& Database::WriteProblem() const {
    return _impl->writeProblem;
}

void Database::ClearWriteProblem() {
    if (_impl->writeProblem.empty() || _impl->readOnly || !_impl->persistent) return;
    Log::Info("Store: writing to ", _impl->path, " works again");
    _impl->writeProblem.clear();
}

bool Database::NoteWrite(bool failed, int code) {
    if (!_impl->persistent) return false;  // in memory: nothing to lose on disk, the open said why
    if (!failed) return false;  // the problem stays until what failed is written (ClearWriteProblem)
    const bool reported = !_impl->writeProblem.empty();
    if (_impl->readOnly) return true;
    switch (code & 0xff) {
        case SQLITE_FULL:
            _impl->writeProblem = "the disk is full";
            break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            _impl->writeProblem = "the store " + _impl->path + " is read-only";
            break;
        default:
            _impl->writeProblem = std::string("the store cannot be written (") + sqlite3_errstr(code) + ")";
            break;
    }
    return reported;
}

Database::~Database() {
    _impl->statements.clear();  // statements must be finalised before the connection closes
    sqlite3_close_v2(_impl->db);
}

const std::string& Database::Path() const {
    return _impl->path;
}

bool Database::IsPersistent() const {
    return _impl->persistent;
}

const std::string& Database::MovedAsidePath() const {
    return _impl->movedAside;
}

bool Database::IntegrityOk() {
    std::string result;
    int rc = QueryFirstText(_impl->db, "PRAGMA integrity_check", result);
    if (rc != SQLITE_OK) {
        Log::Error("Store: integrity check of ", _impl->path, " could not run: ", LastError());
        return false;
    }
    if (result != "ok") {
        Log::Error("Store: integrity check of ", _impl->path, " failed: ", result);
        return false;
    }
    return true;
}

void Database::SetWriteHook(WriteHook hook) {
    g_writeHook = hook;
}

bool Database::Execute(std::string_view sql) {
    if (g_writeHook && _impl->persistent) g_writeHook(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(_impl->db, std::string(sql).c_str(), nullptr, nullptr, &message);
    const bool storage = IsStorageFailure(rc);
    if (rc == SQLITE_OK) {
        if (!InTransaction()) NoteWrite(false);
        return true;
    }
    if (!(storage && NoteWrite(true, rc)))
        Log::Error("Store: statement failed on ", _impl->path, ": ", message ? message : sqlite3_errstr(rc),
                   " [", sql, "]", storage ? "; progress is not being saved" : "");
    sqlite3_free(message);
    return false;
}

Statement& Database::Prepare(std::string_view sql) {
    auto found = _impl->statements.find(sql);
    if (found != _impl->statements.end()) {
        found->second->Clear();
        return *found->second;
    }
    sqlite3_stmt* prepared = nullptr;
    int rc = sqlite3_prepare_v3(_impl->db, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Store: cannot prepare a statement on ", _impl->path, ": ", LastError(), " [", sql, "]");
        sqlite3_finalize(prepared);
        prepared = nullptr;
    }
    auto statement = std::make_unique<Statement>(*this, prepared, std::string(sql));
    Statement& result = *statement;
    _impl->statements.emplace(std::string(sql), std::move(statement));
    return result;
}

std::string Database::Serialize() {
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(_impl->db, "main", &size, 0);
    if (!bytes) {
        Log::Error("Store: database ", _impl->path, " could not be copied (", LastError(), ")");
        return {};
    }
    std::string out(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    sqlite3_free(bytes);
    return out;
}

std::string Database::LastError() const {
    return _impl->db ? sqlite3_errmsg(_impl->db) : "no database connection";
}

bool Database::InTransaction() const {
    return _impl->db && sqlite3_get_autocommit(_impl->db) == 0;
}

// ---------------------------------------------------------------- Transaction

namespace {
// Savepoints nest by name: RELEASE and ROLLBACK TO act on the newest savepoint of this name.
constexpr std::string_view NestedBegin = "SAVEPOINT mm_nested";
constexpr std::string_view NestedRelease = "RELEASE mm_nested";
constexpr std::string_view NestedRollback = "ROLLBACK TO mm_nested; RELEASE mm_nested";
}  // namespace

Database::Transaction::Transaction(Database& database) : _database(database) {
    _nested = database.InTransaction();
    _open = database.Execute(_nested ? NestedBegin : std::string_view("BEGIN IMMEDIATE"));
}

Database::Transaction::~Transaction() {
    if (_open) Rollback();
}

bool Database::Transaction::Commit() {
    if (!_open) return false;
    // A failed statement may already have rolled the whole transaction back (a full disk, an I/O
    // error); committing then would report success for nothing.
    if (!_database.InTransaction()) {
        _open = false;
        Log::Error("Store: a transaction on ", _database.Path(), " was rolled back by an earlier failure");
        return false;
    }
    if (_database.Execute(_nested ? NestedRelease : std::string_view("COMMIT"))) {
        _open = false;
        return true;
    }
    Rollback();
    return false;
}

void Database::Transaction::Rollback() {
    if (!_open) return;
    _open = false;
    if (!_database.InTransaction()) return;  // already undone by SQLite after a failure
    _database.Execute(_nested ? NestedRollback : std::string_view("ROLLBACK"));
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& database, sqlite3_stmt* statement, std::string sql)
    : _database(database), _statement(statement), _sql(std::move(sql)) {}

Statement::~Statement() {
    sqlite3_finalize(_statement);
}

void Statement::Clear() {
    if (!_statement) return;
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

void Statement::ReportBindError(int index, int code) {
    Log::Error("Store: cannot bind parameter ", index, " on ", _database.Path(), ": ", sqlite3_errstr(code),
               " [", _sql, "]");
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (!_statement) return *this;
    int rc = sqlite3_bind_int64(_statement, index, value);
    if (rc != SQLITE_OK) ReportBindError(index, rc);
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (!_statement) return *this;
    int rc = sqlite3_bind_double(_statement, index, value);
    if (rc != SQLITE_OK) ReportBindError(index, rc);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    if (!_statement) return *this;
    int rc =
        sqlite3_bind_text64(_statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) ReportBindError(index, rc);
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (!_statement) return *this;
    int rc = sqlite3_bind_null(_statement, index);
    if (rc != SQLITE_OK) ReportBindError(index, rc);
    return *this;
}

bool Statement::Step() {
    if (!_statement) return false;
    int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        Log::Error("Store: statement failed in ", _database.Path(), ": ", _database.LastError(), " [", _sql,
                   "]");
    sqlite3_reset(_statement);
    return false;
}

bool Statement::Finish(std::string_view action, const std::string_view* key) {
    int rc = SQLITE_MISUSE;
    if (_statement && g_writeHook && _database.IsPersistent() && !sqlite3_stmt_readonly(_statement))
        g_writeHook(_sql);
    if (_statement) {
        while ((rc = sqlite3_step(_statement)) == SQLITE_ROW) {
        }
    }
    const bool writes = _statement && !sqlite3_stmt_readonly(_statement);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(_statement);
        if (writes && !_database.InTransaction()) _database.NoteWrite(false);
        return true;
    }
    std::string reason = _statement ? _database.LastError() : "the statement could not be prepared";
    if (writes && IsStorageFailure(rc)) {
        // Logged once per episode: the store keeps saying so through WriteProblem.
        if (!_database.NoteWrite(true, rc))
            Log::Error("Store: cannot write to ", _database.Path(), ": ", reason,
                       "; progress is not being saved until this is resolved");
        sqlite3_reset(_statement);
        return false;
    }
    if (action.empty())
        Log::Error("Store: statement failed in ", _database.Path(), ": ", reason, " [", _sql, "]");
    else if (key)
        Log::Error("Store: cannot ", action, " '", *key, "' in ", _database.Path(), ": ", reason);
    else
        Log::Error("Store: cannot ", action, " in ", _database.Path(), ": ", reason);
    if (_statement) sqlite3_reset(_statement);
    return false;
}

bool Statement::Run(std::string_view action) {
    return Finish(action, nullptr);
}

bool Statement::Run(std::string_view action, std::string_view key) {
    return Finish(action, &key);
}

void Statement::Reset() {
    if (_statement) sqlite3_reset(_statement);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(_statement, column);
}

double Statement::Real(int column) const {
    return sqlite3_column_double(_statement, column);
}

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(_statement, column);
    int size = sqlite3_column_bytes(_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

}  // namespace Engine
