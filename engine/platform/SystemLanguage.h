/*
 * Defines the set of languages and the name each one is written with, so that text and enum values
 * can be converted both ways. The enum and the table are separate lists that must be kept in step:
 * a new language needs an entry in both.
 */
#pragma once
#include <array>
#include <optional>
#include <utility>
#include <string_view>

namespace engine {

// Values count up from Afrikaans at 0 to Unknown at 42. The source file's compile-time check takes
// Unknown's value plus one as the number of languages, so new entries go before it; one placed
// after it would not be counted. Inserting in the middle renumbers what follows, which matters
// wherever a value is kept as an integer.
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified,
    ChineseTraditional, Czech, Danish, Dutch, English, Estonian, Finnish, French, German,
    Greek, Hebrew, Hindi, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, Unknown,
};

std::string_view ToString(SystemLanguage language);
// Empty when no name matches; upper and lower case count as the same.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

// The unnamed parameter is never read: its type alone picks this overload, as in
// EnumTable(SystemLanguage{}). The array's size is deduced from the entries, which is what lets
// the compile-time check count them.
constexpr auto EnumTable(SystemLanguage) {
    return std::array{
        std::pair{SystemLanguage::Afrikaans, "Afrikaans"},
        std::pair{SystemLanguage::Arabic, "Arabic"},
        std::pair{SystemLanguage::Basque, "Basque"},
        std::pair{SystemLanguage::Belarusian, "Belarusian"},
        std::pair{SystemLanguage::Bulgarian, "Bulgarian"},
        std::pair{SystemLanguage::Catalan, "Catalan"},
        std::pair{SystemLanguage::Chinese, "Chinese"},
        std::pair{SystemLanguage::ChineseSimplified, "ChineseSimplified"},
        std::pair{SystemLanguage::ChineseTraditional, "ChineseTraditional"},
        std::pair{SystemLanguage::Czech, "Czech"},
        std::pair{SystemLanguage::Danish, "Danish"},
        std::pair{SystemLanguage::Dutch, "Dutch"},
        std::pair{SystemLanguage::English, "English"},
        std::pair{SystemLanguage::Estonian, "Estonian"},
        std::pair{SystemLanguage::Finnish, "Finnish"},
        std::pair{SystemLanguage::French, "French"},
        std::pair{SystemLanguage::German, "German"},
        std::pair{SystemLanguage::Greek, "Greek"},
        std::pair{SystemLanguage::Hebrew, "Hebrew"},
        std::pair{SystemLanguage::Hindi, "Hindi"},
        std::pair{SystemLanguage::Hungarian, "Hungarian"},
        std::pair{SystemLanguage::Icelandic, "Icelandic"},
        std::pair{SystemLanguage::Indonesian, "Indonesian"},
        std::pair{SystemLanguage::Italian, "Italian"},
        std::pair{SystemLanguage::Japanese, "Japanese"},
        std::pair{SystemLanguage::Korean, "Korean"},
        std::pair{SystemLanguage::Latvian, "Latvian"},
        std::pair{SystemLanguage::Lithuanian, "Lithuanian"},
        std::pair{SystemLanguage::Norwegian, "Norwegian"},
        std::pair{SystemLanguage::Polish, "Polish"},
        std::pair{SystemLanguage::Portuguese, "Portuguese"},
        std::pair{SystemLanguage::Romanian, "Romanian"},
        std::pair{SystemLanguage::Russian, "Russian"},
        std::pair{SystemLanguage::SerboCroatian, "SerboCroatian"},
        std::pair{SystemLanguage::Slovak, "Slovak"},
        std::pair{SystemLanguage::Slovenian, "Slovenian"},
        std::pair{SystemLanguage::Spanish, "Spanish"},
        std::pair{SystemLanguage::Swedish, "Swedish"},
        std::pair{SystemLanguage::Thai, "Thai"},
        std::pair{SystemLanguage::Turkish, "Turkish"},
        std::pair{SystemLanguage::Ukrainian, "Ukrainian"},
        std::pair{SystemLanguage::Vietnamese, "Vietnamese"},
        std::pair{SystemLanguage::Unknown, "Unknown"},
    };
}

} // namespace engine
