/*
 * Drives the settings panel through its tap handlers and checks the knobs and colours, the click
 * on the sound kit's channels, the addresses in the links log and the names of the analytics
 * events. The addresses start in the maker's links file and reach the log as one JSON record per
 * line. The panel has to be shown, and the sounds and events of its opening cleared, before a case
 * counts anything. The last test leaves the panel out and loads damaged links files directly.
 */
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "game/ui/MakerLinks.h"
#include "game/ui/ParentalControl.h"
#include "kit/AnalyticsKit.h"
#include "kit/AppDefinition.h"
#include "kit/LanguageKit.h"
#include "tests/game/PopupFixture.h"
#include "tests/support/TempDir.h"

using BramwickKit::AnalyticsData;
using BramwickKit::SupportedLanguage;

namespace gametest {
namespace {

constexpr char Links[] = R"({"supportPage": "https://maker.example/support",
  "newsletterPage": "https://maker.example/news", "facebookPageId": "42",
  "twitterPage": "https://twitter.example/maker", "youtubePage": "https://video.example/maker"})";

/// The panel with its two switches on the popup canvas, the kits it talks
/// to, the maker's links file and the analytics events the case reads.
class GameParentalControl : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        data.Write("config/maker_links.json", Links);
        ui->genericButton = click.get();
        manager->soundKit = kit;
        BramwickKit::AnalyticsKit::SetSink(
            [this](const std::string& name, const AnalyticsData&) { posted.push_back(name); });
        manager->analyticsKit = engine::GameObject::Create("AnalyticsKit")->AddComponent<BramwickKit::AnalyticsKit>();
        language = engine::GameObject::Create("LanguageKit")->AddComponent<BramwickKit::LanguageKit>();
        BramwickKit::LanguageKit::Use(language);
        panel = MakePopup<ParentalControl>("ParentalControl");
        // Each pair points at two of the panel's own fields, so the assignments below wire the
        // panel itself. The knob is a child of its track, which makes the x compared with KnobX an
        // offset from the track.
        for (auto [track, knob] : {std::pair{&panel->soundPreferenceBackground, &panel->soundPreferenceKnob},
                                   std::pair{&panel->musicPreferenceBackground, &panel->musicPreferenceKnob}}) {
            engine::GameObject* switchObject = engine::RectTransform::CreateObject("Switch", panel->transform());
            *track = switchObject->AddComponent<engine::ui::Image>();
            *knob = Rect(engine::RectTransform::CreateObject("Knob", switchObject->transform()));
        }
    }
    // Gives the opening 30 frames, then drops the sounds and events so far, so counts start at
    // zero. The links log is not emptied here; a case that opens the panel repeatedly removes the
    // file itself.
    void Open() {
        panel->Show();
        Frames(30);
        StopSounds();
        posted.clear();
    }
    /// Effects sources playing the click aloud.
    int Clicks() const {
        // A channel has to hold this very clip. Empty channels are skipped, and a muted one still
        // running the clip counts as silence.
        int n = 0;
        for (const auto& s : kit->sfxChannels)
            if (s && s->clip.get() == click.get() && s->isPlaying() && !s->mute) ++n;
        return n;
    }
    // Reads the log afresh, oldest address first. The log grows over a whole test, so the result
    // covers everything since the file was last removed.
    std::vector<std::string> Opened() const {
        std::vector<std::string> urls;
        std::istringstream lines(testsupport::ReadFile(data.path / "user" / "links.jsonl"));
        for (std::string line; std::getline(lines, line);) urls.push_back(nlohmann::json::parse(line)["url"]);
        return urls;
    }

    std::unique_ptr<engine::AudioClip> click = engine::AudioClip::Create("Click", 44100, 1, 44100);
    std::vector<std::string> posted;
    BramwickKit::LanguageKit* language = nullptr;
    ParentalControl* panel = nullptr;
};

TEST_F(GameParentalControl, TheSwitchesFollowTheSoundKitAndTheClickObeysTheNewSoundPreference) {
    kit->ToggleMusicPreference(); // music off before the panel opens
    Open();
    // Music starts off and sound on, so a panel that ignored the kit or mixed up its two switches
    // would fail here: off is -KnobX with the inactive colour, on is +KnobX with the active one.
    EXPECT_FLOAT_EQ(panel->musicPreferenceKnob->localPosition().x, -ParentalControl::KnobX);
    EXPECT_EQ(panel->musicPreferenceBackground->color, panel->inactiveKnobColor);
    EXPECT_FLOAT_EQ(panel->soundPreferenceKnob->localPosition().x, ParentalControl::KnobX);
    EXPECT_EQ(panel->soundPreferenceBackground->color, panel->activeKnobColor);

    // The preference has to change before the click is asked for: with the old value still in
    // force this tap would be heard and the tap back on would be mute.
    panel->OnTapSoundButton();
    Frames(30);
    EXPECT_FALSE(kit->actualSoundPreference);
    EXPECT_EQ(Clicks(), 0) << "switching the sound off must be silent";
    EXPECT_FLOAT_EQ(panel->soundPreferenceKnob->localPosition().x, -ParentalControl::KnobX);
    StopSounds();
    panel->OnTapSoundButton();
    EXPECT_TRUE(kit->actualSoundPreference);
    EXPECT_EQ(Clicks(), 1) << "switching the sound on clicks";

    panel->OnTapMusicButton();
    Frames(30);
    EXPECT_TRUE(kit->actualMusicPreference);
    EXPECT_FLOAT_EQ(panel->musicPreferenceKnob->localPosition().x, ParentalControl::KnobX);
    EXPECT_EQ(panel->musicPreferenceBackground->color, panel->activeKnobColor);
    EXPECT_EQ(posted, (std::vector<std::string>{"ParentalControl_SoundButton", "ParentalControl_SoundButton",
                                                "ParentalControl_MusicButton"}));
}

TEST_F(GameParentalControl, TheLanguageButtonStepsThroughTheOfferedLanguagesAndWraps) {
    Open();
    // The kit starts on English, languageNum 0, so three taps go to 1, to 2 and back to 0; the
    // third one is the wrap.
    const SupportedLanguage expected[] = {SupportedLanguage::Spanish, SupportedLanguage::Portuguese,
                                          SupportedLanguage::English};
    for (const SupportedLanguage next : expected) {
        SCOPED_TRACE(engine::EnumName(next));
        panel->OnTapLanguageButton();
        EXPECT_EQ(language->GetLanguage(), next);
    }
    EXPECT_EQ(posted, std::vector<std::string>(3, "ParentalControl_LanguageButton"));
}

TEST_F(GameParentalControl, EachLinkButtonOpensItsAddressAndPostsItsEvent) {
    // The handlers share one signature, so a pointer to member lets one loop drive them. Empty
    // urls mean that the tap must log no address.
    struct Case {
        const char* what;
        void (ParentalControl::*tap)();
        engine::RuntimePlatform platform;
        int languageNum; // English, Spanish, Portuguese
        std::vector<std::string> urls;
        const char* event;
    };
    // English leaves the support address as it is, Spanish adds lang=es and Portuguese lang=br.
    // Rating opens a store address that ends in the app id, and on the desktop opens nothing while
    // still clicking and posting its event.
    const Case cases[] = {
        {"contact in English", &ParentalControl::OnContactButtonTap, engine::RuntimePlatform::Desktop, 0,
         {"https://maker.example/support"}, "ParentalControl_ContactButton"},
        {"contact in Spanish", &ParentalControl::OnContactButtonTap, engine::RuntimePlatform::Desktop, 1,
         {"https://maker.example/support?lang=es"}, "ParentalControl_ContactButton"},
        {"contact in Portuguese", &ParentalControl::OnContactButtonTap, engine::RuntimePlatform::Desktop, 2,
         {"https://maker.example/support?lang=br"}, "ParentalControl_ContactButton"},
        {"newsletter", &ParentalControl::OnNewsletterButtonTap, engine::RuntimePlatform::Desktop, 0,
         {"https://maker.example/news"}, "ParentalControl_NewsletterButton"},
        {"twitter", &ParentalControl::OnTapTwitterButton, engine::RuntimePlatform::Desktop, 0,
         {"https://twitter.example/maker"}, "ParentalControl_Twitter"},
        {"youtube", &ParentalControl::OnTapYoutubeButton, engine::RuntimePlatform::Desktop, 0,
         {"https://video.example/maker"}, "ParentalControl_Youtube"},
        {"rate on the desktop", &ParentalControl::OnTapRateButton, engine::RuntimePlatform::Desktop, 0, {},
         "ParentalControl_RateButton"},
        {"rate on Android", &ParentalControl::OnTapRateButton, engine::RuntimePlatform::Android, 0,
         {"market://details?id=7"}, "ParentalControl_RateButton"},
        {"rate on iOS", &ParentalControl::OnTapRateButton, engine::RuntimePlatform::IPhonePlayer, 0,
         {"itms-apps://itunes.apple.com/app/id7"}, "ParentalControl_RateButton"},
    };
    BramwickKit::AppDefinition app;
    app.appID = "7";
    manager->appDefinition = &app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(data.path / "user" / "links.jsonl");
        // Platform and language are set before the panel opens, so the row runs wholly under its
        // own setting.
        engine::Application::SetPlatform(c.platform);
        language->languageNum = c.languageNum;
        Open();
        (panel->*c.tap)();
        EXPECT_EQ(Opened(), c.urls);
        EXPECT_EQ(posted, std::vector<std::string>{c.event});
        EXPECT_EQ(Clicks(), 1);
        panel->OnTapCloseButton();
        Frames(30);
    }
}

TEST_F(GameParentalControl, AClosedOrClosingPanelOpensNothingAndPostsNothing) {
    Open();
    // No frame passes between this and the taps below, so they reach a panel that is still closing
    // rather than gone.
    panel->OnTapCloseButton();
    for (auto tap : {&ParentalControl::OnTapSoundButton, &ParentalControl::OnTapMusicButton,
                     &ParentalControl::OnTapLanguageButton, &ParentalControl::OnTapRateButton,
                     &ParentalControl::OnContactButtonTap, &ParentalControl::OnNewsletterButtonTap,
                     &ParentalControl::OnTapFacebookButton, &ParentalControl::OnTapTwitterButton,
                     &ParentalControl::OnTapYoutubeButton})
        (panel->*tap)();
    // Long enough for a delayed effect to show: 90 frames are a second and a half, past the second
    // the Facebook button waits before its web page.
    Frames(90);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(kit->actualSoundPreference);
    EXPECT_EQ(language->GetLanguage(), SupportedLanguage::English);
}

TEST_F(GameParentalControl, TheFacebookWebPageOpensOnlyWhenTheGameKeptTheFocusForASecond) {
    // urls lists what follows the first tap's app address: the second tap's app address, then the
    // web page if one is expected.
    struct Case {
        const char* what;
        int framesBeforeLosingFocus; // -1: the focus stays
        std::vector<std::string> urls;
    };
    const Case cases[] = {
        {"focus kept", -1, {"fb://profile/42", "https://www.facebook.com/42"}},
        {"focus lost at once", 0, {"fb://profile/42"}},
        {"focus lost after half a second", 30, {"fb://profile/42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(data.path / "user" / "links.jsonl");
        engine::Application::SetFocus(true);
        Open();
        panel->OnTapFacebookButton();
        panel->OnTapFacebookButton(); // a second tap while waiting adds no second web page
        // With -1 the block is skipped. With 0 the focus goes before a frame has run, with 30 at
        // half a second, still inside the wait.
        if (c.framesBeforeLosingFocus >= 0) {
            Frames(c.framesBeforeLosingFocus);
            engine::Application::SetFocus(false);
        }
        EXPECT_EQ(Opened().size(), 2u) << "the app's address at each tap, no web page yet";
        // These 90 frames carry the wait past its end with the focus as the row left it. The next
        // 90, with the focus back, show that a web page once given up is not opened late.
        Frames(90);
        engine::Application::SetFocus(true);
        Frames(90);
        std::vector<std::string> expected{"fb://profile/42"};
        expected.insert(expected.end(), c.urls.begin(), c.urls.end());
        EXPECT_EQ(Opened(), expected);
        EXPECT_EQ(posted, std::vector<std::string>(2, "ParentalControl_Facebook"));
        panel->OnTapCloseButton();
        Frames(30);
    }
}

TEST(MakerLinks, AMissingOrBrokenFileOrAFieldThatIsNotTextLeavesTheAddressEmpty) {
    testsupport::TempDir dir;
    // support is the address without its language suffix. facebookWeb also decides whether the app
    // address is expected to be empty.
    struct Case {
        const char* what;
        const char* text; // null: no file
        std::string support;
        std::string facebookWeb;
    };
    // Once the text is a JSON object, fields are judged one by one: the number 5 empties the
    // support address while page id 9 beside it still gives its web address. A field left out, as
    // in the last row, reads as empty too.
    const Case cases[] = {
        {"no file", nullptr, "", ""},
        {"not JSON", "{\"supportPage\": ", "", ""},
        {"not an object", "[1, 2]", "", ""},
        {"a number", R"({"supportPage": 5, "facebookPageId": "9"})", "", "https://www.facebook.com/9"},
        {"complete", R"({"supportPage": "https://s.example"})", "https://s.example", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir.path / "links.json";
        std::filesystem::remove(path);
        if (c.text) dir.Write("links.json", c.text);
        const MakerLinks links = MakerLinks::Load(path.string());
        // The suffix goes on an address that exists; an empty one must stay empty and not turn
        // into a bare ?lang=es.
        EXPECT_EQ(links.ContactAddress(SupportedLanguage::Spanish), c.support.empty() ? "" : c.support + "?lang=es");
        EXPECT_EQ(links.FacebookWebAddress(), c.facebookWeb);
        EXPECT_EQ(links.FacebookAppAddress().empty(), c.facebookWeb.empty());
    }
}

} // namespace
} // namespace gametest
