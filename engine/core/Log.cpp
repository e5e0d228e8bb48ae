/*
 * Filters log messages by level and sends each as a single line to the installed sink, or to
 * stderr when there is none. One mutex guards the level and the sink. LogCapture swaps in its own
 * sink to collect lines and puts the previous one back when destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Engine {
namespace {

// Unset or unrecognised values give Info; the match is exact and case-sensitive.
LogLevel InitialLevel() {
    const char* env = std::getenv("MM_LOG");
    if (env && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
    if (env && std::strcmp(env, "warning") == 0) return LogLevel::Warning;
    if (env && std::strcmp(env, "error") == 0) return LogLevel::Error;
    return LogLevel::Info;
}

struct LogState {
    std::mutex mutex;
    LogLevel minimum = InitialLevel();
    Log::Sink sink;
};

// Built on first use, so logging works even from static initialisers in other files.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level < state.minimum) return;
    std::string line(message);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    if (state.sink) {
        // The mutex is still held here and is not recursive, so a sink must not call Log.
        state.sink(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

LogLevel Log::MinimumLevel() {
    std::lock_guard lock(State().mutex);
    return State().minimum;
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds this, so captures that overlap must end in reverse order of creation.
    _previous = Log::SetSink([this](LogLevel level, const std::string& line) {
        _lines.push_back(std::string(LevelName(level)) + ": " + line);
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
}

bool LogCapture::Contains(std::string_view text) const {
    for (const std::string& line : _lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
