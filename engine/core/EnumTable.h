#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// Enums name their members for data files, the dump and the command line
// through a constexpr function `EnumTable(E)` declared next to the enum and
// found by argument-dependent lookup:
//
//     constexpr auto EnumTable(GameState) {
//         return std::array{std::pair{GameState::Intro, "Intro"}, ...};
//     }

namespace engine {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTable(E{}); };

/// The member's name, or null for a value outside the table.
template <NamedEnum E>
constexpr const char* EnumName(E value) {
    for (const auto& [member, name] : EnumTable(E{}))
        if (member == value) return name;
    return nullptr;
}

template <NamedEnum E>
constexpr bool EnumParse(std::string_view text, E& out) {
    for (const auto& [member, name] : EnumTable(E{}))
        if (text == name) {
            out = member;
            return true;
        }
    return false;
}

/// For people typing names: "english" reads as "English". Works on any
/// table of (member, name) pairs.
template <class Table>
constexpr auto ParseIgnoreCase(const Table& table, std::string_view text)
    -> std::optional<std::decay_t<decltype(table[0].first)>> {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const auto& [member, name] : table) {
        std::string_view n(name);
        if (n.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < n.size() && same; ++i) same = lower(n[i]) == lower(text[i]);
        if (same) return member;
    }
    return std::nullopt;
}

template <NamedEnum E>
constexpr std::optional<E> EnumParseIgnoreCase(std::string_view text) {
    return ParseIgnoreCase(EnumTable(E{}), text);
}

} // namespace engine
