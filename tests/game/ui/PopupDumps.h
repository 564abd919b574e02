#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"

namespace gametest {

/// The dumped fields of the `type` component on `path`; empty when either is missing.
inline const nlohmann::json& Fields(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    static const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json* object = testsupport::FindObject(dump, path);
    const nlohmann::json* component = object ? testsupport::FindComponent(*object, type) : nullptr;
    return component ? (*component)["fields"] : none;
}

/// Whether `path` is in the dump and active itself.
inline bool Active(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* object = testsupport::FindObject(dump, path);
    return object && (*object)["active"].get<bool>();
}

} // namespace gametest
