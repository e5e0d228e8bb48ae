/*
 * Gives tests a folder of their own through TempDir, and raw file access through WriteBytes and
 * ReadBytes.
 */
#pragma once
// A fresh temporary folder per test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace StoreTest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mm-store-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
        _root = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overloads report failures without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::permissions(_root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(_root, ec);
    }
    // A copy would remove the same folder a second time, while the other was still using it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    std::string Path(std::string_view name) const { return (_root / name).string(); }

private:
    std::filesystem::path _root;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace StoreTest
