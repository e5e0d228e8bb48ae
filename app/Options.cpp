/*
 * Turns the command-line arguments into an Options value and holds the text that --help prints.
 * ParseOptions walks the arguments once from left to right, starting from the defaults of Options,
 * and gives up at the first bad one with a line in error. Options that clash are checked after the
 * walk, so their order on the command line does not matter. The result only records what was asked
 * for; nothing is opened or started here.
 */
#include "app/Options.h"

#include <charconv>

namespace App {
namespace {

// Succeeds only when the whole text is one number that fits T. from_chars takes no leading space
// or plus sign, and the ptr == end test rejects a tail: "12x" stops at the x and fails, though out
// has then already become 12. A minus sign fails for an unsigned T, and so does 4294967296 for
// uint32_t.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value of option a, whatever it looks like: in "--data-dir
        // --console" the directory is "--console". Moving i forward keeps the loop from reading
        // the value as an option, while a still refers to the option itself for the messages.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--console") {
            o.console = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--autoplay") {
            const std::string* v = value("a number of levels");
            int n = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--autoplay needs a number of levels, got '" + *v + "'";
                return std::nullopt;
            }
            o.autoplay = n;
        } else if (a == "--bot") {
            const std::string* v = value("a profile (expert or casual)");
            if (!v) return std::nullopt;
            if (*v != "expert" && *v != "casual") {
                error = "--bot needs expert or casual, got '" + *v + "'";
                return std::nullopt;
            }
            o.bot = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            uint32_t n = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, n)) {
                error = "--seed needs a non-negative number, got '" + *v + "'";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--data-dir") {
            const std::string* v = value("a directory");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--assets") {
            const std::string* v = value("a directory");
            if (!v) return std::nullopt;
            o.assetsDir = *v;
        } else if (a == "--remote-config") {
            const std::string* v = value("a path or URL");
            if (!v) return std::nullopt;
            o.remoteConfig = *v;
        } else if (a == "--record" || a == "--replay") {
            const std::string* v = value("a file");
            if (!v) return std::nullopt;
            (a == "--record" ? o.record : o.replay) = *v;
        } else if (a == "--window") {
            const std::string* v = value("a size like 540x960");
            if (!v) return std::nullopt;
            const size_t x = v->find('x');
            // For "540x960" x is 3, which leaves "540" and "960". The npos test must come first,
            // because npos + 1 would wrap round to 0. A second x, as in "540x960x2", fails in
            // ParseNumber, and each side must be at least 100.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
                !ParseNumber(v->substr(x + 1), o.height) || o.width < 100 || o.height < 100) {
                error = "--window needs a size like 540x960, got '" + *v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    if (!o.record.empty() && !o.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return std::nullopt;
    }
    // o.autoplay is tested for being present, not for its count, so "--autoplay 0" clashes with
    // --replay too.
    if (!o.replay.empty() && (o.autoplay || o.console)) {
        error = "--replay plays a recorded session by itself: it cannot be used with --autoplay or --console";
        return std::nullopt;
    }
    return o;
}

// The raw string keeps its line breaks and columns as they are typed, and a closing bracket
// followed by a quote would end it early. Defaults such as 540x960 are repeated by hand from
// Options.
std::string HelpText() {
    return R"(mask-market: a one-finger runner with a mask factory.

Usage: mask-market [options]

  --headless             run without a window (fixed 1/60 s frames, as fast as the CPU allows)
  --console              read console commands from standard input, one per line; each answers
                         one JSON object on standard output (type "help" for the list)
  --autoplay N           let the bot play N runner levels through the game's inputs and print one
                         JSON object per level (implies --headless: the bot plays in fixed frames)
  --bot expert|casual    how the autoplay bot plays: expert (default) reads every gate right and
                         reacts at once; casual plays with a person's limits (a reaction delay,
                         steering noise, misread gates, early offers, cheapest upgrades; tuned in
                         assets/Data/BotProfiles.json)
  --seed N               fix the random source
  --data-dir DIR         where the store, logs and remote-config.json live
                         (default $XDG_DATA_HOME/mask-market or ~/.local/share/mask-market)
  --assets DIR           the content folder (default: the assets/ folder of the source tree)
  --remote-config SRC    remote configuration document: a file path, file:// or http://localhost URL
                         (default remote-config.json in the data directory)
  --window WxH           window size in pixels (default 540x960); headless, the screen size the game
                         lays out and renders at
  --record FILE          record the session (input, clock, seed, starting store, remote configuration
                         answers, console commands) to FILE; the console's `record start|stop` does
                         the same from a running game
  --replay FILE          play a recorded session back (windowed, or with --headless as fast as the
                         CPU allows) on a copy of the store it started from; prints one line per level
                         end and whether the replay reached the recorded state (exit code 1 if not)
  --help                 show this text
)";
}

}  // namespace App
