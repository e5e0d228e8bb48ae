#pragma once
// One running game: the World, its services and the main scene, advanced headless in fixed frames or
// by the window loop, and driven by the console.

#include <functional>
#include <iosfwd>
#include <memory>

#include "app/Options.h"
#include "engine/core/World.h"

namespace App {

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

private:
    Options _options;
    std::unique_ptr<Engine::World> _world;
};

/// Registers the console commands that only need the engine: step, prefs, find, get, set, help, quit.
/// `step` checks `stop` (when set) between its slices of frames and ends early once it is true.
void RegisterCoreCommands(Engine::World& world);
/// What ends a `step` early (a stop signal); empty for none.
void SetStepInterrupt(std::function<bool()> stop);

}  // namespace App
