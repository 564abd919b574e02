#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {

/// Append-only JSON-lines records (links.jsonl, events.jsonl, ...), one
/// object per line, readable by a person or a test.
class JsonLines {
public:
    /// Writes the record and its newline in one append, so a crash or a
    /// second writer never leaves a partial line. Creates missing folders;
    /// logs an error and returns false when it cannot write.
    static bool Append(const std::filesystem::path& path, const nlohmann::json& record);
};

} // namespace engine
