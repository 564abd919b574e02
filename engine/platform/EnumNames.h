#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

/// One row of an enum's name table: the member and the name data files use.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E, std::size_t N>
constexpr std::string_view NameOf(const std::array<EnumName<E>, N>& table, E value) {
    for (const auto& row : table)
        if (row.value == value) return row.name;
    return "?";
}

/// Case-insensitive, so "english" on a command line reads like "English".
template <class E, std::size_t N>
constexpr std::optional<E> ValueOf(const std::array<EnumName<E>, N>& table, std::string_view name) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const auto& row : table) {
        if (row.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(row.name[i]) == lower(name[i]);
        if (same) return row.value;
    }
    return std::nullopt;
}

} // namespace engine
