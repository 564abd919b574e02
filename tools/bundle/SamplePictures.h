#pragma once
#include <filesystem>
#include <string>

namespace playhouse_tools {

/// Draws the pictures of the sample catalogue (three made-up apps: a
/// tugboat, a cupcake bakery, a frog) as PNG files into `folder`: an icon
/// "icons/<id>.png" and artwork "art/<id>-<n>.png" for each.
bool DrawSamplePictures(const std::filesystem::path& folder, std::string& error);

} // namespace playhouse_tools
