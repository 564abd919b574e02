#pragma once
#include <cstdio>
#include <cstring>
#include <string>

namespace testsupport {

/// One ustar entry written by hand, so a test can make entries (unsafe names,
/// links) that our own bundle writer refuses.
inline std::string TarEntry(const std::string& name, const std::string& content, char type = '0',
                            const std::string& link = "") {
    char header[512] = {};
    std::snprintf(header, 100, "%s", name.c_str());
    std::snprintf(header + 100, 8, "%07o", 0644);
    std::snprintf(header + 108, 8, "%07o", 0);
    std::snprintf(header + 116, 8, "%07o", 0);
    std::snprintf(header + 124, 12, "%011o", static_cast<unsigned>(content.size()));
    std::snprintf(header + 136, 12, "%011o", 0);
    header[156] = type;
    std::snprintf(header + 157, 100, "%s", link.c_str());
    std::memcpy(header + 257, "ustar", 6);
    std::memcpy(header + 263, "00", 2);
    std::memset(header + 148, ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : header) sum += c;
    std::snprintf(header + 148, 8, "%06o", sum);
    std::string out(header, sizeof header);
    out += content;
    out.append((512 - content.size() % 512) % 512, '\0');
    return out;
}

/// The entries and the two empty blocks that end an archive.
inline std::string Tar(const std::string& entries) { return entries + std::string(1024, '\0'); }

} // namespace testsupport
