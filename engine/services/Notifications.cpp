/*
 * Keeps a schedule of local notifications in fire-time order and moves each one to the delivered
 * records once the clock passes its time. Changes to channels or pending entries are written
 * straight to a JSON file, which the constructor reads back through Load. Entries that fell due
 * before loading wait in _missed until the first Deliver, which runs in the input phase of a frame
 * or from the console's skip command. Deliver relies on _pending being sorted, so code that adds
 * entries must call SortPending before it runs. Delivered records live in memory only and are not
 * restored after a restart.
 */
#include "engine/services/Notifications.h"
#include "engine/core/JsonLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/CalendarClock.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/store/StoreService.h"

namespace Engine {
namespace {

// The cast drops the part below a millisecond, so a fire time read back from the file can be
// slightly earlier than the one that was sent.
int64_t ToUnixMilliseconds(WallClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

WallClock::time_point FromUnixMilliseconds(int64_t ms) {
    return WallClock::time_point(
        std::chrono::duration_cast<WallClock::duration>(std::chrono::milliseconds(ms)));
}

// Negative when `to` lies before `from`.
double SecondsBetween(WallClock::time_point from, WallClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

nlohmann::json ChannelJson(const NotificationChannel& channel) {
    return {{"id", channel.id},
            {"name", channel.name},
            {"importance", static_cast<int>(channel.importance)},
            {"description", channel.description}};
}

// The fire time is written twice: "fireTime" is for people reading the file or the console, while
// ReadNotification takes only "fireTimeMs". Editing the text form alone changes nothing on the
// next load.
nlohmann::json NotificationJson(const ScheduledNotification& s) {
    return {{"id", s.id},
            {"channel", s.channelId},
            {"title", s.notification.title},
            {"text", s.notification.text},
            {"fireTime", Notifications::FormatTime(s.notification.fireTime)},
            {"fireTimeMs", ToUnixMilliseconds(s.notification.fireTime)},
            {"smallIcon", s.notification.smallIcon},
            {"largeIcon", s.notification.largeIcon}};
}

// Reads a text member; false (with `why` set) when present but not text.
bool ReadText(const nlohmann::json& object, const char* key, std::string& out, std::string& why) {
    // A missing member counts as success and leaves `out` as it was, so callers must check
    // required texts themselves.
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        why = std::string("'") + key + "' is not text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadChannel(const nlohmann::json& entry, NotificationChannel& out, std::string& why) {
    if (!entry.is_object()) {
        why = "not an object";
        return false;
    }
    if (!ReadText(entry, "id", out.id, why) || !ReadText(entry, "name", out.name, why) ||
        !ReadText(entry, "description", out.description, why))
        return false;
    // ReadText accepts a missing id, so it is caught here together with an empty one. Send and
    // RegisterChannel look channels up by this id.
    if (out.id.empty()) {
        why = "no 'id'";
        return false;
    }
    auto importance = entry.find("importance");
    // Without the member the channel keeps its default importance. The range is checked before the
    // cast so that a number such as 7 is refused instead of becoming an enum value.
    if (importance != entry.end()) {
        if (!importance->is_number_integer() || importance->get<int>() < 0 || importance->get<int>() > 4) {
            why = "'importance' is not a whole number from 0 to 4";
            return false;
        }
        out.importance = static_cast<NotificationImportance>(importance->get<int>());
    }
    return true;
}

// Only the id and "fireTimeMs" are required; the texts may be missing but must be text when
// present. Numbers with a fraction part are refused, even 5.0, because the parser stores them as
// floating point.
bool ReadNotification(const nlohmann::json& entry, ScheduledNotification& out, std::string& why) {
    if (!entry.is_object()) {
        why = "not an object";
        return false;
    }
    auto id = entry.find("id");
    if (id == entry.end() || !id->is_number_integer()) {
        why = "'id' is missing or not a whole number";
        return false;
    }
    out.id = id->get<int>();
    auto fire = entry.find("fireTimeMs");
    if (fire == entry.end() || !fire->is_number_integer()) {
        why = "'fireTimeMs' is missing or not a whole number";
        return false;
    }
    out.notification.fireTime = FromUnixMilliseconds(fire->get<int64_t>());
    return ReadText(entry, "channel", out.channelId, why) &&
           ReadText(entry, "title", out.notification.title, why) &&
           ReadText(entry, "text", out.notification.text, why) &&
           ReadText(entry, "smallIcon", out.notification.smallIcon, why) &&
           ReadText(entry, "largeIcon", out.notification.largeIcon, why);
}

}  // namespace

// The StoreService has to be in the World before this service is made; otherwise no file is read
// or written until SetFile or Load names one.
Notifications::Notifications(World& world) : _world(world) {
    if (const StoreService* store = world.Find<StoreService>(); store && store->Directory())
        Load(store->Directory()->Path(FileName));
    _systemId = world.AddSystem(
        Phase::Input, [this] { Deliver(); }, 50);
    world.Get<Console>().Register(
        "notifications", "notifications [skip SECONDS]: the notification schedule and what was delivered",
        [this](const Console::Args& args) {
            if (args.empty()) return CommandResult::Ok(Describe());
            if (args.size() == 2 && args[0] == "skip") {
                char* end = nullptr;
                const double seconds = std::strtod(args[1].c_str(), &end);
                // `end` shows how far strtod got: "abc" leaves it at the start and "12x" leaves it
                // on the x, so both are refused. "inf" and "nan" do parse, hence the separate
                // finite check.
                if (end == args[1].c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0)
                    return CommandResult::Fail("notifications skip: SECONDS must be a number of at least 0");
                // Delivers at once instead of on the next frame, so the answer already lists what
                // the skip made due.
                Skip(seconds);
                Deliver();
                return CommandResult::Ok(Describe());
            }
            return CommandResult::Fail("usage: notifications [skip SECONDS]");
        });
}

// The system's callback holds `this`, so it must not outlive the service.
Notifications::~Notifications() {
    _world.RemoveSystem(_systemId);
}

void Notifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Log::Error("Notifications: a channel without an id ('", channel.name, "') is not registered");
        return;
    }
    // A known id is overwritten in place, which keeps the channel order and prevents a second
    // entry with the same id.
    auto it = std::find_if(_channels.begin(), _channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != _channels.end())
        *it = channel;
    else
        _channels.push_back(channel);
    Save();
}

// The pointer leads into _channels, so use it before the next registration or load, which can move
// or remove the entry.
const NotificationChannel* Notifications::FindChannel(std::string_view id) const {
    for (const NotificationChannel& c : _channels)
        if (c.id == id) return &c;
    return nullptr;
}

// True means the notification is scheduled in memory; a failed write is logged by Save and does
// not change the result. A fire time already past is accepted and goes out at the next Deliver.
bool Notifications::Send(const LocalNotification& notification, std::string_view channelId, int id) {
    if (!FindChannel(channelId)) {
        Log::Error("Notifications: '", notification.title, "' (id ", id,
                   ") is sent on the unregistered channel '", channelId, "'; it is not scheduled");
        return false;
    }
    // Sending an id again replaces its pending entry: with id 3 waiting for 10:00, sending it for
    // 12:00 leaves only the 12:00 one.
    std::erase_if(_pending, [id](const ScheduledNotification& s) { return s.id == id; });
    _pending.push_back({id, std::string(channelId), notification});
    SortPending();
    Save();
    return true;
}

// The file is rewritten only when something was removed. Entries that Load put in _missed are not
// affected and are still reported.
void Notifications::Cancel(int id) {
    if (std::erase_if(_pending, [id](const ScheduledNotification& s) { return s.id == id; }) > 0) Save();
}

void Notifications::CancelAll() {
    if (_pending.empty()) return;
    _pending.clear();
    Save();
}

// The pointer is valid only until _pending next changes, which includes a delivery.
const ScheduledNotification* Notifications::Find(int id) const {
    for (const ScheduledNotification& s : _pending)
        if (s.id == id) return &s;
    return nullptr;
}

// The skipped time is added to a clock set through SetClock as well, so both can be used together.
// An empty function brings back the CalendarClock.
WallClock::time_point Notifications::Now() const {
    return (_clock ? _clock() : CalendarClock::CurrentNow()) + _skipped;
}

void Notifications::SetClock(std::function<WallClock::time_point()> clock) {
    _clock = std::move(clock);
}

void Notifications::Skip(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        Log::Error("Notifications: cannot skip ", seconds, " seconds; the clock stays");
        return;
    }
    // Skips add up to at most about a century, so the shifted clock stays a representable date.
    constexpr double MaxTotalSeconds = 100.0 * 366.0 * 86400.0;
    // Skips accumulate up to 3,162,240,000 seconds: after 3,000,000,000, a further 1,000,000,000
    // ends at that cap and not at 4,000,000,000.
    const double total =
        std::min(std::chrono::duration<double>(_skipped).count() + std::min(seconds, MaxTotalSeconds),
                 MaxTotalSeconds);
    _skipped = std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(total));
}

void Notifications::Deliver() {
    if (!_missed.empty()) {
        // The list is emptied before any handler runs, so a handler that leads back into Deliver
        // does not report these entries twice.
        std::vector<ScheduledNotification> missed = std::move(_missed);
        _missed.clear();
        for (const ScheduledNotification& s : missed)
            Record(s, true);
    }
    // The front entry is the earliest, so a frame with nothing due ends after one comparison.
    if (_pending.empty() || _pending.front().notification.fireTime > Now()) return;
    const WallClock::time_point now = Now();
    // Due entries leave _pending and the file before handlers run. Handlers may send or cancel,
    // which would upset a loop over _pending, and a game killed inside a handler does not report
    // them again at the next start.
    std::vector<ScheduledNotification> due;
    while (!_pending.empty() && _pending.front().notification.fireTime <= now) {
        due.push_back(std::move(_pending.front()));
        _pending.erase(_pending.begin());
    }
    Save();
    for (const ScheduledNotification& s : due)
        Record(s, false);
}

void Notifications::Record(const ScheduledNotification& scheduled, bool whileClosed) {
    // The delivery time is the clock's time now, which can be well after the fire time, above all
    // for entries missed while the game was closed.
    DeliveredNotification record{scheduled, Now(), whileClosed};
    if (whileClosed)
        Log::Info("Notifications: '", scheduled.notification.title, "' (id ", scheduled.id, ") fell due at ",
                  FormatTime(scheduled.notification.fireTime),
                  " while the game was closed: ", scheduled.notification.text);
    else
        Log::Info("Notifications: '", scheduled.notification.title, "' (id ", scheduled.id,
                  "): ", scheduled.notification.text);
    _delivered.push_back(std::move(record));
    // Raised with a copy: a handler may send notifications, which does not touch the records, but a
    // reference into a vector that grows would not survive a later delivery in the same raise.
    const DeliveredNotification copy = _delivered.back();
    delivered.Raise(copy);
}

void Notifications::SortPending() {
    // Equal fire times go by id, so ids 5 and 2 due together are delivered as 2, then 5. The
    // stable sort keeps the file's order should a loaded file repeat an id.
    std::stable_sort(_pending.begin(), _pending.end(),
                     [](const ScheduledNotification& a, const ScheduledNotification& b) {
                         if (a.notification.fireTime != b.notification.fireTime)
                             return a.notification.fireTime < b.notification.fireTime;
                         return a.id < b.id;
                     });
}

// Writes the current schedule over whatever the new file holds, without reading it; use Load to
// read one. An empty path stops saving.
void Notifications::SetFile(std::filesystem::path file) {
    _file = std::move(file);
    Save();
}

void Notifications::Load(const std::filesystem::path& file) {
    // Set before the existence check, so a first run without a file still creates it at the next
    // Save.
    _file = file;
    _channels.clear();
    _pending.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string problem;
    nlohmann::json doc = JsonLimits::Parse(buffer.str(), problem);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        // The unreadable file is moved aside because the next Save writes to the same path and
        // would replace its contents.
        std::filesystem::path aside = file;
        aside += ".broken";
        std::filesystem::rename(file, aside, ec);
        Log::Error("Notifications: ", file.string(), " is not a readable schedule; it is kept as ",
                   aside.string(), " and the schedule starts empty");
        return;
    }
    const std::string source = file.filename().string();
    // A missing or non-array member counts as an empty list, and one bad entry does not cost the
    // others. Skipped entries are gone from the file after the next Save, which writes only what
    // was loaded.
    if (auto channels = doc.find("channels"); channels != doc.end() && channels->is_array()) {
        for (std::size_t i = 0; i < channels->size(); ++i) {
            NotificationChannel channel;
            std::string why;
            if (ReadChannel((*channels)[i], channel, why))
                _channels.push_back(std::move(channel));
            else
                Log::Error("Notifications: ", source, ": channel ", i, " is skipped: ", why);
        }
    }
    if (auto pending = doc.find("pending"); pending != doc.end() && pending->is_array()) {
        for (std::size_t i = 0; i < pending->size(); ++i) {
            ScheduledNotification s;
            std::string why;
            if (ReadNotification((*pending)[i], s, why))
                _pending.push_back(std::move(s));
            else
                Log::Error("Notifications: ", source, ": notification ", i, " is skipped: ", why);
        }
    }
    SortPending();
    const WallClock::time_point now = Now();
    // Past entries are set aside and not raised here, since during construction no handler can be
    // attached to `delivered` yet. With entries for 09:00 and 18:00 and a start at 12:00, the
    // first goes to _missed and the second stays pending.
    while (!_pending.empty() && _pending.front().notification.fireTime <= now) {
        _missed.push_back(std::move(_pending.front()));
        _pending.erase(_pending.begin());
    }
    // Written at once, so what fell due is reported once even if the game is killed before it runs.
    if (!_missed.empty()) Save();
}

nlohmann::json Notifications::Describe() const {
    const WallClock::time_point now = Now();
    nlohmann::json channels = nlohmann::json::array();
    for (const NotificationChannel& c : _channels)
        channels.push_back(ChannelJson(c));
    nlohmann::json pending = nlohmann::json::array();
    for (const ScheduledNotification& s : _pending) {
        nlohmann::json entry = NotificationJson(s);
        // Seconds until the entry is due, negative when it is overdue but Deliver has not run yet.
        entry["in"] = SecondsBetween(now, s.notification.fireTime);
        pending.push_back(std::move(entry));
    }
    // This local array hides the `delivered` event within the method.
    nlohmann::json delivered = nlohmann::json::array();
    for (const DeliveredNotification& d : _delivered) {
        nlohmann::json entry = NotificationJson(d.scheduled);
        entry["deliveredAt"] = FormatTime(d.deliveredAt);
        entry["whileClosed"] = d.whileClosed;
        delivered.push_back(std::move(entry));
    }
    return {{"now", FormatTime(now)}, {"channels", channels}, {"pending", pending}, {"delivered", delivered}};
}

std::string Notifications::FormatTime(WallClock::time_point time) {
    // Rounds down, not toward zero, so half a second before 1970 gives -1 and prints as
    // 1969-12-31T23:59:59Z.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
    const auto t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // A year that does not fit std::tm makes the conversion fail; the plain count of seconds is
    // returned then.
    if (!gmtime_r(&t, &utc)) return std::to_string(seconds);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void Notifications::Save() const {
    if (_file.empty()) return;
    nlohmann::json doc;
    doc["channels"] = nlohmann::json::array();
    for (const NotificationChannel& c : _channels)
        doc["channels"].push_back(ChannelJson(c));
    doc["pending"] = nlohmann::json::array();
    for (const ScheduledNotification& s : _pending)
        doc["pending"].push_back(NotificationJson(s));
    // The text goes to a neighbouring file that is then renamed over the real one, so an
    // interrupted write leaves the previous schedule intact.
    std::filesystem::path temporary = _file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Invalid UTF-8 in a title or text is written as the replacement character; the default
        // handler would throw.
        out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushed before the check so that a full disk shows up in the stream's state and the old
        // file is not replaced by a cut-off one.
        out.flush();
        if (!out) {
            Log::Error("Notifications: cannot write ", temporary.string(),
                       "; the schedule is kept in memory");
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, _file, ec);
    if (ec) Log::Error("Notifications: cannot replace ", _file.string(), ": ", ec.message());
}

}  // namespace Engine
