/*
 * Gives tests a temporary folder that is deleted with its owner, plus helpers that read and write
 * whole files as bytes. A TempDir must therefore outlive whatever uses its path.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace engine::testing {

/// A fresh folder per test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string. If it
        // fails, path stays empty, which callers can test.
        std::string pattern = (std::filesystem::temp_directory_path() / "playhouse-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // must not leave a destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the same folder while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier content. The parent folder must already exist, because a stream does not create
// folders.
inline void WriteFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

} // namespace engine::testing
