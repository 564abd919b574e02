#include "kit/LanguageKit.h"

#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

namespace BramwickKit {

void LanguageKit::Fields(engine::FieldTable<LanguageKit>& t) {
    t.Field("debugLanguageKit", &LanguageKit::debugLanguageKit);
    t.Field("supportedLanguages", &LanguageKit::supportedLanguages);
    t.State("languageNum", &LanguageKit::languageNum);
    t.State("actualLanguage", &LanguageKit::actualLanguage);
}

void LanguageKit::Awake() {
    const std::string stored = engine::PlayerPrefs::GetString(PreferenceKey, "");
    for (std::size_t i = 0; i < supportedLanguages.size(); ++i)
        if (stored == engine::EnumName(supportedLanguages[i])) {
            languageNum = static_cast<int>(i);
            actualLanguage = supportedLanguages[i];
            break;
        }
    if (stored.empty()) DetectDeviceLanguage();
}

void LanguageKit::DetectDeviceLanguage() {
    using engine::SystemLanguage;
    const SystemLanguage system = engine::Application::systemLanguage();
    SupportedLanguage wanted = SupportedLanguage::English;
    if (system == SystemLanguage::Spanish || system == SystemLanguage::Basque || system == SystemLanguage::Catalan)
        wanted = SupportedLanguage::Spanish;
    else if (system == SystemLanguage::Portuguese)
        wanted = SupportedLanguage::Portuguese;
    for (std::size_t i = 0; i < supportedLanguages.size(); ++i)
        if (supportedLanguages[i] == wanted) {
            languageNum = static_cast<int>(i);
            actualLanguage = wanted;
            engine::PlayerPrefs::SetString(PreferenceKey, engine::EnumName(wanted));
            return;
        }
}

SupportedLanguage LanguageKit::GetLanguage() const {
    if (supportedLanguages.empty()) return SupportedLanguage::English;
    if (languageNum < 0 || languageNum >= static_cast<int>(supportedLanguages.size())) return supportedLanguages.front();
    return supportedLanguages[static_cast<std::size_t>(languageNum)];
}

void LanguageKit::ToggleLanguage() {
    // An empty list has nothing to step to; the wrap would divide by zero.
    if (supportedLanguages.empty()) {
        engine::Debug::LogWarning("[LanguageKit] no supported languages to toggle");
        return;
    }
    ++languageNum;
    if (languageNum >= static_cast<int>(supportedLanguages.size()) || languageNum < 0) languageNum = 0;
    actualLanguage = supportedLanguages[static_cast<std::size_t>(languageNum)];
    engine::PlayerPrefs::SetString(PreferenceKey, engine::EnumName(actualLanguage));
    if (onLanguagePreferenceChanged.Count() == 0) return;
    onLanguagePreferenceChanged.Invoke(actualLanguage);
    if (debugLanguageKit)
        engine::Debug::Log(ListenersLine(std::string("Language Preference Event: Now is ") + engine::EnumName(actualLanguage),
                                         onLanguagePreferenceChanged.SubscriberTexts()));
}

LanguageKit* LanguageKit::Current() {
    engine::World* world = engine::World::TryCurrent();
    return world ? world->FindObjectOfType<LanguageKit>() : nullptr;
}

} // namespace BramwickKit
