/*
 * Turns the files below a folder into sorted resource paths, and tests whether a path could climb
 * out of its folder.
 */
#include "engine/scene/RecipeFiles.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine {

std::vector<std::string> RecipeFiles::List(const std::string& folder, std::string_view prefix,
                                           std::initializer_list<std::string_view> extensions) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path root = folder;
    // A missing or unreadable folder sets ec, which ends the walk without throwing.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() ||
            std::find(extensions.begin(), extensions.end(), it->path().extension().string()) == extensions.end())
            continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        // With the prefix "models/", the file "kitchen/Fridge.json" becomes
        // "models/kitchen/Fridge".
        out.push_back(std::string(prefix) + rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool RecipeFiles::SafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    // Whole path parts are compared, so "a..b" passes while "a/../b" does not.
    for (const auto& part : fs::path(std::string(relative)))
        if (part == "..") return false;
    return true;
}

} // namespace engine
