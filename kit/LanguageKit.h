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
    /// The languages the game's texts are written in, in toggle order.
    static std::vector<SupportedLanguage> DefaultLanguages() {
        return {SupportedLanguage::English, SupportedLanguage::Spanish, SupportedLanguage::Portuguese};
    }
    std::vector<SupportedLanguage> supportedLanguages = DefaultLanguages();
    int languageNum = 0;
    SupportedLanguage actualLanguage = SupportedLanguage::English;

    void Awake() override;

    /// The language at languageNum; the first offered one if that is out of range.
    SupportedLanguage GetLanguage() const;
    /// The next offered language, wrapping round; stored and announced.
    void ToggleLanguage();

    /// The kit the game manager handed over (Use), or null.
    static LanguageKit* Current();
    /// Makes `kit` the one every text reads; null hands none. A destroyed kit is gone by itself.
    static void Use(LanguageKit* kit);
    /// The current kit's language; before there is one (the loading screen),
    /// the language it will start in: the stored choice, else the device's.
    static SupportedLanguage CurrentLanguage();

private:
    void DetectDeviceLanguage();
    /// The offered language the device's language asks for, if any.
    static int DeviceLanguageIn(const std::vector<SupportedLanguage>& offered);
};

} // namespace BramwickKit
