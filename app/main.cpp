// mask-market: the game executable.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "app/SessionRecording.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#ifdef MM_HAS_PLATFORM
#include "app/platform/Offscreen.h"
#include "app/platform/WindowedLoop.h"
#endif

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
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
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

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
        App::Autoplay bot(runtime, App::AutoplayOptions{*options->autoplay});
        return bot.Run(std::cout, [] { return g_stop != 0; });
    }
    if (App::SessionReplayer* replay = runtime.Replayer())
        return App::RunReplay(*replay, std::cout, [] { return g_stop != 0; });
    if (options->console) {
        runtime.RunConsole(std::cin, std::cout);
        return 0;
    }
    // Headless without a console: run the game in fixed frames until interrupted.
    while (!g_stop && !runtime.GetWorld().Get<Engine::Console>().QuitRequested()) {
        runtime.GetWorld().Step(App::Runtime::kFrame);
        if (runtime.RestartPending() && !runtime.Restart()) return 1;
    }
    return 0;
}
