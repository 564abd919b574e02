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

/// The fields of the first component of that type on the object at that
/// path; null when either is missing.
inline nlohmann::json FieldsAt(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    const nlohmann::json* object = FindObject(dump, path);
    const nlohmann::json* component = object ? FindComponent(*object, type) : nullptr;
    return component ? (*component)["fields"] : nlohmann::json();
}

/// Whether the object at that path is there and active.
inline bool ActiveAt(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* object = FindObject(dump, path);
    return object && (*object)["active"].get<bool>();
}

} // namespace testsupport
