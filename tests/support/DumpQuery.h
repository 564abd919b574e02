#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

/// The object of a state dump at that path ("Scene:/Path"), or null.
inline const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& path) {
    for (const auto& scene : dump["scenes"])
        for (const auto& o : scene["objects"])
            if (o["path"] == path) return &o;
    return nullptr;
}

/// The first component of that type on a dumped object, or null.
inline const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

} // namespace testsupport
