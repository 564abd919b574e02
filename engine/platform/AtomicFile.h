#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Whole-file writes that never leave a half-written file: the content goes to
/// `<path>.tmp` beside the target, is synced, then renamed over it.
class AtomicFile {
public:
    /// Creates missing parent folders. On failure logs an error naming the
    /// file, removes the temp file and leaves the old file untouched.
    static bool Write(const std::filesystem::path& path, std::string_view content);
    /// The whole file, or none (errno set) when it cannot be read.
    static std::optional<std::string> ReadWhole(const std::filesystem::path& path);
    /// Renames an unreadable file to the first free `<path>.corrupt-N`, so a
    /// person can still look at it and the next write does not overwrite it.
    /// The new path, or none with `error` set.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::error_code& error);
};

} // namespace engine
