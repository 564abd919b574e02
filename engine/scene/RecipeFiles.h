#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The folders of recipes that become resources by path (data/sounds,
/// data/models): "<prefix><relative path without .json>" for each file.
class RecipeFiles {
public:
    /// Every .json file below `folder`, as resource paths, sorted.
    static std::vector<std::string> List(const std::string& folder, std::string_view prefix);
    /// A path that stays inside the folder it is relative to: not empty, not
    /// absolute, no "..".
    static bool SafeRelative(std::string_view relative);
};

} // namespace engine
