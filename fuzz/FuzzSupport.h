#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

// What every fuzz target shares: a private data folder in which the input
// becomes a real file, so each target goes through the reader's own file path.

namespace fuzzsupport {

namespace fs = std::filesystem;

/// The process's folder: <tmp>/playhouse-fuzz-XXXXXX with data/ (the
/// project's data folders linked in entry by entry, plus room for the input)
/// and user/ (the data folder for what the game writes).
inline const fs::path& Root() {
    static const fs::path root = [] {
        // In memory where there is a tmpfs: the prefs file is written with fsync.
        std::error_code ec;
        const fs::path tmp = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (tmp / "playhouse-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Root(), ec);
        });
        return fs::path(pattern);
    }();
    return root;
}

inline fs::path DataDir() { return Root() / "data"; }
inline fs::path UserDir() { return Root() / "user"; }

/// Mirrors data/<sub> of the project into the private data folder, so the
/// real prefabs, sounds and scenes can still be referred to by an input.
inline void MirrorData(const std::string& sub) {
    const fs::path from = fs::path(PLAYHOUSE_FUZZ_DATA) / sub, to = DataDir() / sub;
    fs::create_directories(to);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(from, ec)) fs::create_symlink(entry.path(), to / entry.path().filename(), ec);
}

/// Points the game's data and user folders at the private folder. Call
/// from LLVMFuzzerInitialize, before anything asks for a path.
inline void Init() {
    fs::create_directories(DataDir());
    fs::create_directories(UserDir());
    ::setenv("PLAYHOUSE_DATA", DataDir().c_str(), 1);
}

/// Init, with the project's prefabs, data assets, sounds and models still
/// there for an input to refer to.
inline void InitWithGameData() {
    Init();
    MirrorData("resources");
    MirrorData("sounds");
    MirrorData("models");
}

inline void WriteFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// Whether the readers' log lines are shown (FUZZ_ECHO=1 when replaying one input).
inline bool Echo() { return std::getenv("FUZZ_ECHO") != nullptr; }

/// Empties a folder (what a reader moved aside or wrote) between inputs.
inline void Clear(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

} // namespace fuzzsupport
