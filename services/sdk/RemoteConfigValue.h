#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace services::sdk {

/// Where a remote-config value came from.
enum class ValueSource { Static, Default, Remote };

/// One key's current value. The readers say when the value is not of the
/// asked type instead of guessing, so the caller can keep what it had.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default; ///< a key nobody defined: Static, no value
    RemoteConfigValue(nlohmann::json value, ValueSource source) : json(std::move(value)), from(source) {}

    /// true/false, or the texts "true"/"false" in any letter case.
    std::optional<bool> AsBool() const;
    /// A whole number within 64 bits, or a text holding one.
    std::optional<std::int64_t> AsLong() const;
    /// Texts as they are, other values as JSON text; empty for an undefined key.
    std::string AsString() const;

    ValueSource source() const { return from; }

private:
    nlohmann::json json;
    ValueSource from = ValueSource::Static;
};

} // namespace services::sdk
