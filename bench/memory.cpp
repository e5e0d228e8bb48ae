// Peak memory of the game as a player runs it, measured on child processes of the real executable
// (peak resident set size from wait4): a headless run in which the bot plays five levels (goal: under
// 60 MB) and a windowed run (offscreen GL driver, so no display is needed) that boots through loading into
// the menu with its level built behind it and is then closed with SIGTERM (goal: under 250 MB).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kGame = std::filesystem::path(MM_BINARY_DIR) / "mask-market";

struct Child {
    pid_t pid = -1;
    std::filesystem::path dataDir;
};

// Starts the game with `args` (after --data-dir of a fresh folder) and extra environment entries.
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    Child child;
    child.dataDir = std::filesystem::temp_directory_path() /
                    ("mm-bench-memory-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(child.dataDir);
    std::vector<std::string> argv{kGame.string(), "--data-dir", child.dataDir.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argvp, envp;
    for (std::string& a : argv)
        argvp.push_back(a.data());
    argvp.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&child.pid, argvp[0], &actions, nullptr, argvp.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits for the child; its peak RSS in MB, or a negative value when it failed.
double Reap(Child& child, bool killed) {
    int status = 0;
    rusage usage{};
    const pid_t done = wait4(child.pid, &status, 0, &usage);
    std::error_code ec;
    std::filesystem::remove_all(child.dataDir, ec);
    const bool ok = done == child.pid &&
                    ((WIFEXITED(status) && WEXITSTATUS(status) == 0) || (killed && WIFSIGNALED(status)));
    return ok ? static_cast<double>(usage.ru_maxrss) / 1024.0 : -1.0;
}

void Report(benchmark::State& state, double peakMb, double goalMb) {
    if (peakMb < 0.0) {
        state.SkipWithError("the game did not run to its end");
        return;
    }
    state.counters["peak_MB"] = peakMb;
    state.counters["goal_MB"] = goalMb;
}

void BM_PeakMemoryHeadless(benchmark::State& state) {
    double peak = -1.0;
    for (auto _ : state) {
        Child child = Spawn({"--autoplay", "5", "--seed", "1"}, {"SDL_AUDIODRIVER=dummy"});
        if (child.pid < 0) break;
        peak = Reap(child, false);
    }
    Report(state, peak, 60.0);
}
BENCHMARK(BM_PeakMemoryHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PeakMemoryWindowed(benchmark::State& state) {
    constexpr auto kRun = std::chrono::seconds(25);  // launch loading (about 20 s), then the menu
    double peak = -1.0;
    for (auto _ : state) {
        Child child = Spawn({}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        if (child.pid < 0) break;
        std::this_thread::sleep_for(kRun);
        kill(child.pid, SIGTERM);
        peak = Reap(child, true);
    }
    Report(state, peak, 250.0);
}
BENCHMARK(BM_PeakMemoryWindowed)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
