/*
 * Turns a folder into bundle bytes: the files are gathered into a map by relative path, which the
 * archive writer then packs. The first entry that cannot be carried stops the work with an error.
 */
#include "tools/bundle/BundleFolder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/platform/BundleArchive.h"

namespace fs = std::filesystem;

namespace playhouse_tools {

bool ReadBundleFolder(const fs::path& folder, std::map<std::string, std::string>& files, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    // A failed step sets `ec` and ends the loop; the check after it tells that apart from a normal
    // end.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        // Asked first, because is_directory() and is_regular_file() follow links.
        if (entry.is_symlink()) {
            error = entry.path().string() + " is a link";
            return false;
        }
        if (entry.is_directory()) continue;
        // For folder "a", the file "a/art/x.png" is named "art/x.png".
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        if (!entry.is_regular_file() || !engine::BundleArchive::IsSafePath(name)) {
            error = entry.path().string() + " cannot go into a bundle";
            return false;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // Catches a file that did not open. An empty file passes and is kept with empty content.
        if (!in) {
            error = "cannot read " + entry.path().string();
            return false;
        }
        files[name] = content.str();
    }
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::string BuildBundle(const fs::path& folder, std::string& error) {
    std::map<std::string, std::string> files;
    if (!ReadBundleFolder(folder, files, error)) return {};
    return engine::BundleArchive::Write(files, error);
}

} // namespace playhouse_tools
