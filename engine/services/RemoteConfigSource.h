#pragma once
// Where the remote configuration document comes from, and where the last activated values are kept.
//
// The document is one JSON object mapping keys to values. A source only reads its text; parsing and
// checking happen on the main thread in RemoteConfigService.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Engine {

class Database;

/// What one read of a source gave.
struct RemoteFetchResult {
    bool ok = false;    ///< the text was read (it may still be malformed)
    std::string body;   ///< the document text when ok
    std::string error;  ///< why the read failed when not ok
};

class RemoteConfigSource {
public:
    /// A document larger than this is refused by every source (read no further), so a huge or endless
    /// body can neither exhaust memory nor be kept in the store.
    static constexpr std::size_t MaxDocumentBytes = 4u << 20;
    /// The longest a whole read may take, however slowly the data arrives.
    static constexpr double MaxReadSeconds = 15.0;

    virtual ~RemoteConfigSource() = default;
    /// Reads the document. Runs on a worker thread; may block, but must return after Cancel.
    virtual RemoteFetchResult Read() = 0;
    /// Where the document comes from, for log lines (a path or a URL).
    virtual std::string Describe() const = 0;
    /// Makes every waiting or later Read return soon (the service calls it before it ends).
    virtual void Cancel() {}
};

/// A document file. When `missingIsEmpty`, a missing file reads as an empty document (nothing has
/// been published); otherwise it is a failed read. Only a regular file is read (a FIFO, a device or a
/// directory is refused without being opened for a blocking read); more than MaxDocumentBytes, or a
/// read still going after MaxReadSeconds, fails; Cancel ends a read in progress.
class FileConfigSource final : public RemoteConfigSource {
public:
    explicit FileConfigSource(std::filesystem::path path, bool missingIsEmpty = false);
    RemoteFetchResult Read() override;
    std::string Describe() const override { return _path.string(); }
    void Cancel() override { _cancelled.store(true); }

private:
    std::filesystem::path _path;
    bool _missingIsEmpty;
    std::atomic<bool> _cancelled{false};
};

/// A plain HTTP/1.1 GET to a server on this machine (127.0.0.1, ::1 or localhost only). Connecting,
/// sending and each wait for data time out after `timeoutSeconds`, the whole read after MaxReadSeconds;
/// an answer over MaxDocumentBytes (plus its headers) or a status other than 200 fails.
/// Read may run on several threads at once.
class HttpConfigSource final : public RemoteConfigSource {
public:
    /// `url` as http://HOST[:PORT][/PATH]; check it first with Parse.
    explicit HttpConfigSource(std::string url, double timeoutSeconds = 5.0);
    RemoteFetchResult Read() override;
    std::string Describe() const override { return _url; }
    void Cancel() override;

    /// Splits an http URL to a loopback host; false with `error` set when it is not one.
    static bool Parse(std::string_view url, std::string& host, int& port, std::string& path,
                      std::string& error);

private:
    std::string _url;
    double _timeoutSeconds;
    std::atomic<bool> _cancelled{false};
};

/// A source that answers what it is told, optionally only once released (tests). Thread-safe.
class ScriptedConfigSource final : public RemoteConfigSource {
public:
    explicit ScriptedConfigSource(std::string document = "{}");
    RemoteFetchResult Read() override;
    std::string Describe() const override { return "scripted remote configuration"; }
    void Cancel() override;

    /// Later reads answer `document`.
    void SetDocument(std::string document);
    /// Later reads fail with `error`.
    void SetFailure(std::string error);
    /// While held, reads wait; releasing lets the waiting ones answer.
    void SetHeld(bool held);
    /// How many reads have started.
    int ReadCount() const;

private:
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    RemoteFetchResult _answer;
    bool _held = false;
    bool _cancelled = false;
    int _reads = 0;
};

/// Makes the source for a location given on the command line: "http://…" (loopback only),
/// "file://PATH", or a plain path. Returns nullptr with `error` set when the location is unusable.
std::unique_ptr<RemoteConfigSource> MakeRemoteConfigSource(std::string_view location, std::string& error);

/// Keeps the last activated document on the device for offline starts.
class RemoteConfigCache {
public:
    virtual ~RemoteConfigCache() = default;
    /// The kept document text, or empty when none.
    virtual std::string Load() = 0;
    /// Replaces the kept document.
    virtual void Save(std::string_view document) = 0;
};

/// Keeps the document in memory only (tests, or no store).
class MemoryConfigCache final : public RemoteConfigCache {
public:
    std::string Load() override { return _document; }
    void Save(std::string_view document) override { _document = document; }

private:
    std::string _document;
};

/// Keeps the document in its own table of the store's database, beside the preferences and the save
/// file (so neither the preference listing nor clearing the preferences touches it).
class DatabaseConfigCache final : public RemoteConfigCache {
public:
    /// `database` gives the database at each use (so a store replaced later is followed).
    explicit DatabaseConfigCache(std::function<Database&()> database);
    std::string Load() override;
    void Save(std::string_view document) override;

private:
    Database& Open();
    std::function<Database&()> _database;
};

}  // namespace Engine
