/*
 * Finds the entry for the current language and returns its text with the markers turned into line
 * breaks. The conversion works on a copy, so the stored entries keep their markers.
 */
#include "kit/LocalizedTextCollection.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "kit/LanguageKit.h"

namespace BramwickKit {

void LocalizationText::Fields(engine::FieldTable<LocalizationText>& t) {
    t.Field("language", &LocalizationText::language);
    t.Field("text", &LocalizationText::text);
}

void LocalizedTextCollection::Fields(engine::FieldTable<LocalizedTextCollection>& t) {
    t.Field("localizations", &LocalizedTextCollection::localizations);
}

namespace {

std::string WithLineBreaks(std::string text) {
    static const std::string marker = "<n>";
    // The marker's three characters shrink to one: for a marker at index 1, the break lands at 1
    // and the search resumes at 2.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        text.replace(at, marker.size(), "\n");
    return text;
}

} // namespace

std::string LocalizedTextCollection::localizedText() const {
    const SupportedLanguage language = LanguageKit::CurrentLanguage();
    // If a language is listed twice, the earlier entry wins.
    for (const LocalizationText& entry : localizations)
        if (entry.language == language) return WithLineBreaks(entry.text);
    engine::Debug::Log("<color=yellow>Localized Text Not Found</color>");
    return localizations.empty() ? std::string() : localizations.front().text;
}

} // namespace BramwickKit
