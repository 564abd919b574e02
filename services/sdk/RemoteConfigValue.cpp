/*
 * Reads one JSON value as the type the caller asks for. Booleans and integers may also come as
 * text, and whatever does not fit gives an empty optional instead of a guess.
 */
#include "services/sdk/RemoteConfigValue.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace services::sdk {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, so the result does not depend on the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

std::optional<bool> RemoteConfigValue::AsBool() const {
    // Numbers are not taken as booleans: 1 gives nothing.
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (EqualsIgnoreCase(text, "true")) return true;
        if (EqualsIgnoreCase(text, "false")) return false;
    }
    return std::nullopt;
}

std::optional<std::int64_t> RemoteConfigValue::AsLong() const {
    // Floating-point values do not pass, so 3.0 gives nothing instead of 3.
    if (json.is_number_integer()) {
        // Unsigned values past the signed range would wrap.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return json.get<std::int64_t>();
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: "42" gives 42, while "42x", " 42" and numbers past 64
        // bits give nothing.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return value;
    }
    return std::nullopt;
}

std::string RemoteConfigValue::AsString() const {
    // Without this, dump() below would return the word "null".
    if (json.is_null()) return "";
    if (json.is_string()) return json.get<std::string>();
    // Other types come back as JSON text, such as "true" or "[1,2]".
    return json.dump();
}

} // namespace services::sdk
