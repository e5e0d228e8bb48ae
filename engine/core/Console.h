#pragma once
// The command console: one command per line in, one JSON object per command out. Modules register
// their commands on the World's Console service; the app feeds it standard input (headless) or the
// debug overlay (windowed).

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

/// What a command handler answers: ok with extra fields, or an error message. A failing command must
/// change nothing.
struct CommandResult {
    bool ok = true;
    std::string error;
    /// Fields merged into the answer object next to "ok" (must be a JSON object or null).
    std::shared_ptr<nlohmann::json> fields;

    static CommandResult Ok();
    static CommandResult Ok(const nlohmann::json& fields);
    static CommandResult Fail(std::string message);
};

/// A command as the console ran it (for a session recorder).
struct ExecutedCommand {
    std::string_view name;  ///< the registered command name ("debug goto")
    std::string_view line;  ///< the whole line
    bool ok = false;
    bool steppedFrames = false;  ///< the command advanced the World by one or more frames itself
};

class Console : public Service {
public:
    explicit Console(World& world) : _world(world) {}
    /// Arguments after the command word, split on spaces (a quoted "a b" is one argument).
    using Args = std::vector<std::string>;
    using Handler = std::function<CommandResult(const Args& args)>;

    /// Registers `name` (a first word such as "step", or two words such as "debug next"; the longest
    /// registered match wins). `usage` is shown by "help".
    void Register(std::string name, std::string usage, Handler handler);
    /// Runs one line and returns the answer as one line of JSON.
    std::string Execute(std::string_view line);
    /// Same, as a JSON value.
    nlohmann::json ExecuteJson(std::string_view line);
    /// True after the "quit" command.
    bool QuitRequested() const { return _quit; }
    void RequestQuit() { _quit = true; }
    /// Every registered command with its usage, sorted.
    std::vector<std::pair<std::string, std::string>> Commands() const;

    /// Sees every outermost command once it has run (a command run by another command is not reported).
    std::function<void(const ExecutedCommand&)> executed;

    /// Splits a line into words, honouring double quotes.
    static Args Split(std::string_view line);

private:
    struct Entry {
        std::string name;
        std::string usage;
        Handler handler;
    };
    World& _world;
    std::vector<Entry> _entries;
    bool _quit = false;
    int _depth = 0;
};

}  // namespace Engine
