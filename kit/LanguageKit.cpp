/*
 * Chooses the language when the kit awakes, steps it on ToggleLanguage and tells callers which one
 * is current. GetLanguage reads languageNum, an index into supportedLanguages, and actualLanguage
 * is updated beside it; the preference holds the language's enum name. Use sets one shared
 * reference that Current reads. CurrentLanguage asks that kit or, without one, works out an answer
 * from the preference and the device.
 */
#include "kit/LanguageKit.h"

#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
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
    // The device is asked only when nothing is stored. A stored name that isn't offered leaves
    // languageNum and actualLanguage as they were.
    if (stored.empty()) DetectDeviceLanguage();
}

// Returns an index into the offered list, or -1 if the wanted language isn't in it. Basque and
// Catalan devices ask for Spanish, and a device language with no case here asks for English. Being
// static, it also serves CurrentLanguage when there is no kit.
int LanguageKit::DeviceLanguageIn(const std::vector<SupportedLanguage>& offered) {
    using engine::SystemLanguage;
    const SystemLanguage system = engine::Application::systemLanguage();
    SupportedLanguage wanted = SupportedLanguage::English;
    if (system == SystemLanguage::Spanish || system == SystemLanguage::Basque || system == SystemLanguage::Catalan)
        wanted = SupportedLanguage::Spanish;
    else if (system == SystemLanguage::Portuguese)
        wanted = SupportedLanguage::Portuguese;
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (offered[i] == wanted) return static_cast<int>(i);
    return -1;
}

void LanguageKit::DetectDeviceLanguage() {
    const int found = DeviceLanguageIn(supportedLanguages);
    // Nothing is stored in this case, so the next Awake tries the device again.
    if (found < 0) return;
    languageNum = found;
    actualLanguage = supportedLanguages[static_cast<std::size_t>(found)];
    engine::PlayerPrefs::SetString(PreferenceKey, engine::EnumName(actualLanguage));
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
    // With three languages, index 2 steps to 3 and wraps to 0. A negative index left from
    // elsewhere, such as -5, also restarts at 0.
    if (languageNum >= static_cast<int>(supportedLanguages.size()) || languageNum < 0) languageNum = 0;
    actualLanguage = supportedLanguages[static_cast<std::size_t>(languageNum)];
    // Index and preference are both updated before the event fires, because listeners such as the
    // texts read the language back from the kit instead of using the argument.
    engine::PlayerPrefs::SetString(PreferenceKey, engine::EnumName(actualLanguage));
    if (onLanguagePreferenceChanged.Count() == 0) return;
    onLanguagePreferenceChanged.Invoke(actualLanguage);
    if (debugLanguageKit)
        engine::Debug::Log(ListenersLine(std::string("Language Preference Event: Now is ") + engine::EnumName(actualLanguage),
                                         onLanguagePreferenceChanged.SubscriberTexts()));
}

namespace {

// A function-local static is built on first use, so the reference is ready however early Use or
// Current is called.
engine::Ref<LanguageKit>& Used() {
    static engine::Ref<LanguageKit> kit;
    return kit;
}

} // namespace

LanguageKit* LanguageKit::Current() { return Used().get(); }

void LanguageKit::Use(LanguageKit* kit) { Used() = kit; }

SupportedLanguage LanguageKit::CurrentLanguage() {
    if (const LanguageKit* kit = Current()) return kit->GetLanguage();
    // What Awake will choose, read without storing anything.
    static const std::vector<SupportedLanguage> offered = DefaultLanguages();
    const std::string stored = engine::PlayerPrefs::GetString(PreferenceKey, "");
    for (SupportedLanguage language : offered)
        if (stored == engine::EnumName(language)) return language;
    // A stored name outside the list gives the first language, just as a kit whose languageNum is
    // still 0 would; the device isn't consulted.
    if (!stored.empty()) return offered.front();
    const int found = DeviceLanguageIn(offered);
    return found < 0 ? offered.front() : offered[static_cast<std::size_t>(found)];
}

} // namespace BramwickKit
