#pragma once
// A fresh temporary folder per test (under the system's temp folder, named after `tag`), removed with
// everything in it afterwards, even where a test took the permissions away.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace TestSupport {

class TempDir {
public:
    explicit TempDir(std::string_view tag = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("mm-" + std::string(tag) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) _root = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(_root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::permissions(_root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(_root, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    std::filesystem::path Path(std::string_view name) const { return _root / name; }

private:
    std::filesystem::path _root;
};

/// Writes `bytes` to `path`, replacing what was there (creating its folders).
inline void WriteText(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The whole file, or "" when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace TestSupport
