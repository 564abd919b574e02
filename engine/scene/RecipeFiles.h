#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The folders of recipes that become resources by path (data/sounds,
/// data/models): "<prefix><relative path without .json>" for each file.
class RecipeFiles {
public:
    /// Every file below `folder` ending in one of `extensions`, as resource
    /// paths, sorted, each once (a name with two kinds of file is one resource).
    static std::vector<std::string> List(const std::string& folder, std::string_view prefix,
                                         std::initializer_list<std::string_view> extensions = {".json"});
    /// A path that stays inside the folder it is relative to: not empty, not
    /// absolute, no "..".
    static bool SafeRelative(std::string_view relative);
};

} // namespace engine
