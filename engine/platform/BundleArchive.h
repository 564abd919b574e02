#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// Our bundle format: a tar archive (gzip-compressed or plain) of plain files
/// under relative paths. Read only into memory; nothing is ever written to
/// disk under a name taken from the archive.
class BundleArchive {
public:
    struct Limits {
        std::size_t maxEntries = 256;
        std::size_t maxFileBytes = 8 * 1024 * 1024;
        std::size_t maxTotalBytes = 32 * 1024 * 1024; ///< unpacked, all files together
    };
    struct Result {
        std::map<std::string, std::string> files; ///< path -> content; empty on error
        std::string error;                        ///< empty when the whole archive was read
        bool ok() const { return error.empty(); }
    };

    /// Refuses the whole archive (with the reason) for an entry with an
    /// absolute path, a ".." part, a link or device, a duplicate name, or past
    /// the limits. Directories are skipped.
    static Result Read(std::string_view bytes, const Limits& limits);
    static Result Read(std::string_view bytes) { return Read(bytes, Limits{}); }
    /// A gzip-compressed tar of `files`; empty with `error` set on failure.
    static std::string Write(const std::map<std::string, std::string>& files, std::string& error);
    /// Whether `path` may name a file inside a bundle: relative, no "..",
    /// "." or empty parts, no backslash or control characters.
    static bool IsSafePath(std::string_view path);
};

} // namespace engine
