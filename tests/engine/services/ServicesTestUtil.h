/*
 * Gives tests a folder of their own to write into and read back from, tied to the lifetime of one
 * object.
 */
#pragma once
// Helpers shared by the service tests: a temporary folder and whole-file reads.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ServicesTest {

/// A fresh temporary folder, removed with its content afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mm-services-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters in place, so it needs a mutable
        // string.
        _root = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::filesystem::remove_all(_root, ec);
    }
    // A copy would share the folder, and whichever object died first would remove it under the
    // other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Root() const { return _root; }
    std::filesystem::path Path(std::string_view name) const { return _root / name; }

private:
    std::filesystem::path _root;
};

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace ServicesTest
