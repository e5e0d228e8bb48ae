// mask-market: the game executable.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "app/SessionRecording.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/store/Database.h"
#ifdef MM_HAS_PLATFORM
#include "app/platform/Offscreen.h"
#include "app/platform/WindowedLoop.h"
#endif

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

// Fault injection for the crash tests: MM_STORE_KILL_AT_WRITE=N kills the game with SIGKILL just before
// its Nth store write (1 is the first); MM_STORE_WRITE_LOG=FILE appends "N<TAB>SQL" for every write, so
// a test can enumerate a session's writes and then kill a run at each.
long g_killAtWrite = 0;
long g_writes = 0;
std::FILE* g_writeLog = nullptr;

void OnStoreWrite(std::string_view sql) {
    ++g_writes;
    if (g_writeLog) {
        std::fprintf(g_writeLog, "%ld\t%.*s\n", g_writes, static_cast<int>(sql.size()), sql.data());
        std::fflush(g_writeLog);
    }
    if (g_killAtWrite > 0 && g_writes == g_killAtWrite) std::raise(SIGKILL);
}

void InstallStoreFaults() {
    const char* kill = std::getenv("MM_STORE_KILL_AT_WRITE");
    const char* log = std::getenv("MM_STORE_WRITE_LOG");
    if (kill) g_killAtWrite = std::strtol(kill, nullptr, 10);
    if (log && *log) g_writeLog = std::fopen(log, "a");
    if (g_killAtWrite > 0 || g_writeLog) Engine::Database::SetWriteHook(OnStoreWrite);
}

// SIGINT and SIGTERM end the game through its normal exit (the world is destroyed, saveable components
// write their fields, the store closes); without SA_RESTART a console blocked on its input wakes up.
void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<App::Options> options = App::ParseOptions(args, error);
    if (!options) {
        std::cerr << "mask-market: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << App::HelpText();
        return 0;
    }
    // The bot plays headless only: --autoplay implies --headless.
    if (options->autoplay) options->headless = true;
    InstallStopSignals();
    InstallStoreFaults();

    App::Runtime runtime(*options);
    if (!runtime.Boot()) return 1;

#ifdef MM_HAS_PLATFORM
    if (!options->headless) return App::RunWindowed(runtime, [] { return g_stop != 0; });
    App::InstallOffscreenRenderer(runtime);
#else
    if (!options->headless) {
        Engine::Log::Error("This build has no window system (built without MM_WINDOW): run with --headless");
        return 1;
    }
#endif
    if (options->autoplay) {
        App::AutoplayOptions autoplay;
        autoplay.levels = *options->autoplay;
        autoplay.profile = options->bot;
        App::Autoplay bot(runtime, autoplay);
        return bot.Run(std::cout, [] { return g_stop != 0; });
    }
    if (App::SessionReplayer* replay = runtime.Replayer())
        return App::RunReplay(*replay, std::cout, [] { return g_stop != 0; });
    if (options->console) {
        runtime.RunConsole(std::cin, std::cout, [] { return g_stop != 0; });
        return 0;
    }
    // Headless without a console: run the game in fixed frames until interrupted.
    while (!g_stop && !runtime.GetWorld().Get<Engine::Console>().QuitRequested()) {
        runtime.GetWorld().Step(App::Runtime::kFrame);
        if (runtime.RestartPending() && !runtime.Restart()) return 1;
    }
    return 0;
}
