#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

/// A fresh folder under /tmp, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "playhouse-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path = made ? made : pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& rel) const { return (std::filesystem::path(path) / rel).string(); }

    /// Writes a file under the folder, making its parents.
    std::string Write(const std::string& rel, const std::string& text) const {
        std::filesystem::path p = std::filesystem::path(path) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    std::string path;
};

inline std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace testsupport
