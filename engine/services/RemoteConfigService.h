#pragma once
// The remote configuration service: defaults registered by the game, a document fetched
// asynchronously from a source, activation of the fetched values, and typed reads by key.
//
// - Every asynchronous call answers through World::Post, on the main thread, on a later frame.
// - A fetch fails at once when Reachability says offline; a fetch whose source has not answered
//   after the fetch time-out (real time) fails then, and its late answer is ignored.
// - A fetched document must be one JSON object; a malformed one fails the fetch and is logged once
//   (naming the source). The overlay set by `remote KEY VALUE` (or SetOverride) is merged over each
//   successfully read document, so a missing default file with an overlay still delivers the overlay.
// - Activation makes the last fetched values the active ones and keeps them in the cache, so a later
//   launch that cannot fetch starts with them.
// - A read returns the active value when it fits the type of the key's default, else the default;
//   an active value that does not fit is logged once (naming the key and the source).
//
// Until a source is set it reads remote-config.json in the data directory of the World's StoreService
// (a missing file is an empty document), or an empty scripted document when the store is in memory;
// the activated values are kept in the store's database.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class RemoteConfigCache;
class RemoteConfigSource;

/// Result of the dependency check of the service's SDK.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

/// The status's name, e.g. "UnavailableMissing".
const char* DependencyStatusName(DependencyStatus status);

/// Where a value read from the service came from.
enum class RemoteValueSource {
    Static = 0,   ///< neither a default nor an active value: reads as empty text, 0 and false
    Default = 1,  ///< the registered default
    Remote = 2,   ///< an activated remote value
};

/// A value read by key. Remote and default values alike are held as text, and read as a number or a
/// bool on demand.
struct RemoteConfigValue {
    std::string text;
    RemoteValueSource source = RemoteValueSource::Static;

    /// The value as a 64-bit integer (0 when it is not one).
    int64_t LongValue() const;
    /// The value as a double (0 when it is not a number).
    double DoubleValue() const;
    /// The value as a bool: "true", "1", "yes", "on", "t", "y" (any case) are true; everything else false.
    bool BooleanValue() const;
    /// The value as text.
    const std::string& StringValue() const { return text; }
};

/// How a fetch ended.
struct RemoteFetchTask {
    bool succeeded = false;
    std::string error;  ///< why it failed: "no connection", "timed out", a read or parse error
};

class RemoteConfigService : public Service {
public:
    /// Registers the console command `remote KEY VALUE`.
    explicit RemoteConfigService(World& world);
    ~RemoteConfigService() override;

    // ---------------------------------------------------------------- set-up
    /// Replaces the document source (the app installs the file or URL one).
    void SetSource(std::unique_ptr<RemoteConfigSource> source);
    /// Replaces the cache and loads the values it keeps as the active ones.
    void SetCache(std::unique_ptr<RemoteConfigCache> cache);
    /// Seconds of real time after which an unanswered fetch fails (10 by default; 0 or less: never).
    void SetFetchTimeout(double seconds) { _fetchTimeout = seconds; }
    double FetchTimeout() const { return _fetchTimeout; }
    /// What the dependency check answers (Available by default).
    void SetDependencyStatus(DependencyStatus status) { _dependencyStatus = status; }

    // ---------------------------------------------------------------- asynchronous steps
    /// Checks the SDK's dependencies; `done` gets the status.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    /// Registers `defaults` (one JSON object of key to value) as the defaults, replacing earlier ones.
    void SetDefaultsAsync(const nlohmann::json& defaults, std::function<void()> done);
    /// Fetches the document unless the last successful fetch is younger than `cacheExpirationSeconds`
    /// (0 always fetches). A fetch requested while one runs joins it.
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const RemoteFetchTask&)> done);
    /// Checks a whole fetched document before it is activated: returns why it is refused, or "" to
    /// accept it. A refused document is logged and dropped; the values in force (and the kept copy)
    /// stay. Setting a validator also checks the values in force now (kept from an earlier launch): when
    /// it refuses them, the defaults take over.
    using Validator = std::function<std::string(const nlohmann::json& document)>;
    void SetValidator(Validator validator);

    /// Activates the fetched values; `done` gets true when there were fetched values not yet active.
    void ActivateAsync(std::function<void(bool activated)> done);

    // ---------------------------------------------------------------- reads
    /// The value of `key`: active, else default, else static.
    RemoteConfigValue GetValue(std::string_view key) const;
    /// Every key with a default or an active value, sorted.
    std::vector<std::string> Keys() const;
    /// True while a fetch runs.
    bool IsFetching() const { return _fetch != nullptr; }

    // ---------------------------------------------------------------- remote source overlay
    /// Puts `value` under `key` on the remote side: merged over the document at every later fetch.
    void SetOverride(std::string key, const nlohmann::json& value);
    /// Removes every overlay value.
    void ClearOverrides();

    // ---------------------------------------------------------------- session recording
    /// Sees each source answer that the running fetch takes (read ok, the text, the error), on the main
    /// thread, before it is parsed; answers that came after their fetch's time-out are not reported.
    std::function<void(bool ok, const std::string& body, const std::string& error)> answerObserver;
    /// While on, a fetch reads no source and waits for AnswerFetch (a replay hands in recorded answers).
    void SetAnswersGiven(bool given) { _answersGiven = given; }
    /// While on, the start of each frame waits (up to the fetch time-out, in real time) for a running
    /// fetch's source to answer, so the answer lands on the frame after the request however long the
    /// read took: a run on a simulated clock (headless) then plays the same way every time.
    void SetLockstep(bool lockstep) { _lockstep = lockstep; }
    /// Answers the running fetch as its source would have; false when no fetch runs.
    bool AnswerFetch(bool ok, std::string body, std::string error);

private:
    struct Fetch;
    struct Worker;
    struct Values;

    void StartFetch();
    void CompleteFetch(uint64_t id, bool ok, std::string body, std::string error);
    void FinishFetch(const RemoteFetchTask& task);
    void CheckTimeout();
    void ReportOnce(const std::string& message, bool error = true) const;
    void ReapWorkers(bool all);
    void AwaitWorkers();

    World& _world;
    Validator _validator;
    std::shared_ptr<RemoteConfigSource> _source;
    std::unique_ptr<RemoteConfigCache> _cache;
    std::unique_ptr<Values> _values;
    std::unique_ptr<Fetch> _fetch;
    std::vector<std::unique_ptr<Worker>> _workers;
    std::shared_ptr<bool> _alive;
    uint64_t _nextFetchId = 1;
    double _fetchTimeout = 10.0;
    double _lastSuccessfulFetch = -1.0;
    DependencyStatus _dependencyStatus = DependencyStatus::Available;
    bool _answersGiven = false;
    int _timeoutSystem = 0;
    int _lockstepSystem = 0;
    bool _lockstep = false;
    mutable std::set<std::string> _reported;
};

}  // namespace Engine
