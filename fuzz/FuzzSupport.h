#pragma once
// Shared set-up of the fuzz targets: quiet logging and a private copy of the shipped assets.
//
// Bad input is expected to be logged, so log lines are dropped unless MM_FUZZ_LOG is set (then they go to
// standard error as usual); a crash, a sanitizer report or a leak is what the fuzzer looks for.

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace Fuzz {

/// Drops every log line unless MM_FUZZ_LOG is set in the environment.
inline void QuietLog() {
    if (std::getenv("MM_FUZZ_LOG")) return;
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
}

/// The shipped asset folder of this source tree.
inline std::filesystem::path ShippedAssets() {
    return std::filesystem::path(MM_SOURCE_DIR) / "assets";
}

/// A writable copy of the shipped assets in a fresh temporary folder (removed at exit), for targets that
/// replace one asset file per input. Aborts when the copy cannot be made: the target cannot run then.
inline std::filesystem::path CopyOfShippedAssets() {
    static std::filesystem::path folder;
    static std::filesystem::path assets;
    if (!assets.empty()) return assets;
    std::string pattern = (std::filesystem::temp_directory_path() / "mm-fuzz-assets-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    assets = folder / "assets";
    std::filesystem::copy(ShippedAssets(), assets, std::filesystem::copy_options::recursive);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return assets;
}

}  // namespace Fuzz
