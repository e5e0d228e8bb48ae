#pragma once
// Recording a session and playing it back to the same state.
//
// A recording keeps everything from outside the World that a session saw, frame by frame: the real
// step of each frame, the calendar clock latched at its start, every raw input event (finger, keys,
// window size, dpi), every state-changing console command (the bot's taps, debug commands, `ads` and
// `remote` settings), the remote configuration answers the fetches took, and, in its header, the
// random seed, the store the session started from, the screen size, the reachability it saw, the ad
// network's closing mode and the local time zone offset. Played back into a fresh World, the same frames run
// to the same state.
//
// Check points travel with it: at every level end the level counter, gold and mask value, and every
// second of frames the game state, level and gold. A replay compares each one as it reaches its frame
// and stops at the first difference, naming the frame and the values.
//
// File: "MMREC" and a format number, then tagged items with little-endian numbers and
// length-prefixed strings; frames carry their clock as a difference to the previous one, so a minute
// of play is a few kilobytes plus the starting store. A recording made with other content (the data
// tables under assets/) is refused: its content version is in the header.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace Engine {
class World;
}

namespace App {

/// A short hash of every JSON content file under `assetsRoot` (levels, data tables, prefabs, scenes),
/// with their paths; two builds with the same content have the same version.
std::string ContentVersion(const std::filesystem::path& assetsRoot);

/// The values compared at a check point.
struct CheckPoint {
    enum class Kind : uint8_t { LevelEnd = 'L', Sample = 'S', End = 'E' };
    Kind kind = Kind::Sample;
    uint64_t frame = 0;  ///< frames completed when it was taken
    std::string state;   ///< the game state (samples and the end)
    int level = 0;       ///< the level counter
    double gold = 0.0;
    double mask = 0.0;  ///< the mask value (level ends)
    bool win = false;   ///< the level's result (level ends)

    /// What differs from `recorded` ("gold 120 (recorded 140)"), empty when they match.
    std::string Difference(const CheckPoint& recorded) const;
};

/// What a recording knows of the session before its first frame.
struct RecordingHeader {
    std::string contentVersion;
    uint32_t seed = 1;
    std::string store;  ///< the bytes of the store's database when the session started
    int reachability = 0;
    bool adsCloseWhenDone = true;
    int adPolicy = 0;
    int64_t utcOffsetSeconds = 0;  ///< the local time zone's offset at the start
    int64_t startClock = 0;        ///< calendar clock at the start, system clock ticks since 1970
    glm::ivec2 screen{540, 960};   ///< the screen size when the recording started (pixels)
    float dpi = 96.0f;             ///< and its pixels per inch
};

/// Records the session of one World to a file from its first frame until Stop or destruction.
class SessionRecorder {
public:
    /// Opens `path` for writing; false with `error` set when it cannot be created.
    bool Open(const std::filesystem::path& path, std::string& error);
    /// Hooks into `world` (before its main scene is built): copies its store, fixes the random seed,
    /// reachability and clock it will see, and records from the next frame on.
    void Attach(Engine::World& world, const std::string& contentVersion);
    /// Writes the end check point and closes the file. Safe to call twice.
    void Stop();
    ~SessionRecorder();

    bool IsRecording() const { return _world != nullptr; }
    const std::filesystem::path& Path() const { return _path; }
    uint64_t Frames() const { return _frames; }

private:
    void BeginFrame();
    void AfterCommand(std::string_view line);
    void Write(const std::string& bytes);
    void WriteCheckPoint(const CheckPoint& point);

    std::filesystem::path _path;
    std::ofstream _out;
    Engine::World* _world = nullptr;
    RecordingHeader _header;
    bool _headerWritten = false;
    uint64_t _frames = 0;
    int64_t _lastClock = 0;
    double _mask = 0.0;
    std::vector<int> _systems;
    std::string _pending;  // bytes not yet written (the header waits for the first frame)
};

/// Plays a recording back into a World.
class SessionReplayer {
public:
    /// Reads `path`; false with `error` set when it cannot be read, is not a recording, or was made
    /// with content other than `contentVersion`.
    bool Load(const std::filesystem::path& path, const std::string& contentVersion, std::string& error);
    const RecordingHeader& Header() const { return _header; }

    /// Prepares `world` (before its main scene is built, its store made from Header().store): seed,
    /// time zone, clock, screen size, reachability, and remote configuration fetches that wait for
    /// recorded answers.
    void Attach(Engine::World& world);
    /// Plays the next recorded frame. False once the recording is over or the replay has diverged.
    bool StepFrame();
    /// Called with every level end reached (after it matched).
    std::function<void(const CheckPoint&)> onLevelEnd;

    /// Empty while the replay matches; else the first difference, with its frame.
    const std::string& Divergence() const { return _divergence; }
    /// True once every frame was played.
    bool Finished() const { return _finished; }
    uint64_t FramesPlayed() const { return _played; }
    uint64_t FrameCount() const { return _frameCount; }
    /// The last check point compared (the end one once finished).
    const CheckPoint& LastCheckPoint() const { return _last; }

private:
    /// One recorded thing besides a frame's step and clock.
    struct Item {
        enum class Kind { Input, Command, RemoteAnswer } kind = Kind::Input;
        Engine::InputEvent input;
        std::string text;  ///< the command line, or the answer's body
        std::string error;
        bool ok = false;
    };
    struct Frame {
        float step = 0.0f;
        int64_t clock = 0;
        std::vector<Item> answers;       ///< remote configuration answers taken during the frame
        std::vector<CheckPoint> checks;  ///< check points taken during or at the end of the frame
        std::vector<Item> after;         ///< inputs and commands that came before the next frame
    };
    void Compare(const CheckPoint& recorded);
    void FeedBetweenFrames(const std::vector<Item>& items);

    RecordingHeader _header;
    std::vector<Frame> _frames;
    std::vector<Item> _beforeFirst;
    uint64_t _frameCount = 0;
    Engine::World* _world = nullptr;
    size_t _next = 0;
    uint64_t _played = 0;
    bool _finished = false;
    double _mask = 0.0;
    size_t _levelEndsThisFrame = 0;
    std::string _divergence;
    CheckPoint _last;
};

/// Plays `replay` to its end (or until `stop`), writing one JSON line per level end and a last line
/// with the verdict to `out`: {"replay":"match",...} or {"replay":"diverged","error":...}. Returns 0 on
/// a match, 1 otherwise.
int RunReplay(SessionReplayer& replay, std::ostream& out, const std::function<bool()>& stop = {});
/// The verdict line of a replay that has ended.
std::string ReplayVerdict(const SessionReplayer& replay);
/// The line written for one level end.
std::string LevelEndLine(const CheckPoint& point);

/// The check point values of `world` now.
CheckPoint TakeCheckPoint(Engine::World& world, CheckPoint::Kind kind, double mask);

}  // namespace App
