#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/scene/DataAsset.h"
#include "kit/SupportedLanguage.h"

namespace BramwickKit {

struct LocalizationText {
    SupportedLanguage language = SupportedLanguage::English;
    std::string text; ///< "<n>" marks a line break
    static void Fields(engine::FieldTable<LocalizationText>& t);
};

/// One text of the game in each language it is written in.
class LocalizedTextCollection : public engine::DataAsset {
public:
    static void Fields(engine::FieldTable<LocalizedTextCollection>& t);

    std::vector<LocalizationText> localizations;

    /// The text in the current language with its line breaks; else the
    /// first entry as written, and a log line. Empty without entries.
    std::string localizedText() const;
};

} // namespace BramwickKit
