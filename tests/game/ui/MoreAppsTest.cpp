/*
 * Tests the more-apps popup, its tiles, the full-screen popup and the title button with small
 * hand-built UI objects and made-up catalogues. Unit writes one entry, Load serves a list of them
 * and starts a fresh run, and StartRun replaces only the loader so that preferences carry over as
 * between two launches. The tests then show a popup or tap, let frames pass, and compare opened
 * links, posted events and stored counters. Store links go through the parental gate that SetUp
 * installs.
 */
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EnumTable.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/BundleArchive.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ui/FullScreenPopup.h"
#include "game/ui/MoreAppsAd.h"
#include "game/ui/MoreAppsButton.h"
#include "game/ui/MoreAppsPopup.h"
#include "game/ui/ParentalGate.h"
#include "kit/AnalyticsKit.h"
#include "kit/AppDefinition.h"
#include "kit/LanguageKit.h"
#include "services/crosspromo/AdBundleLoader.h"
#include "services/crosspromo/MoreAppsSettings.h"
#include "tests/game/PopupFixture.h"
#include "tests/support/TempDir.h"
#include "tools/catalogue_server/CatalogueServer.h"

using BramwickKit::AnalyticsData;
using engine::Application;
using engine::RuntimePlatform;

namespace gametest {
namespace {

// Serves both as this app's id and as the id of a catalogue entry, which is how the tests check
// that the app doesn't advertise itself.
constexpr const char* OwnId = "games.playhouse.app";

std::string Png() {
    engine::Image image;
    image.width = image.height = 4;
    // 4 x 4 pixels with four channels make 64 bytes, all set to 180, alpha included.
    image.rgba.assign(64, 180);
    testsupport::TempDir dir;
    std::string error;
    image.WritePng(dir / "p.png", error);
    // WritePng only writes to a path, so the bytes take a detour through a temporary folder and
    // come back as a string.
    return testsupport::ReadFile(dir.path / "p.png");
}

/// The gate, the loaded catalogue (served by the loopback server) and the
/// analytics events, around the more-apps UI.
class GameMoreApps : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        engine::HttpClient::SetLockstep(true);
        // Turns an event into one line, such as "TapOnMoreAppsAd SelectedAd=a", so tests can
        // compare plain strings.
        BramwickKit::AnalyticsKit::SetSink([this](const std::string& name, const AnalyticsData& eventData) {
            std::string line = name;
            for (const auto& [key, value] : eventData) line += " " + key + "=" + BramwickKit::ToText(value);
            posted.push_back(line);
        });
        manager->analyticsKit = engine::GameObject::Create("AnalyticsKit")->AddComponent<BramwickKit::AnalyticsKit>();
        app.appNameID = OwnId;
        // The manager gets the address of a fixture member, which lives as long as the test.
        manager->appDefinition = &app;
        gate = MakePopup<ParentalGate>("ParentalGate");
        ui->parentalGate = gate;
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(services::MoreAppsSettings::SetHostOverride(server.host()));
    }
    void TearDown() override {
        engine::HttpClient::SetLockstep(false);
        services::MoreAppsSettings::ResetForTests();
        // The sink holds a pointer to this fixture, so it has to go before the fixture does.
        BramwickKit::AnalyticsKit::SetSink(nullptr);
        PopupFixture::TearDown();
    }
    /// A catalogue of `units` (JSON objects without their icon), each with the same picture.
    void Load(const std::vector<std::string>& units) {
        std::string list;
        // Cuts the last character, the closing brace, and appends the picture fields with a new
        // brace: {"id": "a"} becomes {"id": "a", "icon": ...}. An entry must therefore end in its
        // brace with nothing after it. Entries after the first are preceded by a comma.
        for (const std::string& u : units) list += (list.empty() ? "" : ",") + u.substr(0, u.size() - 1) + R"(, "icon": "p.png", "fullScreenAds": [{"adName": "v1", "adSprite": "p.png"}]})";
        std::string error;
        // A new version each time, asked for afresh.
        server.SetBundle(engine::BundleArchive::Write({{"catalogue.json", R"({"moreAppsUnits": [)" + list + "]}"}, {"p.png", Png()}}, error), ++version);
        // Wipes all preferences, display counters included, so a test that needs a preference must
        // set it after calling Load.
        engine::PlayerPrefs::DeleteAll();
        StartRun();
    }
    /// A loader of its own, as each run of the game has; the preferences stay.
    void StartRun() {
        // The earlier loader is removed first so that two never work side by side. A test that
        // destroys the loader itself must also null the pointer, or it would be destroyed twice.
        if (loader) engine::Object::DestroyImmediate(loader->gameObject());
        loader = engine::GameObject::Create("AdBundleLoader")->AddComponent<services::AdBundleLoader>();
        manager->adBundleLoader = loader;
        // Set before the first frame runs, because the loader needs to know which app is its own.
        loader->appDefinition = &app;
        // Ten frames are the allowance for the download; a catalogue that isn't in by then fails
        // the run.
        Frames(10);
        ASSERT_TRUE(loader->isAdBundleLoaded());
    }
    // The prefixes T, E and B show which language's title was used. There is no French title. The
    // Android id can be replaced to try a bad one.
    static std::string Unit(const std::string& id, const std::string& android = "games.maker.x") {
        return R"({"id": ")" + id + R"(", "androidAppId": ")" + android + R"(", "iosAppId": "42", "titleEN": "T-)" + id +
               R"(", "titleES": "E-)" + id + R"(", "titleBR": "B-)" + id + R"(", "subtitleEN": "S-)" + id + "\"}";
    }
    MoreAppsPopup* MakeMoreApps(int tiles) {
        MoreAppsPopup* popup = MakePopup<MoreAppsPopup>("MoreAppsPopup");
        engine::GameObject* group = engine::RectTransform::CreateObject("AdsGroup", popup->transform());
        popup->adsGroup = Rect(group);
        for (int i = 0; i < tiles; ++i) {
            engine::GameObject* tile = engine::RectTransform::CreateObject("Tile", group->transform());
            auto* ad = tile->AddComponent<MoreAppsAd>();
            ad->icon = engine::RectTransform::CreateObject("Icon", tile->transform())->AddComponent<engine::ui::RawImage>();
            ad->title = engine::RectTransform::CreateObject("Title", tile->transform())->AddComponent<engine::ui::Text>();
            ad->title->text = "scene text";
            ad->newBadge = engine::RectTransform::CreateObject("New", tile->transform());
            // Tiles start hidden and with a marker text, so a visible tile or a changed title is
            // the popup's doing.
            tile->SetActive(false);
            // The list grows with each call, so tests that build several popups clear it first.
            tiles_.push_back(ad);
        }
        // Only the landscape slot is filled here; the portrait case in the tile test expects this
        // same popup.
        ui->moreAppsPopupLandscape = popup;
        return popup;
    }
    std::vector<std::string> Opened() const { return OpenedLinks(); }
    // Supplies the fixture's gate, as the base version needs one passed in.
    void PassGate() { PopupFixture::PassGate(gate); }
    std::string Shown() const {
        std::string out;
        // One character per tile: "-" hidden, "N" shown with the new badge, "+" shown without it.
        // Two shown tiles of which the first is new read as "N+".
        for (const MoreAppsAd* ad : tiles_)
            out += !ad->gameObject()->activeSelf() ? "-" : ad->newBadge->activeSelf() ? "N" : "+";
        return out;
    }

    playhouse_tools::CatalogueServer server;
    BramwickKit::AppDefinition app;
    services::AdBundleLoader* loader = nullptr;
    int version = 0;
    ParentalGate* gate = nullptr;
    std::vector<MoreAppsAd*> tiles_;
    std::vector<std::string> posted;
};

TEST_F(GameMoreApps, ThePopupShowsOneTilePerOtherAppAndSizesItsGroupByTheScreen) {
    struct Case {
        const char* name;
        std::vector<std::string> units;
        int width, height;
        const char* shown;
        float groupW, groupH;
    };
    // A tile keeps the place of its catalogue entry, so a skipped entry leaves a gap. The badge
    // belongs to the first entry alone and doesn't move on when that one is skipped: "-++----" has
    // no N. In landscape three entries need a height of 860 and five need 1680; skipped entries
    // count towards it, as the last case shows.
    const Case cases[] = {
        {"own entry first: no badge", {Unit(OwnId), Unit("a"), Unit("b")}, 1920, 1080, "-++----", 1900, 860},
        {"landscape, 5 tiles", {Unit("a"), Unit("b"), Unit("c"), Unit("d"), Unit("e")}, 1920, 1080, "N++++--", 1900, 1680},
        {"portrait, 5 tiles", {Unit("a"), Unit("b"), Unit("c"), Unit("d"), Unit("e")}, 1080, 1920, "N++++--", 1120, 2100},
        {"unsafe package hidden", {Unit("a", "x;y"), Unit("b"), Unit("c", "")}, 1920, 1080, "-+-----", 1900, 860},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiles_.clear();
        engine::Screen::width = c.width;
        engine::Screen::height = c.height;
        // Removes the previous case's catalogue, so the first Show below again meets an unloaded
        // one.
        if (loader) engine::Object::DestroyImmediate(loader->gameObject());
        loader = nullptr;
        MoreAppsPopup* popup = MakeMoreApps(7);
        popup->Show();
        EXPECT_FALSE(popup->gameObject()->activeSelf()) << "nothing before the catalogue";
        Load(c.units);
        // Goes through the controller this time, which has to find the popup for the current
        // screen shape.
        ui->ShowMoreApps();
        Frames(30);
        EXPECT_TRUE(Visible(popup));
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_FLOAT_EQ(popup->adsGroup->sizeDelta.x, c.groupW);
        EXPECT_FLOAT_EQ(popup->adsGroup->sizeDelta.y, c.groupH);
    }
}

TEST_F(GameMoreApps, TileTextsFollowTheLanguageAndFrenchKeepsTheScenesTexts) {
    using BramwickKit::SupportedLanguage;
    // The catalogue has no French title, so that case expects the text already in the scene.
    const std::pair<SupportedLanguage, const char*> cases[] = {{SupportedLanguage::English, "T-a"},
                                                                {SupportedLanguage::Spanish, "E-a"},
                                                                {SupportedLanguage::Portuguese, "B-a"},
                                                                {SupportedLanguage::French, "scene text"}};
    for (const auto& [language, title] : cases) {
        SCOPED_TRACE(engine::EnumName(language));
        tiles_.clear();
        auto* languageKit = engine::GameObject::Create("LanguageKit")->AddComponent<BramwickKit::LanguageKit>();
        BramwickKit::LanguageKit::Use(languageKit);
        // A list of one language with index 0 leaves the kit no other choice.
        languageKit->supportedLanguages = {language};
        languageKit->languageNum = 0;
        Frames(1);
        MoreAppsPopup* popup = MakeMoreApps(2);
        Load({Unit("a")});
        popup->Show();
        Frames(30);
        EXPECT_EQ(tiles_[0]->title->text, title);
        // The kit is dropped as the current one before it is destroyed, so nothing is left
        // pointing at a dead object.
        BramwickKit::LanguageKit::Use(nullptr);
        engine::Object::DestroyImmediate(languageKit->gameObject());
    }
}

TEST_F(GameMoreApps, AStoreLinkOpensOnlyBehindAPassedGate) {
    MoreAppsPopup* popup = MakeMoreApps(2);
    Load({Unit("a", "games.maker.a")});
    popup->Show();
    Frames(30);
    tiles_[0]->OnTap();
    Frames(30);
    // The event is posted at the tap, before the gate has been answered.
    EXPECT_EQ(posted, std::vector<std::string>{"TapOnMoreAppsAd SelectedAd=a"});
    EXPECT_EQ(gate->parentalGateReason(), "TapOnMoreAppsAd");
    gate->OnCloseButtonTap();
    Frames(60);
    EXPECT_TRUE(Opened().empty()) << "a closed gate opens nothing";
    // Closing the gate drops the link, so a new tap is needed. The single link at the end shows
    // that the first tap left nothing waiting.
    tiles_[0]->OnTap();
    Frames(30);
    PassGate();
    EXPECT_EQ(Opened(), std::vector<std::string>{"market://details?id=games.maker.a"});
}

TEST_F(GameMoreApps, TheFullScreenPopupsDownloadFollowsTheGateAndRetiresTheArtwork) {
    FullScreenPopup* full = MakePopup<FullScreenPopup>("FullScreenPopup");
    full->image = engine::RectTransform::CreateObject("Art", full->transform())->AddComponent<engine::ui::RawImage>();
    full->Show();
    EXPECT_FALSE(full->gameObject()->activeSelf()) << "nothing before the catalogue";
    Load({Unit(OwnId), Unit("a", "games.maker.a"), Unit("b", "games.maker.b")});
    full->Show();
    Frames(30);
    ASSERT_TRUE(Visible(full));
    // The first entry is this app's own and is passed over, so the offer starts at "a".
    EXPECT_EQ(full->fullScreenAd.appId, "a");
    EXPECT_NE(full->image->picture, nullptr);
    // The counter goes to 1 for the showing; following the link later replaces it with -1, which
    // takes the artwork out of the running.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(services::AdBundleLoader::FullScreenAdKey("a")), 1);
    full->OnTapDownloadButton();
    Frames(30);
    EXPECT_EQ(gate->parentalGateReason(), "SingleAppPopup");
    // Until the gate is passed the download button has only asked; the retired mark is checked
    // after the link has opened.
    EXPECT_TRUE(Opened().empty());
    PassGate();
    EXPECT_EQ(Opened(), std::vector<std::string>{"market://details?id=games.maker.a"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(services::AdBundleLoader::FullScreenAdKey("a")), -1);
    EXPECT_EQ(posted, (std::vector<std::string>{"Popup_DownloadButton AdVersion=a - Version: v1",
                                                 "ParentalGateSuccess GateReason=SingleAppPopup"}));
    EXPECT_EQ(loader->GetFullScreenAd().appId, "b") << "never again after its link was followed";
}

TEST_F(GameMoreApps, MenuReviewTurnsWithoutAReviewOfferEachOtherAppsArtworkSixTimesPerVersion) {
    Load({Unit(OwnId), Unit("a", "games.maker.a"), Unit("b", "games.maker.b")});
    engine::PlayerPrefs::SetInt("rate_game", 1); // the review was offered long ago
    // Four menu visits a run: turns 0, 1, 0, 1. What each review turn opened.
    auto run = [&] {
        // A new loader with the old preferences acts as the next launch, so the counters go on
        // from run to run.
        StartRun();
        FullScreenPopup* full = MakePopup<FullScreenPopup>("FullScreenPopup");
        // The start popup is chosen by the controller, which looks for the popup in this slot.
        ui->fullScreenPopupLandscape = full;
        std::string opened;
        for (int visit = 0; visit < 4; ++visit) {
            // Read before the call, because showing the start popup moves the turn on. The turn
            // alternates between 0 and 1, so four visits end where they began and the next run
            // starts at 0 again.
            const int turn = engine::PlayerPrefs::GetInt("LastPopupShowed", 0);
            ui->ShowStartPopup(turn);
            Frames(30);
            if (Visible(full)) {
                EXPECT_EQ(turn, 1) << "only the review's turn";
                opened += full->fullScreenAd.appId;
                full->OnTapCloseButton();
                Frames(30);
            } else if (turn == 1) {
                // A review turn with nothing to show leaves a dash; the other turn adds nothing. A
                // run therefore yields two characters.
                opened += "-";
            }
        }
        // Emptied before the popup is destroyed, so the controller doesn't keep a dead one.
        ui->fullScreenPopupLandscape = nullptr;
        engine::Object::DestroyImmediate(full->gameObject());
        return opened;
    };
    std::vector<std::string> runs;
    for (int i = 0; i < 14; ++i) runs.push_back(run());
    // The limit counts runs and not showings: "a" appears twice in each of six runs, twelve times
    // in total, before "b" takes over. After another six runs no artwork is left.
    const std::vector<std::string> expected = {"aa", "aa", "aa", "aa", "aa", "aa", "bb",
                                               "bb", "bb", "bb", "bb", "bb", "--", "--"};
    EXPECT_EQ(runs, expected) << "filled once a run, six runs an app, never this app";
    // The counters belong to an app version, so a new one makes "a" available again although the
    // preferences were kept.
    engine::Application::SetVersion("99.0");
    EXPECT_EQ(run(), "aa") << "offered again after an update";
}

TEST_F(GameMoreApps, TheButtonSlidesInOnTheTitleOnceTheCatalogueIsThereAndWiggles) {
    engine::GameObject* root = engine::RectTransform::CreateObject("MoreAppsButton");
    auto* canvas = root->AddComponent<engine::Canvas>();
    engine::GameObject* group = engine::RectTransform::CreateObject("Group", root->transform());
    engine::GameObject* icon = engine::RectTransform::CreateObject("Icon", group->transform());
    auto* button = root->AddComponent<MoreAppsButton>();
    button->moreAppsButtonCanvas = canvas;
    button->moreAppsButtonGroup = Rect(group);
    button->iconTransform = Rect(icon);
    button->iconImage = icon->AddComponent<engine::ui::RawImage>();
    Frames(1);
    // The title state alone must not bring the button out; it also needs a catalogue.
    manager->SetGameState(GameState::GameTitle);
    Frames(60);
    EXPECT_FALSE(canvas->enabled()) << "no catalogue yet";
    Load({Unit(OwnId), Unit("a")});
    EXPECT_TRUE(canvas->enabled());
    EXPECT_NE(button->iconImage->picture, nullptr);
    // Load has let ten frames pass, so the canvas is already on, but the button still waits at its
    // hidden height.
    EXPECT_FLOAT_EQ(Rect(group)->anchoredPosition.y, MoreAppsButton::HiddenY);
    // A wait of 1.5 s and a slide of 0.4 s come to 114 frames, with two more as margin.
    Frames(static_cast<int>((1.5f + 0.4f) * 60) + 2);
    EXPECT_NEAR(Rect(group)->anchoredPosition.y, 0.0f, 0.01f);
    // 180 - 110 + 6 gives 76 frames. With the 116 before, that is 192 frames or 3.2 s since Load
    // returned, in the middle of the wiggle.
    Frames(static_cast<int>(3.0f * 60) - 110 + 6); // the first wiggle, 3 s after the slide began
    EXPECT_NE(icon->transform()->localScale().x, 1.0f) << "wiggling";
    // Two seconds later the wiggle is over and must leave the scale at exactly 1, not merely near
    // it.
    Frames(120);
    EXPECT_FLOAT_EQ(icon->transform()->localScale().x, 1.0f);
    manager->SetGameState(GameState::Playing);
    // Leaving the title switches off the whole object, not just its canvas.
    EXPECT_FALSE(root->activeSelf());
}

} // namespace
} // namespace gametest
