/*
 * Checks how the game picks, stores and switches its language, and how texts and pictures follow.
 * A kit takes its language from the stored preference, or from the device when nothing is stored.
 * Toggling moves to the next supported language, stores its name and tells the subscribers, among
 * them the components that rewrite a text or swap a sprite. Texts reach the kit through a
 * class-wide pointer set by LanguageKit::Use, so tests prepare the preference and device language
 * first, then make the kit.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "kit/ChangeImageWithLanguage.h"
#include "kit/ChangeTextWithLanguage.h"
#include "kit/KitComponents.h"
#include "kit/LanguageKit.h"
#include "kit/LocalizedTextCollection.h"
#include "tests/support/TempDir.h"

using namespace engine;
using BramwickKit::ChangeImageWithLanguage;
using BramwickKit::ChangeTextWithLanguage;
using BramwickKit::LanguageKit;
using BramwickKit::LocalizationText;
using BramwickKit::LocalizedTextCollection;
using BramwickKit::SupportedLanguage;

namespace {

class KitLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        BramwickKit::RegisterKitComponents();
        // Application and PlayerPrefs are reached through static calls and outlive the fixture, so
        // they are reset before and after a test. The data directory is set after the Application
        // reset, so that the reset cannot undo it.
        Application::ResetForTests();
        Application::SetDataDir(dir.path.string());
        PlayerPrefs::ResetForTests();
        world.CreateScene("PersistentScene");
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        Application::ResetForTests();
    }
    /// A kit handed to the texts, as the game manager does.
    LanguageKit* MakeKit() {
        // The kit is complete before it is handed over. Set the stored preference or the device
        // language before calling this, because the starting language is worked out from them.
        LanguageKit* kit = GameObject::Create("LanguageKit")->AddComponent<LanguageKit>();
        LanguageKit::Use(kit);
        return kit;
    }

    // Members are destroyed in reverse order, so the directory outlives the world.
    testsupport::TempDir dir;
    World world;
};

// One device language with the language the kit should choose for it and the name it should write
// to the preferences.
struct FirstRun {
    SystemLanguage device;
    SupportedLanguage expected;
    const char* stored;
};

class KitLanguageFirstRun : public KitLanguage, public ::testing::WithParamInterface<FirstRun> {};

TEST_P(KitLanguageFirstRun, DeviceLanguageIsDetectedAndStored) {
    Application::SetSystemLanguage(GetParam().device);
    LanguageKit* kit = MakeKit();
    // GetLanguage and the public actualLanguage field must agree, and the choice must already be
    // in the preferences.
    EXPECT_EQ(kit->GetLanguage(), GetParam().expected);
    EXPECT_EQ(kit->actualLanguage, GetParam().expected);
    EXPECT_EQ(PlayerPrefs::GetString(LanguageKit::PreferenceKey), GetParam().stored);
}

// Catalan and Basque are not offered themselves and map to Spanish. French has no such mapping and
// ends at English.
INSTANTIATE_TEST_SUITE_P(Devices, KitLanguageFirstRun,
                         ::testing::Values(FirstRun{SystemLanguage::Catalan, SupportedLanguage::Spanish, "Spanish"},
                                           FirstRun{SystemLanguage::Basque, SupportedLanguage::Spanish, "Spanish"},
                                           FirstRun{SystemLanguage::Spanish, SupportedLanguage::Spanish, "Spanish"},
                                           FirstRun{SystemLanguage::Portuguese, SupportedLanguage::Portuguese, "Portuguese"},
                                           FirstRun{SystemLanguage::French, SupportedLanguage::English, "English"}));

TEST_F(KitLanguage, AStoredChoiceWinsOverTheDeviceAndIsNotRewritten) {
    Application::SetSystemLanguage(SystemLanguage::Spanish);
    PlayerPrefs::SetString(LanguageKit::PreferenceKey, "Portuguese");
    LanguageKit* kit = MakeKit();
    EXPECT_EQ(kit->GetLanguage(), SupportedLanguage::Portuguese);
    // languageNum is the zero-based place in the supported list: English 0, Spanish 1, Portuguese
    // 2.
    EXPECT_EQ(kit->languageNum, 2);
}

TEST_F(KitLanguage, AStoredNameNotOfferedFallsBackToTheFirstLanguage) {
    Application::SetSystemLanguage(SystemLanguage::Spanish);
    PlayerPrefs::SetString(LanguageKit::PreferenceKey, "Klingon");
    LanguageKit* kit = MakeKit();
    EXPECT_EQ(kit->GetLanguage(), SupportedLanguage::English);
    EXPECT_EQ(PlayerPrefs::GetString(LanguageKit::PreferenceKey), "Klingon"); // detection runs only while nothing is stored
}

TEST_F(KitLanguage, ToggleWrapsStoresAndRaisesOnceWithTheDebugLine) {
    PlayerPrefs::SetString(LanguageKit::PreferenceKey, "Portuguese");
    LanguageKit* kit = MakeKit();
    kit->debugLanguageKit = true;
    GameObject* listenerObject = GameObject::Create("Label");
    std::vector<SupportedLanguage> heard;
    // The object passed with the callback is the one the debug line names, here as "Label
    // (GameObject)".
    kit->onLanguagePreferenceChanged.Subscribe(listenerObject, [&](SupportedLanguage l) { heard.push_back(l); });
    LogCapture log;
    // Portuguese is last in the list, so the next language wraps round to English. One entry in
    // the list of heard languages shows that the event was raised once.
    kit->ToggleLanguage();
    EXPECT_EQ(heard, std::vector<SupportedLanguage>{SupportedLanguage::English});
    EXPECT_EQ(PlayerPrefs::GetString(LanguageKit::PreferenceKey), "English");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=green>Language Preference Event: Now is English</color>\n"
                                             "List of Delegates Listening:\n ---> Label (GameObject)\nEnd of Delegates List"));
    kit->ToggleLanguage();
    kit->ToggleLanguage();
    // The list still holds the first toggle, so three toggles from Portuguese give English,
    // Spanish, Portuguese.
    EXPECT_EQ(heard, (std::vector<SupportedLanguage>{SupportedLanguage::English, SupportedLanguage::Spanish,
                                                     SupportedLanguage::Portuguese}));
}

TEST_F(KitLanguage, ToggleWithoutListenersStoresButLogsNothing) {
    LanguageKit* kit = MakeKit();
    kit->debugLanguageKit = true;
    LogCapture log;
    kit->ToggleLanguage();
    // Storing does not depend on anyone listening: one step from English writes Spanish. The debug
    // line does depend on it, even with the debug flag on.
    EXPECT_EQ(PlayerPrefs::GetString(LanguageKit::PreferenceKey), "Spanish");
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Language Preference Event"));
}

TEST_F(KitLanguage, ToggleOverAnEmptyListChangesNothing) {
    LanguageKit* kit = MakeKit();
    // With no entries there is no next language to move to, so the toggle must keep the current
    // one and warn.
    kit->supportedLanguages.clear();
    LogCapture log;
    kit->ToggleLanguage();
    EXPECT_EQ(kit->GetLanguage(), SupportedLanguage::English);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[LanguageKit] no supported languages to toggle"));
}

// Texts -----------------------------------------------------------------------

void FillEnglishAndSpanish(LocalizedTextCollection& texts) {
    // English stands first because a missing translation falls back to the first entry. Portuguese
    // is left out on purpose, so tests can reach that fallback, and the marker between the words
    // shows whether line breaks were replaced.
    texts.localizations = {LocalizationText{SupportedLanguage::English, "Hello<n>friend"},
                           LocalizationText{SupportedLanguage::Spanish, "Hola<n>amigo"}};
}

TEST_F(KitLanguage, TextInTheCurrentLanguageHasItsLineBreaks) {
    PlayerPrefs::SetString(LanguageKit::PreferenceKey, "Spanish");
    MakeKit();
    LocalizedTextCollection texts;
    FillEnglishAndSpanish(texts);
    EXPECT_EQ(texts.localizedText(), "Hola\namigo");
}

TEST_F(KitLanguage, AMissingTranslationIsTheFirstEntryUnreplacedAndLogged) {
    PlayerPrefs::SetString(LanguageKit::PreferenceKey, "Portuguese");
    MakeKit();
    LocalizedTextCollection texts;
    FillEnglishAndSpanish(texts);
    LogCapture log;
    // The fallback returns the entry as it was written, so the line break marker stays in the
    // text. Only a found translation has it replaced.
    EXPECT_EQ(texts.localizedText(), "Hello<n>friend");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=yellow>Localized Text Not Found</color>"));
}

TEST_F(KitLanguage, ATextWidgetFollowsEveryToggle) {
    LanguageKit* kit = MakeKit();
    LocalizedTextCollection texts;
    FillEnglishAndSpanish(texts);
    GameObject* label = GameObject::Create("Label");
    auto* widget = label->AddComponent<ui::Text>();
    // The changer writes to the Text on the same object, so the widget is added first.
    auto* changer = label->AddComponent<ChangeTextWithLanguage>();
    changer->localizedTextCollection = &texts;
    changer->OnEnable(); // the collection was set after creation
    EXPECT_EQ(widget->text, "Hello\nfriend");
    kit->ToggleLanguage();
    EXPECT_EQ(widget->text, "Hola\namigo");
    label->SetActive(false);
    // This moves the kit from Spanish to Portuguese while the label is not listening.
    kit->ToggleLanguage();
    EXPECT_EQ(widget->text, "Hola\namigo"); // unsubscribed while disabled
    // Enabling reads the current language again, so the label catches up with the toggle it
    // missed.
    label->SetActive(true);
    EXPECT_EQ(widget->text, "Hello<n>friend"); // Portuguese is missing: the first entry as written
}

TEST_F(KitLanguage, TextsReadOnlyTheKitTheyWereHandedNotOneFoundInTheScene) {
    PlayerPrefs::SetString(LanguageKit::PreferenceKey, "Spanish");
    LanguageKit* found = GameObject::Create("LanguageKit")->AddComponent<LanguageKit>();
    // Adding the component does not make it current. Only the call to Use does.
    EXPECT_EQ(LanguageKit::Current(), nullptr);
    LanguageKit::Use(found);
    EXPECT_EQ(LanguageKit::Current(), found);
    Object::DestroyImmediate(found->gameObject());
    EXPECT_EQ(LanguageKit::Current(), nullptr); // gone with its object
}

TEST_F(KitLanguage, BeforeThereIsAKitTextsReadTheLanguageItWillStartInAndStoreNothing) {
    struct Case {
        const char* stored;
        SystemLanguage device;
        SupportedLanguage expected;
    };
    for (const Case c : {Case{"", SystemLanguage::Catalan, SupportedLanguage::Spanish},
                         Case{"", SystemLanguage::Portuguese, SupportedLanguage::Portuguese},
                         Case{"", SystemLanguage::French, SupportedLanguage::English},
                         Case{"Portuguese", SystemLanguage::Spanish, SupportedLanguage::Portuguese},
                         Case{"Klingon", SystemLanguage::Spanish, SupportedLanguage::English}}) {
        SCOPED_TRACE(std::string(c.stored) + " / " + EnumName(c.device));
        // The rows share one process, so a name stored by an earlier row must not decide a later
        // one.
        PlayerPrefs::ResetForTests();
        if (*c.stored) PlayerPrefs::SetString(LanguageKit::PreferenceKey, c.stored);
        Application::SetSystemLanguage(c.device);
        // With no kit made, the answer must match what a new kit would choose: a stored name
        // first, then the device, and English for a name that is not offered.
        EXPECT_EQ(LanguageKit::CurrentLanguage(), c.expected);
        // Asking for the language is only a read, so the detected one must not be written.
        EXPECT_EQ(PlayerPrefs::GetString(LanguageKit::PreferenceKey, ""), c.stored);
    }
}

TEST_F(KitLanguage, EveryShownTextFollowsTheLanguageLiveAlsoOneEnabledBeforeTheKitWasHandedOver) {
    LocalizedTextCollection texts;
    FillEnglishAndSpanish(texts);
    // With Portuguese added, no toggle below ends in the fallback, so each step has its own text.
    texts.localizations.push_back(LocalizationText{SupportedLanguage::Portuguese, "Olá<n>amigo"});
    const auto makeLabel = [&](const char* name) {
        GameObject* label = GameObject::Create(name);
        auto* widget = label->AddComponent<ui::Text>();
        auto* changer = label->AddComponent<ChangeTextWithLanguage>();
        changer->localizedTextCollection = &texts;
        changer->OnEnable();
        return widget;
    };
    ui::Text* early = makeLabel("Early"); // the loading screen's case: no kit yet
    EXPECT_EQ(early->text, "Hello\nfriend");
    LanguageKit* kit = MakeKit();
    ui::Text* late = makeLabel("Late");
    // The early label was enabled before there was a kit to subscribe to. After this frame it must
    // be listening, or the first toggle below would leave it in English.
    FrameLoop::Step(1.0f / 60.0f); // both start
    // The kit starts in English, so three toggles pass through Spanish and Portuguese and come
    // back.
    for (const char* expected : {"Hola\namigo", "Olá\namigo", "Hello\nfriend"}) {
        kit->ToggleLanguage();
        EXPECT_EQ(early->text, expected);
        EXPECT_EQ(late->text, expected);
    }
}

TEST_F(KitLanguage, APictureFollowsTheLanguageOnItsRendererOrImage) {
    PlayerPrefs::SetString(LanguageKit::PreferenceKey, "Spanish");
    LanguageKit* kit = MakeKit();
    // The three sprites differ, so the shape found later tells which language was applied.
    const auto make = [](GameObject* go) {
        auto* changer = go->AddComponent<ChangeImageWithLanguage>();
        changer->englishSprite = "Circle";
        changer->spanishSprite = "RoundedRectangle";
        changer->portugueseSprite = "Rectangle";
        return changer;
    };
    GameObject* both = GameObject::Create("Both");
    auto* renderer = both->AddComponent<SpriteRenderer>();
    auto* untouched = both->AddComponent<ui::Image>();
    untouched->sprite = "Star";
    ChangeImageWithLanguage* onRenderer = make(both);
    GameObject* imageOnly = GameObject::Create("ImageOnly");
    auto* image = imageOnly->AddComponent<ui::Image>();
    make(imageOnly);
    FrameLoop::Step(1.0f / 60.0f);
    // The renderer ends up with a shape that matches the sprite name, while the image keeps the
    // name itself.
    EXPECT_EQ(renderer->shape, SpriteShape::RoundedRectangle);
    EXPECT_EQ(image->sprite, "RoundedRectangle");
    EXPECT_EQ(untouched->sprite, "Star"); // the renderer takes it when there is one
    // From Spanish, the next two toggles give Portuguese and then English.
    kit->ToggleLanguage();
    EXPECT_EQ(renderer->shape, SpriteShape::Rectangle);
    EXPECT_EQ(image->sprite, "Rectangle");
    kit->ToggleLanguage();
    EXPECT_EQ(renderer->shape, SpriteShape::Circle);
    EXPECT_EQ(image->sprite, "Circle");
    // Calling the component directly leaves the kit's own language alone, so the kit is still in
    // English afterwards.
    onRenderer->ApplyLanguage(SupportedLanguage::French); // no picture for it: nothing changes
    EXPECT_EQ(renderer->shape, SpriteShape::Circle);
    Object::DestroyImmediate(imageOnly);
    kit->ToggleLanguage(); // the destroyed one is no longer called
    // The toggle went from English to Spanish, which also shows that the remaining listener is
    // still served after the other was destroyed.
    EXPECT_EQ(renderer->shape, SpriteShape::RoundedRectangle);
}

} // namespace
