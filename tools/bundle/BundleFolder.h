#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace playhouse_tools {

/// Every plain file under `folder`, by its path relative to it ("/" between
/// parts), read whole. False with `error` set when a file cannot be read or
/// the folder holds a link or a name a bundle may not carry.
bool ReadBundleFolder(const std::filesystem::path& folder, std::map<std::string, std::string>& files,
                      std::string& error);

/// The bundle of `folder`'s files (a gzip-compressed tar); empty with `error` set.
std::string BuildBundle(const std::filesystem::path& folder, std::string& error);

} // namespace playhouse_tools
