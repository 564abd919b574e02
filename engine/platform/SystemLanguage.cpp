#include "engine/platform/SystemLanguage.h"

#include "engine/platform/EnumNames.h"

namespace engine {
namespace {

using L = SystemLanguage;

constexpr std::array<EnumName<L>, 43> Names{{
    {L::Afrikaans, "Afrikaans"}, {L::Arabic, "Arabic"}, {L::Basque, "Basque"},
    {L::Belarusian, "Belarusian"}, {L::Bulgarian, "Bulgarian"}, {L::Catalan, "Catalan"},
    {L::Chinese, "Chinese"}, {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"}, {L::Czech, "Czech"}, {L::Danish, "Danish"},
    {L::Dutch, "Dutch"}, {L::English, "English"}, {L::Estonian, "Estonian"},
    {L::Finnish, "Finnish"}, {L::French, "French"}, {L::German, "German"}, {L::Greek, "Greek"},
    {L::Hebrew, "Hebrew"}, {L::Hindi, "Hindi"}, {L::Hungarian, "Hungarian"},
    {L::Icelandic, "Icelandic"}, {L::Indonesian, "Indonesian"}, {L::Italian, "Italian"},
    {L::Japanese, "Japanese"}, {L::Korean, "Korean"}, {L::Latvian, "Latvian"},
    {L::Lithuanian, "Lithuanian"}, {L::Norwegian, "Norwegian"}, {L::Polish, "Polish"},
    {L::Portuguese, "Portuguese"}, {L::Romanian, "Romanian"}, {L::Russian, "Russian"},
    {L::SerboCroatian, "SerboCroatian"}, {L::Slovak, "Slovak"}, {L::Slovenian, "Slovenian"},
    {L::Spanish, "Spanish"}, {L::Swedish, "Swedish"}, {L::Thai, "Thai"}, {L::Turkish, "Turkish"},
    {L::Ukrainian, "Ukrainian"}, {L::Vietnamese, "Vietnamese"}, {L::Unknown, "Unknown"},
}};

static_assert(static_cast<int>(L::Unknown) + 1 == static_cast<int>(Names.size()), "every language needs a name");

} // namespace

std::string_view ToString(SystemLanguage language) { return NameOf(Names, language); }

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) { return ValueOf(Names, name); }

} // namespace engine
