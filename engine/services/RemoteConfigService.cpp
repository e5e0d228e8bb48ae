/*
 * Layers remote configuration values over built-in defaults and answers typed reads from the
 * merged result. A document travels in stages: a worker thread reads it from the source and posts
 * the answer to the World, the posted step parses it and lays the console overrides on top as the
 * fetched set, and activation then checks it, makes it the active set and writes it to the cache.
 * Reads see only active values and defaults, so a fetch changes nothing until it is activated.
 * Workers touch no service state themselves; posted steps first test a shared alive token, because
 * they may run after the service is gone.
 */
#include "engine/services/RemoteConfigService.h"
#include "engine/core/JsonLimits.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/Reachability.h"
#include "engine/services/RemoteConfigSource.h"
#include "engine/store/StoreService.h"

namespace Engine {

using nlohmann::json;

namespace {

const char* const KeptValuesOrigin = "the remote configuration kept from the last activation";

// Accepts the text only when all of it is one integer: "+12" gives 12, while "12abc", "3.5", an
// empty text and a number beyond 64 bits give false. The plus sign is stripped because from_chars
// does not take one. A failed call may still have written `value` (12 for "12abc"), so callers
// must go by the result.
bool ParseLong(std::string_view text, int64_t& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Same whole-text rule as ParseLong. The finite test is needed because from_chars also reads "inf"
// and "nan" as numbers.
bool ParseDouble(std::string_view text, double& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

std::string Lower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsTrueWord(const std::string& w) {
    return w == "true" || w == "1" || w == "yes" || w == "on" || w == "t" || w == "y";
}
bool IsFalseWord(const std::string& w) {
    return w == "false" || w == "0" || w == "no" || w == "off" || w == "f" || w == "n";
}

// The value as the service's text form: a string itself, anything else as compact JSON.
std::string TextOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A short form of `value` for log lines.
std::string Shown(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // Caps the text at 60 characters: 57 kept plus the three dots.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Whether `value` can stand for a key whose default is `fallback` (null when the key has no default):
// true with its text, or false with why not.
bool Fits(const json& value, const json& fallback, std::string& text, std::string& why) {
    // The type of the default decides what is acceptable, and `text` is written in a form that the
    // matching accessor of RemoteConfigValue can read back.
    if (fallback.is_number_integer()) {
        int64_t n = 0;
        // Must come before the general integer test, which is true for unsigned numbers too and
        // would let through a value that LongValue cannot parse and would read as 0.
        if (value.is_number_unsigned() &&
            value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
            why = "is " + Shown(value) + ", too large for a 64-bit integer";
            return false;
        }
        if (value.is_number_integer()) {
            text = value.dump();
            return true;
        }
        if (value.is_number_float()) {
            const double d = value.get<double>();
            // A whole-valued float counts as an integer: 3.0 becomes "3", while 3.5 is refused.
            // The 9.2e18 bound stays just under the 64-bit limit (about 9.223e18), beyond which
            // the cast would be undefined.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) {
                text = std::to_string(static_cast<int64_t>(d));
                return true;
            }
        } else if (value.is_string() && ParseLong(value.get<std::string>(), n)) {
            text = std::to_string(n);
            return true;
        }
        why = "is " + Shown(value) + ", not an integer";
        return false;
    }
    // An integer is good enough for a float default, so 5 is kept as "5" and DoubleValue reads it
    // as 5.0. The reverse holds only for whole floats, as above.
    if (fallback.is_number_float()) {
        double d = 0.0;
        if (value.is_number()) {
            text = value.dump();
            return true;
        }
        if (value.is_string() && ParseDouble(value.get<std::string>(), d)) {
            text = value.get<std::string>();
            return true;
        }
        why = "is " + Shown(value) + ", not a number";
        return false;
    }
    // Every accepted spelling is normalised, so 1, "Yes" and "ON" all become "true". Words in
    // neither list are refused here, although BooleanValue alone would read them as false.
    if (fallback.is_boolean()) {
        if (value.is_boolean()) {
            text = value.get<bool>() ? "true" : "false";
            return true;
        }
        if (value.is_number_integer() && (value.get<int64_t>() == 0 || value.get<int64_t>() == 1)) {
            text = value.get<int64_t>() == 1 ? "true" : "false";
            return true;
        }
        if (value.is_string()) {
            const std::string w = Lower(value.get<std::string>());
            if (IsTrueWord(w) || IsFalseWord(w)) {
                text = IsTrueWord(w) ? "true" : "false";
                return true;
            }
        }
        why = "is " + Shown(value) + ", not a bool";
        return false;
    }
    if (fallback.is_string()) {
        if (value.is_string() || value.is_number() || value.is_boolean()) {
            text = TextOf(value);
            return true;
        }
        why = "is " + Shown(value) + ", not a string";
        return false;
    }
    // Reached when the default is missing, null, an array or an object; nothing is checked then
    // and the value passes in its text form.
    text = TextOf(value);
    return true;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new enumerator is not handled.
    return "Unknown";
}

// ---------------------------------------------------------------- value

int64_t RemoteConfigValue::LongValue() const {
    int64_t n = 0;
    // The result is tested rather than `n` returned directly, so "12abc" gives 0 and not the 12
    // parsed before the failure.
    return ParseLong(text, n) ? n : 0;
}

double RemoteConfigValue::DoubleValue() const {
    double d = 0.0;
    return ParseDouble(text, d) ? d : 0.0;
}

bool RemoteConfigValue::BooleanValue() const {
    // Anything that is not a true word is false, including an empty text and unknown words.
    return IsTrueWord(Lower(text));
}

// ---------------------------------------------------------------- service

struct RemoteConfigService::Values {
    json defaults = json::object();
    json active = json::object();
    std::string activeOrigin;
    json fetched = json::object();
    std::string fetchedOrigin;
    bool fetchedPending = false;  // fetched values newer than the active ones
    json overrides = json::object();
};

// The one fetch in progress; `_fetch` is null when there is none. Origin and overrides are copied
// at the start, so a new source or a `remote` command during the fetch does not affect it.
struct RemoteConfigService::Fetch {
    uint64_t id = 0;
    double startTime = 0.0;
    std::string origin;
    json overrides;
    std::vector<std::function<void(const RemoteFetchTask&)>> callbacks;
};

// A thread reading the source. It shares ownership of the source, so SetSource may replace the
// service's one during a read, and the shared flag tells the service when the thread can be joined
// without waiting for the source.
struct RemoteConfigService::Worker {
    std::thread thread;
    std::shared_ptr<RemoteConfigSource> source;
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
};

RemoteConfigService::RemoteConfigService(World& world)
    : _world(world), _values(std::make_unique<Values>()), _alive(std::make_shared<bool>(true)) {
    StoreService& store = world.Get<StoreService>();
    if (const DataDirectory* directory = store.Directory())
        _source = std::make_shared<FileConfigSource>(directory->Path(RemoteConfigFileName), true);
    else
        _source = std::make_shared<ScriptedConfigSource>();
    // Brings back the values of the last activation, so they are in force before any fetch. The
    // validator has not seen them at this point; SetValidator checks them when it is installed.
    SetCache(std::make_unique<DatabaseConfigCache>(
        [&world]() -> Database& { return world.Get<StoreService>().GetStore().GetDatabase(); }));

    _timeoutSystem = world.AddSystem(Phase::Input, [this] { CheckTimeout(); });
    _lockstepSystem = world.AddSystem(Phase::FrameStart, [this] { AwaitWorkers(); });

    world.Get<Console>().Register(
        "remote",
        "remote [KEY VALUE]: put a value on the remote configuration source (used at the next fetch)",
        [this](const Console::Args& args) {
            if (args.empty()) return CommandResult::Ok({{"overrides", _values->overrides}});
            if (args.size() < 2) return CommandResult::Fail("usage: remote KEY VALUE");
            // The arguments are joined again with single spaces, so `remote title Hello world`
            // sets "Hello world", while `remote lives 5` sets the number 5.
            std::string text = args[1];
            for (size_t i = 2; i < args.size(); ++i)
                text += " " + args[i];
            // A JSON literal (number, bool, quoted string, ...) is taken as it is; other text is a string.
            std::string problem;
            json value = JsonLimits::Parse(text, problem);
            if (value.is_discarded()) {
                // Text nested too deeply is also discarded by the parser, but it is reported as a
                // failure instead of being silently stored as a string.
                if (JsonLimits::Depth(text) > JsonLimits::MaxDepth)
                    return CommandResult::Fail("VALUE is " + problem);
                value = text;
            }
            SetOverride(args[0], value);
            return CommandResult::Ok({{"key", args[0]}, {"value", value}});
        });
}

RemoteConfigService::~RemoteConfigService() {
    // Order matters: dropping the token first turns posted steps still in the queue into no-ops.
    // The sources are then asked to cancel before the threads are joined, and the join must finish
    // here because the threads use the World and would otherwise outlive the service. Callbacks of
    // a fetch still open are not called.
    _alive.reset();
    _world.RemoveSystem(_timeoutSystem);
    _world.RemoveSystem(_lockstepSystem);
    for (auto& worker : _workers)
        worker->source->Cancel();
    ReapWorkers(true);
}

// Null installs an empty scripted source. A fetch already running finishes with the source it
// started on.
void RemoteConfigService::SetSource(std::unique_ptr<RemoteConfigSource> source) {
    if (source)
        _source = std::move(source);
    else
        _source = std::make_shared<ScriptedConfigSource>();
}

// Null keeps values in memory only. When the new cache holds nothing usable, the active values
// stay as they were.
void RemoteConfigService::SetCache(std::unique_ptr<RemoteConfigCache> cache) {
    _cache = cache ? std::move(cache) : std::make_unique<MemoryConfigCache>();
    const std::string kept = _cache->Load();
    if (kept.empty()) return;
    std::string problem;
    json document = JsonLimits::Parse(kept, problem);
    if (document.is_discarded() || !document.is_object()) {
        ReportOnce(std::string("Remote config: ") + KeptValuesOrigin +
                   " is not a JSON object; it is ignored");
        return;
    }
    _values->active = std::move(document);
    _values->activeOrigin = KeptValuesOrigin;
}

void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::weak_ptr<bool> alive = _alive;
    // The status is taken at the call, so a change made before the callback runs is not seen by
    // it.
    const DependencyStatus status = _dependencyStatus;
    _world.Post([alive, status, done = std::move(done)] {
        if (alive.lock() && done) done(status);
    });
}

void RemoteConfigService::SetDefaultsAsync(const json& defaults, std::function<void()> done) {
    // The new defaults replace the old ones as a whole and apply at once; only the callback waits
    // for the posted work. It is called even when the defaults were refused.
    if (defaults.is_object())
        _values->defaults = defaults;
    else
        Log::Error("Remote config: defaults must be a JSON object of keys and values, got ",
                   defaults.type_name(), "; the earlier defaults stay");
    std::weak_ptr<bool> alive = _alive;
    _world.Post([alive, done = std::move(done)] {
        if (alive.lock() && done) done();
    });
}

void RemoteConfigService::FetchAsync(double cacheExpirationSeconds,
                                     std::function<void(const RemoteFetchTask&)> done) {
    // Callers arriving during a fetch share its result, whatever cache time they ask for.
    if (_fetch) {
        _fetch->callbacks.push_back(std::move(done));
        return;
    }
    // Answers at once (on the next frame) without reading the source.
    auto answer = [this, &done](RemoteFetchTask task) {
        std::weak_ptr<bool> alive = _alive;
        _world.Post([alive, done = std::move(done), task = std::move(task)] {
            if (alive.lock() && done) done(task);
        });
    };
    const double now = _world.time.unscaledTime;
    // A negative last-fetch time means there was no success yet. With a success at 100 s and an
    // expiration of 3600, a call at 500 s is answered from what was fetched (400 < 3600); an
    // expiration of 0 forces a read.
    if (cacheExpirationSeconds > 0.0 && _lastSuccessfulFetch >= 0.0 &&
        now - _lastSuccessfulFetch < cacheExpirationSeconds) {
        answer(RemoteFetchTask{true, {}});
        return;
    }
    if (!_world.Get<Reachability>().IsOnline()) {
        Log::Debug("Remote config: offline, the fetch from ", _source->Describe(), " failed");
        answer(RemoteFetchTask{false, "no connection"});
        return;
    }
    _fetch = std::make_unique<Fetch>();
    _fetch->id = _nextFetchId++;
    _fetch->startTime = now;
    _fetch->origin = _source->Describe();
    _fetch->overrides = _values->overrides;
    _fetch->callbacks.push_back(std::move(done));
    StartFetch();
}

void RemoteConfigService::StartFetch() {
    // Answers come through AnswerFetch in this mode, so no thread is started and the fetch stays
    // open until it is answered or times out.
    if (_answersGiven) return;
    ReapWorkers(false);
    auto worker = std::make_unique<Worker>();
    worker->source = _source;
    std::weak_ptr<bool> alive = _alive;
    World* world = &_world;
    const uint64_t id = _fetch->id;
    worker->thread =
        std::thread([this, world, alive, id, source = worker->source, finished = worker->finished] {
            RemoteFetchResult result = source->Read();
            world->Post([this, alive, id, result = std::move(result)]() mutable {
                if (alive.lock())
                    CompleteFetch(id, result.ok, std::move(result.body), std::move(result.error));
            });
            finished->store(true);
        });
    _workers.push_back(std::move(worker));
}

// Completes the open fetch as if its source had answered; false when no fetch is open.
bool RemoteConfigService::AnswerFetch(bool ok, std::string body, std::string error) {
    if (!_fetch) return false;
    CompleteFetch(_fetch->id, ok, std::move(body), std::move(error));
    return true;
}

void RemoteConfigService::CompleteFetch(uint64_t id, bool ok, std::string body, std::string error) {
    // The id also tells fetches apart: if fetch 1 timed out and fetch 2 is open, a late answer to
    // 1 must not complete 2.
    if (!_fetch || _fetch->id != id) return;  // answered after its time-out
    if (answerObserver) answerObserver(ok, body, error);
    if (!ok) {
        ReportOnce("Remote config: fetch failed: " + error, false);
        FinishFetch(RemoteFetchTask{false, std::move(error)});
        return;
    }
    std::string problem;
    json document = JsonLimits::Parse(body, problem);
    // Valid JSON that is not an object, such as a list, is refused like a parse error, because the
    // overrides and the lookups need keys.
    if (problem.empty() && !document.is_object()) problem = std::string("it is ") + document.type_name();
    if (!problem.empty()) {
        ReportOnce("Remote config: " + _fetch->origin + " is not a JSON object of keys and values (" +
                   problem + "); the values in force stay");
        FinishFetch(RemoteFetchTask{false, "malformed document: " + problem});
        return;
    }
    // Overrides replace whole top-level values and add keys that the document lacks.
    for (const auto& [key, value] : _fetch->overrides.items())
        document[key] = value;
    _values->fetched = std::move(document);
    _values->fetchedOrigin = _fetch->origin;
    _values->fetchedPending = true;
    // Set only for a usable document, so after a failed or malformed answer the next fetch is not
    // held back by this one.
    _lastSuccessfulFetch = _world.time.unscaledTime;
    FinishFetch(RemoteFetchTask{true, {}});
}

void RemoteConfigService::FinishFetch(const RemoteFetchTask& task) {
    // The fetch is taken out first so that a callback may call FetchAsync: it then opens a new
    // fetch instead of appending to the list being walked here. Requires an open fetch.
    std::unique_ptr<Fetch> fetch = std::move(_fetch);
    for (auto& callback : fetch->callbacks)
        if (callback) callback(task);
    // The worker that has just posted its answer may not have set its flag yet; it is then joined
    // by a later pass.
    ReapWorkers(false);
}

// Measured in unscaled game time, and a limit of 0 or less turns it off. Started at 20 s with a
// limit of 10, a fetch fails on the first check at 30 s or later. The worker is left running and
// its answer is dropped by its id.
void RemoteConfigService::CheckTimeout() {
    if (!_fetch || _fetchTimeout <= 0.0 || _world.time.unscaledTime - _fetch->startTime < _fetchTimeout)
        return;
    ReportOnce("Remote config: no answer from " + _fetch->origin + " within " + json(_fetchTimeout).dump() +
                   " s; the fetch failed",
               false);
    FinishFetch(RemoteFetchTask{false, "timed out"});
}

void RemoteConfigService::ActivateAsync(std::function<void(bool activated)> done) {
    std::weak_ptr<bool> alive = _alive;
    _world.Post([this, alive, done = std::move(done)] {
        if (!alive.lock()) return;
        Values& v = *_values;
        // Read when the posted step runs, so a fetch that completes after the call but before this
        // step is still activated.
        bool activated = v.fetchedPending;
        if (activated && _validator) {
            if (const std::string why = _validator(v.fetched); !why.empty()) {
                ReportOnce("Remote config: " + v.fetchedOrigin + " is refused (" + why +
                           "); the last good values stay");
                // Clearing the mark means a refused document is not checked again; the next
                // activation reports false until another fetch succeeds.
                v.fetchedPending = false;
                activated = false;
            }
        }
        if (activated) {
            v.active = v.fetched;
            v.activeOrigin = v.fetchedOrigin;
            v.fetchedPending = false;
            _cache->Save(v.active.dump(-1, ' ', false, json::error_handler_t::replace));
            // Report the values that cannot stand for their keys now rather than at the first read.
            for (const auto& [key, value] : v.active.items())
                GetValue(key);
        }
        if (done) done(activated);
    });
}

void RemoteConfigService::SetValidator(Validator validator) {
    _validator = std::move(validator);
    Values& v = *_values;
    // Rechecks only what is in force, which may have come from the cache before a validator
    // existed. Values fetched but not yet active are checked in ActivateAsync.
    if (!_validator || v.active.empty()) return;
    if (const std::string why = _validator(v.active); !why.empty()) {
        ReportOnce("Remote config: " + v.activeOrigin + " is refused (" + why + "); the defaults stay");
        v.active = json::object();
        v.activeOrigin.clear();
        // Overwrites the stored copy too, otherwise the refused values would be loaded again at
        // the next start.
        _cache->Save("{}");
    }
}

// A fitting active value wins, then the default, then an empty value. With a default of 3, an
// active "5" gives "5" from Remote, while "many" is reported and gives "3" from Default.
RemoteConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    const Values& v = *_values;
    const std::string name(key);
    const auto fallback = v.defaults.find(name);
    // A null stands in for a missing default, which makes Fits accept any value.
    static const json none;
    if (const auto active = v.active.find(name); active != v.active.end()) {
        std::string text, why;
        if (Fits(*active, fallback != v.defaults.end() ? *fallback : none, text, why))
            return RemoteConfigValue{std::move(text), RemoteValueSource::Remote};
        ReportOnce("Remote config: '" + name + "' in " + v.activeOrigin + " " + why + "; the default stays");
    }
    if (fallback != v.defaults.end()) return RemoteConfigValue{TextOf(*fallback), RemoteValueSource::Default};
    return RemoteConfigValue{};
}

// The union of default and active keys, sorted and without duplicates. A key is listed even when
// its active value does not fit its default.
std::vector<std::string> RemoteConfigService::Keys() const {
    std::set<std::string> keys;
    for (const auto& [key, value] : _values->defaults.items())
        keys.insert(key);
    for (const auto& [key, value] : _values->active.items())
        keys.insert(key);
    return {keys.begin(), keys.end()};
}

// Takes effect with the next fetch that reads the source; values already fetched or active are
// unchanged.
void RemoteConfigService::SetOverride(std::string key, const json& value) {
    _values->overrides[key] = value;
}

// Overridden values already merged into a fetched or active document stay there until another
// fetch replaces them.
void RemoteConfigService::ClearOverrides() {
    _values->overrides = json::object();
}

void RemoteConfigService::ReportOnce(const std::string& message, bool error) const {
    // The whole text is the identity of a message, so a fetch failing repeatedly with the same
    // error, or a misfit value read every frame, is logged once per service.
    if (!_reported.insert(message).second) return;
    if (error)
        Log::Error(message);
    else
        Log::Warning(message);
}

// In lockstep mode this holds the frame until the workers have answered, so the frame of arrival
// does not depend on thread timing. All workers share one real-time deadline, 10 s when no
// time-out is set; after it the frame goes on without them.
void RemoteConfigService::AwaitWorkers() {
    if (!_lockstep || !_fetch) return;
    // A worker posts its answer before it marks itself finished, so once every worker is finished the
    // answers are queued for this frame's posted work.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(_fetchTimeout > 0.0 ? _fetchTimeout : 10.0);
    for (const auto& worker : _workers)
        while (!worker->finished->load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// With `all` this blocks until every read has returned; otherwise it takes only threads whose flag
// is set, which is their last step, so the join is brief. Joining must come before the erase,
// because destroying a joinable std::thread ends the program.
void RemoteConfigService::ReapWorkers(bool all) {
    for (auto it = _workers.begin(); it != _workers.end();) {
        if (all || (*it)->finished->load()) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = _workers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
