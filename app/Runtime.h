#pragma once
// One running game: the World, its services and the main scene, advanced headless in fixed frames or
// by the window loop, and driven by the console.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/core/World.h"

namespace App {

class SessionRecorder;
class SessionReplayer;

class Runtime {
public:
    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Opens the store in the data directory, installs the services and console commands and builds the
    /// main scene. Returns false (after one error line) when the game cannot start.
    bool Boot();

    Engine::World& GetWorld() { return *_world; }
    const Options& GetOptions() const { return _options; }

    /// Reads console commands from `in` until end of input, "quit" or `stop` returning true (a signal);
    /// one JSON line per line to `out` (a blank line answers that it holds no command). A `step` under
    /// way ends early when `stop` turns true.
    void RunConsole(std::istream& in, std::ostream& out, std::function<bool()> stop = {});
    /// Runs one console line and returns its one-line JSON answer.
    std::string Execute(const std::string& line);

    /// Length of one headless frame.
    static constexpr float kFrame = 1.0f / 60.0f;

    /// The replay being played (--replay), or null.
    SessionReplayer* Replayer() { return _replayer.get(); }
    /// True after `record start FILE`: the loop that runs the game calls Restart between frames.
    bool RestartPending() const { return _restartRecording.has_value(); }
    /// Ends the current game and boots a fresh one from the saved progress, recording it. Returns false
    /// (after one error line) when the new game cannot start.
    bool Restart();

private:
    void RegisterRecordCommand();

    Options _options;
    std::unique_ptr<Engine::World> _world;
    std::unique_ptr<SessionRecorder> _recorder;
    std::unique_ptr<SessionReplayer> _replayer;
    std::filesystem::path _replayStore;  // the copy of the recorded store a replay plays on
    std::optional<std::string> _restartRecording;
};

/// Registers the console commands that only need the engine: step, prefs, find, get, set, help, quit.
/// `step` checks `stop` (when set) between its slices of frames and ends early once it is true.
void RegisterCoreCommands(Engine::World& world);
/// What ends a `step` early (a stop signal); empty for none.
void SetStepInterrupt(std::function<bool()> stop);

}  // namespace App
