#pragma once
// The command line of mask-market.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    bool headless = false;         ///< --headless: no window, fixed 1/60 s frames
    bool console = false;          ///< --console: read console commands from standard input
    bool help = false;             ///< --help
    std::optional<int> autoplay;   ///< --autoplay N: the bot plays N runner levels
    std::string bot = "expert";    ///< --bot expert|casual: how the autoplay bot plays
    std::optional<uint32_t> seed;  ///< --seed N: fixes the random source
    std::string dataDir;           ///< --data-dir DIR (empty: the default data directory)
    std::string assetsDir;         ///< --assets DIR (empty: the built-in assets folder)
    std::string remoteConfig;      ///< --remote-config PATH|URL (empty: remote-config.json in the data dir)
    std::string record;            ///< --record FILE: record the session's inputs to FILE
    std::string replay;            ///< --replay FILE: play a recorded session back
    int width = 540;               ///< --window WxH
    int height = 960;
};

/// Parses argv; on a bad argument returns nullopt and fills `error` with one line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
/// The --help text.
std::string HelpText();

}  // namespace App
