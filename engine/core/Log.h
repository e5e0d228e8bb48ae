#pragma once
// One-line logging to standard error. Every message is a single line; tests can capture lines.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    /// Writes one line at `level`; newlines inside the message are replaced by spaces.
    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void Debug(const A&... parts) {
        Write(LogLevel::Debug, Join(parts...));
    }
    template <class... A>
    static void Info(const A&... parts) {
        Write(LogLevel::Info, Join(parts...));
    }
    template <class... A>
    static void Warning(const A&... parts) {
        Write(LogLevel::Warning, Join(parts...));
    }
    template <class... A>
    static void Error(const A&... parts) {
        Write(LogLevel::Error, Join(parts...));
    }

    /// Lines below this level are dropped (default Info; MM_LOG=debug lowers it).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    /// Installs a sink that receives every line written (after filtering); returns the previous one.
    /// Used by tests to assert on errors. The sink replaces standard error while installed.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static Sink SetSink(Sink sink);

    /// Concatenates the parts with operator<<.
    template <class... A>
    static std::string Join(const A&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

/// Captures every log line while alive (for tests); restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// Lines captured so far, each "level: message".
    const std::vector<std::string>& Lines() const { return _lines; }
    /// True when some captured line contains `text`.
    bool Contains(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    Log::Sink _previous;
};

}  // namespace Engine
