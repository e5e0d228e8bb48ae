/*
 * Records a play session to one binary file and plays it back, checking that the game reaches the
 * same states. SessionRecorder hooks into the World: each frame adds its step and clock, and
 * input, commands, remote configuration answers and check points join the stream as they happen.
 * SessionReplayer::Load sorts that stream into frames, Attach puts the recorded starting
 * conditions in place, and StepFrame plays one frame at a time and compares check points. The
 * first difference is kept as the divergence and ends the replay.
 */
#include "app/SessionRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/CalendarClock.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Reachability.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/store/StoreService.h"
#include "game/EventManager.h"

namespace App {
namespace {

constexpr char kMagic[] = "MMREC";
// The format number right after the magic; Load accepts only this one. A change to the order or
// the coding of any record below needs a new number, or older files would be read wrongly.
constexpr uint64_t kFormat = 1;
/// Frames between two state samples.
constexpr uint64_t kSampleEvery = 60;

// One byte that opens each record. A check point has no tag here: it opens with its
// CheckPoint::Kind, so those values and these must all differ, as Load tells both apart in one
// switch.
enum Tag : uint8_t {
    kHeader = 'H',
    kFrame = 'F',
    kInput = 'I',
    kCommand = 'C',
    kAnswer = 'R',
};

// ---------------------------------------------------------------- encoding

void PutVarint(std::string& out, uint64_t v) {
    // Seven bits go into each byte, lowest first, with the top bit set while more follow. 300
    // becomes 0xAC 0x02, and a value below 128 takes one byte.
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
// Zigzag coding: the sign moves to the lowest bit so that small negative numbers stay short. 0,
// -1, 1, -2 become 0, 1, 2, 3; a plain cast would turn -1 into ten bytes.
void PutSigned(std::string& out, int64_t v) {
    PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}
// Copies the bytes of v in the machine's own order, without conversion, so floats and doubles come
// back from Reader::Raw bit for bit. T must be a type that memcpy may copy.
template <class T>
void PutRaw(std::string& out, T v) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out.append(bytes, sizeof(T));
}
void PutString(std::string& out, std::string_view s) {
    PutVarint(out, s.size());
    out.append(s);
}

/// Reads what the Put functions wrote; any read past the end sets `failed` and answers zero.
struct Reader {
    const std::string& data;
    size_t pos = 0;
    bool failed = false;

    bool AtEnd() const { return pos >= data.size(); }
    uint8_t Byte() {
        if (pos >= data.size()) return Fail(), 0;
        return static_cast<uint8_t>(data[pos++]);
    }
    // Ten bytes are enough for 64 bits, so a tenth byte that still has its top bit set means
    // damage and fails.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            if (failed) return 0;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail(), 0;
    }
    int64_t Signed() {
        // Undoes PutSigned: for 3, v >> 1 is 1 and the mask is -1, which gives -2.
        const uint64_t v = Varint();
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    template <class T>
    T Raw() {
        T v{};
        if (pos + sizeof(T) > data.size()) return Fail(), v;
        std::memcpy(&v, data.data() + pos, sizeof(T));
        pos += sizeof(T);
        return v;
    }
    std::string String() {
        const uint64_t n = Varint();
        // Compared with the bytes that remain rather than as pos + n, which a huge damaged length
        // could overflow.
        if (failed || n > data.size() - pos) return Fail(), std::string();
        std::string s = data.substr(pos, n);
        pos += n;
        return s;
    }
    void Fail() { failed = true; }
};

// The kind decides what follows: text for keys and typing, nothing for PointerUpHere, two floats
// for the rest. ReadInput must branch in the same way, or the records after it would be read from
// the wrong place.
void PutInput(std::string& out, const Engine::InputEvent& e) {
    out.push_back(static_cast<char>(kInput));
    out.push_back(static_cast<char>(e.kind));
    using K = Engine::InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
        case K::Text:
            PutString(out, e.text);
            break;
        case K::PointerUpHere:
            break;
        default:
            PutRaw(out, e.value.x);
            PutRaw(out, e.value.y);
            break;
    }
}

Engine::InputEvent ReadInput(Reader& r) {
    Engine::InputEvent e;
    const uint8_t kind = r.Byte();
    using K = Engine::InputEvent::Kind;
    if (kind > static_cast<uint8_t>(K::Dpi)) {
        r.Fail();
        return e;
    }
    e.kind = static_cast<K>(kind);
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
        case K::Text:
            e.text = r.String();
            break;
        case K::PointerUpHere:
            break;
        default:
            e.value.x = r.Raw<float>();
            e.value.y = r.Raw<float>();
            break;
    }
    return e;
}

void PutCheckPoint(std::string& out, const CheckPoint& p) {
    out.push_back(static_cast<char>(p.kind));
    PutVarint(out, p.frame);
    PutString(out, p.state);
    PutSigned(out, p.level);
    PutRaw(out, p.gold);
    PutRaw(out, p.mask);
    out.push_back(p.win ? 1 : 0);
}

// Reads what follows the kind byte, which Load has already taken as the tag. That is why the kind
// arrives as an argument.
CheckPoint ReadCheckPoint(Reader& r, CheckPoint::Kind kind) {
    CheckPoint p;
    p.kind = kind;
    p.frame = r.Varint();
    p.state = r.String();
    p.level = static_cast<int>(r.Signed());
    p.gold = r.Raw<double>();
    p.mask = r.Raw<double>();
    p.win = r.Byte() != 0;
    return p;
}

int64_t ClockTicks(Engine::CalendarClock::TimePoint t) {
    return static_cast<int64_t>(t.time_since_epoch().count());
}
Engine::CalendarClock::TimePoint ClockFromTicks(int64_t ticks) {
    return Engine::CalendarClock::TimePoint(Engine::CalendarClock::TimePoint::duration(ticks));
}

// Seconds east of UTC at that moment, daylight saving included; 0 when the time cannot be
// converted.
int64_t LocalUtcOffset(int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

/// Commands that only read, or whose effect reaches the game as input events that are kept anyway.
bool KeptAsCommand(std::string_view name) {
    // less<> lets count look up a string_view without building a string. A new command that only
    // reads belongs in this list, otherwise it is recorded and run again in the replay.
    static const std::set<std::string, std::less<>> skipped = {
        "step", "state",      "prefs",  "events", "analytics", "ui",  "find",
        "get",  "screenshot", "record", "quit",   "help",      "key", "touch"};
    return !skipped.count(name);
}

std::string Money(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- content version

std::string ContentVersion(const std::filesystem::path& assetsRoot) {
    // The version is a hash over the relative path and the bytes of each .json file below
    // assetsRoot, so renaming a file changes it as much as editing one. Other file types do not
    // count.
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsRoot, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified and could differ between machines, while the hash depends on
    // the order of its input.
    std::sort(files.begin(), files.end());
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&hash](std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    for (const auto& file : files) {
        mix(std::filesystem::relative(file, assetsRoot, ec).generic_string());
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        mix(text.str());
    }
    char out[24];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

// ---------------------------------------------------------------- check points

CheckPoint TakeCheckPoint(Engine::World& world, CheckPoint::Kind kind, double mask) {
    // The console's "state" command supplies the state, level and gold, so a check point sees what
    // that command reports. A level or gold that is absent or not a number keeps its default from
    // CheckPoint. win is not set here; the level-end handlers fill it in.
    CheckPoint p;
    p.kind = kind;
    p.frame = world.time.frameCount;
    const nlohmann::json state = world.Get<Engine::Console>().ExecuteJson("state");
    p.state = state.value("state", "");
    if (state.contains("level") && state["level"].is_number()) p.level = state["level"].get<int>();
    if (state.contains("gold") && state["gold"].is_number()) p.gold = state["gold"].get<double>();
    p.mask = mask;
    return p;
}

// Lists each field that differs, live value first, and returns an empty string for a match. The
// frame number is not compared. gold and mask get a small tolerance, and mask and win count only
// at a level end, the one kind whose win is filled in.
std::string CheckPoint::Difference(const CheckPoint& recorded) const {
    std::string out;
    auto add = [&out](const std::string& what) { out += (out.empty() ? "" : ", ") + what; };
    if (state != recorded.state) add("state " + state + " (recorded " + recorded.state + ")");
    if (level != recorded.level)
        add("level " + std::to_string(level) + " (recorded " + std::to_string(recorded.level) + ")");
    if (std::abs(gold - recorded.gold) > 1e-6)
        add("gold " + Money(gold) + " (recorded " + Money(recorded.gold) + ")");
    if (kind == Kind::LevelEnd) {
        if (std::abs(mask - recorded.mask) > 1e-4)
            add("mask " + Money(mask) + " (recorded " + Money(recorded.mask) + ")");
        if (win != recorded.win)
            add(std::string("result ") + (win ? "win" : "fail") + " (recorded " +
                (recorded.win ? "win" : "fail") + ")");
    }
    return out;
}

// ---------------------------------------------------------------- recorder

bool SessionRecorder::Open(const std::filesystem::path& path, std::string& error) {
    _out.open(path, std::ios::binary | std::ios::trunc);
    if (!_out) {
        error = "cannot write the recording '" + path.string() + "'";
        return false;
    }
    _path = path;
    return true;
}

void SessionRecorder::Attach(Engine::World& world, const std::string& contentVersion) {
    _world = &world;
    _header.contentVersion = contentVersion;
    _header.seed = world.random.GetSeed();
    // Copied now, before the session writes to it, because the replay starts from this copy.
    _header.store = world.Get<Engine::StoreService>().GetStore().GetDatabase().Serialize();
    const Engine::Input& input = world.Get<Engine::Input>();
    _header.screen = {input.ScreenWidth(), input.ScreenHeight()};
    _header.dpi = input.Dpi();
    // The session keeps the reachability it starts with (the console's `online` still changes it, and
    // is recorded), so a replay on another machine sees the same network.
    Engine::Reachability& reach = world.Get<Engine::Reachability>();
    const Engine::NetworkReachability seen = reach.InternetReachability();
    _header.reachability = static_cast<int>(seen);
    reach.SetBackend(std::make_unique<Engine::ScriptedReachability>(seen));
    const auto now = std::chrono::system_clock::now();
    _header.startClock = ClockTicks(now);
    _lastClock = _header.startClock;
    _header.utcOffsetSeconds = LocalUtcOffset(std::chrono::system_clock::to_time_t(now));
    world.Get<Engine::CalendarClock>().Latch(now);

    world.Get<Engine::Input>().observer = [this](const Engine::InputEvent& e) {
        std::string bytes;
        PutInput(bytes, e);
        Write(bytes);
    };
    world.Get<Engine::Console>().executed = [this](const Engine::ExecutedCommand& c) {
        // Failed commands are left out, which lets the replay treat a failing command as a
        // divergence. Commands that stepped frames are left out since those frames are recorded
        // one by one.
        if (c.ok && !c.steppedFrames && KeptAsCommand(c.name)) AfterCommand(c.line);
    };
    world.Get<Engine::RemoteConfigService>().answerObserver = [this](bool ok, const std::string& body,
                                                                     const std::string& error) {
        std::string bytes(1, static_cast<char>(kAnswer));
        bytes.push_back(ok ? 1 : 0);
        PutString(bytes, body);
        PutString(bytes, error);
        Write(bytes);
    };
    _systems.push_back(world.AddSystem(
        Engine::Phase::FrameStart, [this] { BeginFrame(); }, -1000000));
    _systems.push_back(world.AddSystem(
        Engine::Phase::Render,
        [this] {
            // True for frames 59, 119, 179 and so on, the last of each run of 60.
            if (_world->time.frameCount % kSampleEvery == kSampleEvery - 1)
                WriteCheckPoint(TakeCheckPoint(*_world, CheckPoint::Kind::Sample, _mask));
        },
        1000000));
    Game::EventManager::MaskPointChanged.Subscribe([this](float value) { _mask = value; });
    Game::EventManager::GameplayFinished.Subscribe([this](bool win) {
        if (!_world) return;
        CheckPoint p = TakeCheckPoint(*_world, CheckPoint::Kind::LevelEnd, _mask);
        p.win = win;
        WriteCheckPoint(p);
    });
}

void SessionRecorder::BeginFrame() {
    if (!_world) return;
    if (!_headerWritten) {
        // The ad network's closing mode is set by the window loop after start-up, so the header waits
        // for the first frame.
        const Engine::AdNetwork& ads = _world->Get<Engine::AdNetwork>();
        _header.adsCloseWhenDone = ads.Settings().closeWhenDone;
        _header.adPolicy = static_cast<int>(ads.Policy());
        std::string bytes(kMagic);
        PutVarint(bytes, kFormat);
        bytes.push_back(static_cast<char>(kHeader));
        PutString(bytes, _header.contentVersion);
        PutVarint(bytes, _header.seed);
        PutString(bytes, _header.store);
        PutSigned(bytes, _header.reachability);
        bytes.push_back(_header.adsCloseWhenDone ? 1 : 0);
        PutSigned(bytes, _header.adPolicy);
        PutSigned(bytes, _header.utcOffsetSeconds);
        PutSigned(bytes, _header.startClock);
        PutVarint(bytes, static_cast<uint64_t>(_header.screen.x));
        PutVarint(bytes, static_cast<uint64_t>(_header.screen.y));
        PutRaw(bytes, _header.dpi);
        // Whatever came before the first frame (start-up input, commands) follows the header.
        _pending.insert(0, bytes);
        _headerWritten = true;
    }
    // One reading of the system clock serves both the game and the record. The record holds the
    // difference from the frame before, which is short to store and may be negative when the
    // system clock is set back.
    const auto now = std::chrono::system_clock::now();
    const int64_t ticks = ClockTicks(now);
    _world->Get<Engine::CalendarClock>().Latch(now);
    std::string bytes(1, static_cast<char>(kFrame));
    PutRaw(bytes, _world->RequestedStep());
    PutSigned(bytes, ticks - _lastClock);
    _lastClock = ticks;
    Write(bytes);
    ++_frames;
}

void SessionRecorder::AfterCommand(std::string_view line) {
    std::string bytes(1, static_cast<char>(kCommand));
    PutString(bytes, line);
    Write(bytes);
}

void SessionRecorder::WriteCheckPoint(const CheckPoint& point) {
    std::string bytes;
    PutCheckPoint(bytes, point);
    Write(bytes);
}

// Collects bytes and passes them on once more than 16384 are waiting. Nothing may go out before
// the header is written, because BeginFrame inserts the header at the front of _pending.
void SessionRecorder::Write(const std::string& bytes) {
    _pending += bytes;
    if (_headerWritten && _pending.size() > 16384) {
        _out.write(_pending.data(), static_cast<std::streamsize>(_pending.size()));
        _pending.clear();
    }
}

// The End check point comes first, while _world is still set and the hooks are in place. Clearing
// _world then turns a second call, such as the one from the destructor, into a no-op. The World
// has to be alive here, since the systems, observers and clock are handed back to it; Runtime
// therefore drops the recorder before the World.
void SessionRecorder::Stop() {
    if (!_world) return;
    Engine::World& world = *_world;
    if (!_headerWritten) BeginFrame();  // a session stopped before its first frame still has a header
    WriteCheckPoint(TakeCheckPoint(world, CheckPoint::Kind::End, _mask));
    _world = nullptr;
    _out.write(_pending.data(), static_cast<std::streamsize>(_pending.size()));
    _pending.clear();
    _out.close();
    for (int id : _systems)
        world.RemoveSystem(id);
    _systems.clear();
    world.Get<Engine::Input>().observer = nullptr;
    world.Get<Engine::Console>().executed = nullptr;
    world.Get<Engine::RemoteConfigService>().answerObserver = nullptr;
    world.Get<Engine::CalendarClock>().Release();
}

SessionRecorder::~SessionRecorder() {
    Stop();
}

// ---------------------------------------------------------------- replayer

bool SessionReplayer::Load(const std::filesystem::path& path, const std::string& contentVersion,
                           std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the recording '" + path.string() + "'";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string data = buffer.str();
    const std::string where = "recording '" + path.string() + "'";
    if (data.compare(0, std::strlen(kMagic), kMagic) != 0) {
        error = where + " is not a session recording";
        return false;
    }
    Reader r{data, std::strlen(kMagic)};
    const uint64_t format = r.Varint();
    if (format != kFormat || r.Byte() != kHeader) {
        error = where + " has format " + std::to_string(format) + "; this build reads format " +
                std::to_string(kFormat);
        return false;
    }
    _header.contentVersion = r.String();
    if (!r.failed && _header.contentVersion != contentVersion) {
        error = where + " was made with content version " + _header.contentVersion +
                "; this build's content is version " + contentVersion + ", so it cannot be replayed";
        return false;
    }
    _header.seed = static_cast<uint32_t>(r.Varint());
    _header.store = r.String();
    _header.reachability = static_cast<int>(r.Signed());
    _header.adsCloseWhenDone = r.Byte() != 0;
    _header.adPolicy = static_cast<int>(r.Signed());
    _header.utcOffsetSeconds = r.Signed();
    _header.startClock = r.Signed();
    _header.screen.x = static_cast<int>(r.Varint());
    _header.screen.y = static_cast<int>(r.Varint());
    _header.dpi = r.Raw<float>();
    if (r.failed) {
        error = where + " has a damaged header";
        return false;
    }
    // Frame records hold differences, so the absolute time is added up here: a start of 1000 with
    // differences 16 and 17 gives 1016 and 1033.
    int64_t clock = _header.startClock;
    bool ended = false;
    // From here on damage is not fatal: the loop stops at the first bad record, logs it, and Load
    // still returns true with the frames read so far. A record is added only after all of its
    // fields were read, so none is kept half filled.
    while (!r.AtEnd() && !r.failed && !ended) {
        const size_t at = r.pos;
        const uint8_t tag = r.Byte();
        // Input and commands belong after the last frame read, or before the first one. The
        // reference is taken anew for each record, because adding a frame can move the vector's
        // contents.
        std::vector<Item>& between = _frames.empty() ? _beforeFirst : _frames.back().after;
        switch (tag) {
            case kFrame: {
                Frame f;
                f.step = r.Raw<float>();
                clock += r.Signed();
                f.clock = clock;
                if (!r.failed) _frames.push_back(std::move(f));
                break;
            }
            case kInput: {
                Item item;
                item.input = ReadInput(r);
                if (!r.failed) between.push_back(std::move(item));
                break;
            }
            case kCommand: {
                Item item;
                item.kind = Item::Kind::Command;
                item.text = r.String();
                if (!r.failed) between.push_back(std::move(item));
                break;
            }
            case kAnswer: {
                Item item;
                item.kind = Item::Kind::RemoteAnswer;
                item.ok = r.Byte() != 0;
                item.text = r.String();
                item.error = r.String();
                // Answers are kept apart from input and commands, because StepFrame has to post
                // them before the step rather than feed them after it.
                if (!r.failed && !_frames.empty()) _frames.back().answers.push_back(std::move(item));
                break;
            }
            case static_cast<uint8_t>(CheckPoint::Kind::LevelEnd):
            case static_cast<uint8_t>(CheckPoint::Kind::Sample):
            case static_cast<uint8_t>(CheckPoint::Kind::End): {
                CheckPoint p = ReadCheckPoint(r, static_cast<CheckPoint::Kind>(tag));
                if (r.failed) break;
                ended = p.kind == CheckPoint::Kind::End;
                if (_frames.empty()) {
                    _last = p;  // stopped before its first frame
                } else {
                    _frames.back().checks.push_back(std::move(p));
                }
                break;
            }
            default:
                // A record has no length field, so an unknown tag cannot be skipped.
                r.Fail();
                break;
        }
        if (r.failed)
            Engine::Log::Error(where, ": damaged at byte ", at, "; it is replayed up to frame ",
                               _frames.size());
    }
    if (!ended && !r.failed)
        Engine::Log::Error(
            where, " ends without its end check point (the session was cut off); it is replayed up to frame ",
            _frames.size());
    _frameCount = _frames.size();
    return true;
}

void SessionReplayer::Attach(Engine::World& world) {
    _world = &world;
    world.random.Seed(_header.seed);
    // The recorded time zone, so that local days fall where they fell for the session.
    const int64_t offset = _header.utcOffsetSeconds;
    char tz[32];
    // A POSIX TZ string counts hours west of UTC, so the sign is turned round: an offset of 7200
    // gives "REC-02:00" and -12600 gives "REC+03:30". setenv changes the zone for the whole
    // process.
    std::snprintf(tz, sizeof tz, "REC%c%02lld:%02lld", offset > 0 ? '-' : '+',
                  static_cast<long long>(std::llabs(offset) / 3600),
                  static_cast<long long>(std::llabs(offset) / 60 % 60));
    setenv("TZ", tz, 1);
    tzset();
    world.Get<Engine::CalendarClock>().Latch(ClockFromTicks(_header.startClock));
    world.Get<Engine::Input>().SetScreenSize(_header.screen.x, _header.screen.y);
    world.Get<Engine::Input>().SetDpi(_header.dpi);
    world.Get<Engine::Reachability>().SetBackend(std::make_unique<Engine::ScriptedReachability>(
        static_cast<Engine::NetworkReachability>(_header.reachability)));
    world.Get<Engine::RemoteConfigService>().SetAnswersGiven(true);
    Game::EventManager::MaskPointChanged.Subscribe([this](float value) { _mask = value; });
    Game::EventManager::GameplayFinished.Subscribe([this](bool win) {
        // Level ends are checked as they happen during World::Step, while _next still names the
        // frame being played. After a divergence nothing more is compared, so the first difference
        // is the one reported.
        if (!_world || !_divergence.empty() || _next >= _frames.size()) return;
        CheckPoint live = TakeCheckPoint(*_world, CheckPoint::Kind::LevelEnd, _mask);
        live.win = win;
        // The n-th level end of this frame answers the recording's n-th.
        size_t n = _levelEndsThisFrame++;
        const CheckPoint* recorded = nullptr;
        // n counts down over the level ends alone, since && skips the decrement for other kinds.
        // For the second level end of a frame n is 1: the first recorded one lowers it to 0 and
        // the second is taken.
        for (const CheckPoint& p : _frames[_next].checks)
            if (p.kind == CheckPoint::Kind::LevelEnd && n-- == 0) {
                recorded = &p;
                break;
            }
        if (!recorded) {
            _divergence = "frame " + std::to_string(live.frame) + ": a level ended (level " +
                          std::to_string(live.level) + ", " + (win ? "win" : "fail") +
                          ") where the recording has none";
            return;
        }
        const std::string difference = live.Difference(*recorded);
        if (!difference.empty()) {
            _divergence = "frame " + std::to_string(live.frame) + ", level end: " + difference;
            return;
        }
        _last = live;
        if (onLevelEnd) onLevelEnd(live);
    });
}

// Plays input and commands in one pass, in recorded order, since a command may act on what the
// input before it did. After a failing command the remaining items are still fed.
void SessionReplayer::FeedBetweenFrames(const std::vector<Item>& items) {
    Engine::Input& input = _world->Get<Engine::Input>();
    Engine::Console& console = _world->Get<Engine::Console>();
    for (const Item& item : items) {
        if (item.kind == Item::Kind::Input) {
            input.Feed(item.input);
        } else if (item.kind == Item::Kind::Command) {
            const nlohmann::json answer = console.ExecuteJson(item.text);
            if (!answer.value("ok", false) && _divergence.empty())
                _divergence = "frame " + std::to_string(_world->time.frameCount) + ": the command '" +
                              item.text + "' failed (" + answer.value("error", "") +
                              ") where the recording's succeeded";
        }
    }
}

// Handles samples and the end check point; a matching one becomes _last, which ReplayVerdict
// reports. The live check point takes the recorded kind, so that Difference skips mask and win.
void SessionReplayer::Compare(const CheckPoint& recorded) {
    if (!_divergence.empty()) return;
    const CheckPoint live = TakeCheckPoint(*_world, recorded.kind, _mask);
    const std::string difference = live.Difference(recorded);
    if (!difference.empty())
        _divergence = "frame " + std::to_string(recorded.frame) + ": " + difference;
    else
        _last = live;
}

// Plays one recorded frame and returns true while more remain and nothing has differed. The order
// follows the recorder: clock and answers, then the step, then its check points, then what came
// between the frames.
bool SessionReplayer::StepFrame() {
    if (!_world || _finished || !_divergence.empty()) return false;
    // The recorder read these ad settings at its first frame, so they are put in place here rather
    // than in Attach.
    if (_next == 0 && _played == 0) {
        Engine::AdNetwork& ads = _world->Get<Engine::AdNetwork>();
        Engine::AdNetworkSettings settings = ads.Settings();
        settings.closeWhenDone = _header.adsCloseWhenDone;
        ads.SetSettings(settings);
        ads.SetPolicy(static_cast<Engine::AdFillPolicy>(_header.adPolicy));
        FeedBetweenFrames(_beforeFirst);
    }
    if (_next >= _frames.size()) {
        _finished = true;
        return false;
    }
    const Frame& frame = _frames[_next];
    _world->Get<Engine::CalendarClock>().Latch(ClockFromTicks(frame.clock));
    Engine::RemoteConfigService& remote = _world->Get<Engine::RemoteConfigService>();
    for (const Item& answer : frame.answers)
        _world->Post([this, &remote, answer, index = _world->time.frameCount] {
            if (!remote.AnswerFetch(answer.ok, answer.text, answer.error) && _divergence.empty())
                _divergence = "frame " + std::to_string(index) +
                              ": the recording's remote configuration answer came while no fetch ran";
        });
    const uint64_t index = _world->time.frameCount;
    _levelEndsThisFrame = 0;
    _world->Step(frame.step);
    ++_played;
    size_t recordedLevelEnds = 0;
    const CheckPoint* end = nullptr;
    for (const CheckPoint& check : frame.checks) {
        // Level ends were already compared by the handler during the step, so here they are only
        // counted. The handler finds one too many, and the count below finds one too few.
        if (check.kind == CheckPoint::Kind::LevelEnd)
            ++recordedLevelEnds;
        else if (check.kind == CheckPoint::Kind::End)
            end = &check;
        else
            Compare(check);
    }
    if (_divergence.empty() && _levelEndsThisFrame < recordedLevelEnds)
        _divergence =
            "frame " + std::to_string(index) + ": a level ended here in the recording but not in the replay";
    ++_next;
    if (!_divergence.empty()) return false;
    FeedBetweenFrames(frame.after);
    if (end) Compare(*end);  // taken when recording stopped, after what came between the frames
    if (_next >= _frames.size()) _finished = true;
    return !_finished && _divergence.empty();
}

// ---------------------------------------------------------------- running a replay

std::string LevelEndLine(const CheckPoint& point) {
    nlohmann::ordered_json j;
    j["frame"] = point.frame;
    j["level"] = point.level;
    j["result"] = point.win ? "win" : "fail";
    // Rounds to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
    j["mask"] = std::round(point.mask * 100.0) / 100.0;
    j["gold"] = std::round(point.gold * 100.0) / 100.0;
    return j.dump();
}

std::string ReplayVerdict(const SessionReplayer& replay) {
    nlohmann::ordered_json j;
    const CheckPoint& last = replay.LastCheckPoint();
    // The divergence is asked first, since a replay whose end check point differs is finished and
    // diverged at once. "stopped" is left for a replay that ended early without a difference.
    if (!replay.Divergence().empty()) {
        j["replay"] = "diverged";
        j["error"] = replay.Divergence();
    } else if (!replay.Finished()) {
        j["replay"] = "stopped";
    } else {
        j["replay"] = "match";
    }
    j["frames"] = replay.FramesPlayed();
    j["recordedFrames"] = replay.FrameCount();
    j["state"] = last.state;
    j["level"] = last.level;
    j["gold"] = std::round(last.gold * 100.0) / 100.0;
    return j.dump();
}

// Returns 0 only for a replay that played to its end without a difference; a stop signal on the
// way gives 1. The level-end callback keeps a reference to out, so out must live as long as replay
// can still call it.
int RunReplay(SessionReplayer& replay, std::ostream& out, const std::function<bool()>& stop) {
    replay.onLevelEnd = [&out](const CheckPoint& p) { out << LevelEndLine(p) << '\n'; };
    while (!(stop && stop()) && replay.StepFrame()) {
    }
    out << ReplayVerdict(replay) << '\n';
    out.flush();
    if (!replay.Divergence().empty()) Engine::Log::Error("replay diverged at ", replay.Divergence());
    return replay.Finished() && replay.Divergence().empty() ? 0 : 1;
}

}  // namespace App
