#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "kit/ListedEvent.h"
#include "kit/SupportedLanguage.h"

namespace BramwickKit {

/// Keeps the language of the game's texts: the stored choice, else the
/// device's language on the first run; the settings step through the
/// offered languages, each step stored and announced.
class LanguageKit : public engine::Component {
public:
    static void Fields(engine::FieldTable<LanguageKit>& t);

    /// The preference holding the chosen language's name ("Spanish").
    static constexpr const char* PreferenceKey = "LanguagePreference";

    ListedEvent<SupportedLanguage> onLanguagePreferenceChanged; ///< after each ToggleLanguage
    bool debugLanguageKit = false;
    std::vector<SupportedLanguage> supportedLanguages{SupportedLanguage::English, SupportedLanguage::Spanish,
                                                      SupportedLanguage::Portuguese};
    int languageNum = 0;
    SupportedLanguage actualLanguage = SupportedLanguage::English;

    void Awake() override;

    /// The language at languageNum; the first offered one if that is out of range.
    SupportedLanguage GetLanguage() const;
    /// The next offered language, wrapping round; stored and announced.
    void ToggleLanguage();

    /// The kit of the loaded scenes, or null; texts read English without one.
    static LanguageKit* Current();

private:
    void DetectDeviceLanguage();
};

} // namespace BramwickKit
