#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

/// Whole-file writes that never leave a half-written file: the content goes to
/// `<path>.tmp` beside the target, is synced, then renamed over it.
class AtomicFile {
public:
    /// Creates missing parent folders. On failure logs an error naming the
    /// file, removes the temp file and leaves the old file untouched.
    static bool Write(const std::filesystem::path& path, std::string_view content);
};

} // namespace engine
