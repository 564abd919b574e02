/*
 * Gives each language a fixed number and a matching text through EnumTable, whose unnamed
 * parameter only picks the overload for this enum.
 */
#pragma once
#include <array>
#include <utility>

namespace BramwickKit {

/// The languages the kit knows; the game's texts exist in the first three.
enum class SupportedLanguage {
    English = 0, Spanish = 1, Portuguese = 2, Russian = 3, French = 4, Italian = 5,
    German = 6, Swedish = 7, Korean = 8, Japanese = 9, Chinese = 10,
};

constexpr auto EnumTable(SupportedLanguage) {
    using L = SupportedLanguage;
    // The array takes its length from the pairs, so a language added to the enum needs a pair here
    // too; the compiler does not compare the two lists.
    return std::array{std::pair{L::English, "English"},   std::pair{L::Spanish, "Spanish"},
                      std::pair{L::Portuguese, "Portuguese"}, std::pair{L::Russian, "Russian"},
                      std::pair{L::French, "French"},     std::pair{L::Italian, "Italian"},
                      std::pair{L::German, "German"},     std::pair{L::Swedish, "Swedish"},
                      std::pair{L::Korean, "Korean"},     std::pair{L::Japanese, "Japanese"},
                      std::pair{L::Chinese, "Chinese"}};
}

} // namespace BramwickKit
