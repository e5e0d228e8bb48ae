#pragma once
// One running game: the World, its services and the main scene, advanced headless in fixed frames or
// by the window loop, and driven by the console.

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

    /// Reads console commands from `in` until end of input or "quit"; one JSON line per command to `out`.
    void RunConsole(std::istream& in, std::ostream& out);
    /// Runs one console line and returns its one-line JSON answer.
    std::string Execute(const std::string& line);

    /// Length of one headless frame.
    static constexpr float kFrame = 1.0f / 60.0f;

private:
    Options _options;
    std::unique_ptr<Engine::World> _world;
};

/// Registers the console commands that only need the engine: step, prefs, find, get, set, help, quit.
void RegisterCoreCommands(Engine::World& world);

}  // namespace App
