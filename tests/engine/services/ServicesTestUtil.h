#pragma once
// Helpers shared by the service tests: the shared temporary folder and line-by-line reads.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TempDir.h"

namespace ServicesTest {

using TestSupport::TempDir;
using TestSupport::WriteText;

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace ServicesTest
