#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

std::vector<json> Lines(const std::string& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

const json* Object(const json& dump, const std::string& path) {
    for (const json& scene : dump["scenes"])
        for (const json& o : scene["objects"])
            if (o["path"] == path) return &o;
    return nullptr;
}

const json* Fields(const json& dump, const std::string& path, const std::string& type) {
    const json* o = Object(dump, path);
    if (!o) return nullptr;
    for (const json& c : (*o)["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

std::vector<std::string> SceneNames(const json& dump) {
    std::vector<std::string> names;
    for (const json& s : dump["scenes"]) names.push_back(s["name"]);
    return names;
}

/// The shipped game from its first scene, in a region that needs the
/// consent form: the records and dumps tell the start-up's order.
TEST(GameStartUpRun, FromConsentToTheInGameLoadsInOrder) {
    testsupport::TempDir out;
    const std::string overlay = "DontDestroyOnLoad:/AdsOverlay";
    json steps = json::array({
        json{{"wait", 2.0}},
        json{{"dump", out / "loading.json"}},
        json{{"wait", 3.25}}, // the hand-over was at 5 s; the opening ad is up
        json{{"dump", out / "ad.json"}},
        json{{"tap", overlay + "/FullScreen/Close"}},
        json{{"wait", 0.5}},
        json{{"set", {{"ads.load", "Banner"}}}},
        json{{"set", {{"ads.load", "MREC"}}}},
        json{{"wait", 1.0}},
        json{{"dump", out / "end.json"}},
    });
    const std::string script = out.Write("s.json", json{{"steps", steps}}.dump());
    const std::string data = out / "data";
    const std::string command = std::string(PLAYHOUSE_BINARY_DIR) + "/playhouse --headless --set families=off --set consent.required=yes --set consent.form=ok" +
                                " --set dataDir=" + data + " --script " + script + " >" + (out / "run.log") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::ReadFile(out / "run.log");

    // ads.jsonl: consent, start-up, the opening interstitial, its show at the
    // hand-over, its close by the button, then the in-game loads.
    std::vector<std::string> seen;
    double shownAt = 0, closedAt = 0;
    for (const json& r : Lines(data + "/ads.jsonl")) {
        const std::string kind = r["kind"];
        const std::string id = r.value("adUnitId", "");
        if (kind == "paid" || kind == "destroy") continue;
        seen.push_back(kind + (id.empty() ? "" : " " + id));
        if (kind == "show" && id == "local/interstitial-open") shownAt = r["time"];
        if (kind == "close") closedAt = r["time"];
    }
    const std::vector<std::string> start(seen.begin(), seen.begin() + std::min<std::size_t>(seen.size(), 6));
    EXPECT_EQ(start, (std::vector<std::string>{"consent", "initialize", "request local/interstitial-open",
                                               "load local/interstitial-open", "show local/interstitial-open",
                                               "request local/interstitial-high"}))
        << json(seen).dump();
    EXPECT_DOUBLE_EQ(shownAt, 5.0);
    EXPECT_GT(closedAt, 5.25);
    EXPECT_LT(closedAt, 5.5); // the button, before the ad's own 2 s were up
    for (const char* expected : {"request local/app-open", "request local/banner", "request local/mrec"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected;

    // events.jsonl: the show at the hand-over, then the close's report.
    std::vector<std::string> events;
    for (const json& e : Lines(data + "/events.jsonl")) events.push_back(e["event"]);
    const auto show = std::find(events.begin(), events.end(), "ad_interstitialopen__show");
    ASSERT_NE(show, events.end()) << json(events).dump();
    EXPECT_NE(std::find(show, events.end(), "ad_inter_open_show"), events.end());

    const json loading = json::parse(testsupport::ReadFile(out / "loading.json"));
    EXPECT_EQ(SceneNames(loading), (std::vector<std::string>{"Loading", "DontDestroyOnLoad"}));
    const json* screen = Fields(loading, "Loading:/LoadingScreen", "LoadingScreen");
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["isOpenAdsReady"], true);
    EXPECT_EQ((*screen)["isLoadNextScene"], false);
    EXPECT_EQ(Object(loading, overlay + "/FullScreen")->at("active"), false);

    const json ad = json::parse(testsupport::ReadFile(out / "ad.json"));
    EXPECT_EQ(SceneNames(ad)[0], "PersistentScene");
    EXPECT_EQ(Object(ad, overlay + "/FullScreen")->at("active"), true);
    EXPECT_EQ((*Fields(ad, overlay, "AdsOverlay"))["shownFormat"], "Interstitial");

    const json end = json::parse(testsupport::ReadFile(out / "end.json"));
    EXPECT_EQ(end["gameState"], "GameTitle");
    EXPECT_EQ(Object(end, overlay + "/FullScreen")->at("active"), false);
    const json* ads = Fields(end, "DontDestroyOnLoad:/(singleton) AdManager", "AdManager");
    ASSERT_TRUE(ads);
    EXPECT_EQ((*ads)["isAdServiceInitialized"], true);
    EXPECT_EQ((*ads)["IsCallLoadManual"], true);
    // The banner across the bottom edge, the medium rectangle 10 dp from the top-left corner.
    const json* banner = Object(end, overlay + "/Banner");
    ASSERT_TRUE(banner);
    EXPECT_EQ((*banner)["active"], true);
    EXPECT_NEAR((*banner)["screen"][0].get<double>(), 960, 1);
    EXPECT_NEAR((*banner)["screen"][1].get<double>(), 45, 1);
    const json* rectangle = Object(end, overlay + "/MediumRectangle");
    ASSERT_TRUE(rectangle);
    EXPECT_EQ((*rectangle)["active"], true);
    EXPECT_NEAR((*rectangle)["screen"][0].get<double>(), 10 + 150, 1);
    EXPECT_NEAR((*rectangle)["screen"][1].get<double>(), 1080 - 10 - 125, 1);
}

/// Started offline where consent is needed: the consent refresh fails and the
/// SDK never starts. The network coming back at 3 s must not bring any ads:
/// the monitor notices it, but nothing reaches the SDK's load calls.
TEST(GameStartUpRun, OfflineWithoutConsentStaysWithoutAdsWhenTheNetworkReturns) {
    testsupport::TempDir out;
    json steps = json::array({
        json{{"wait", 3.0}},
        json{{"set", {{"reachability", "lan"}}}},
        json{{"wait", 17.0}},
    });
    ASSERT_TRUE(testsupport::RunSteps(out, PLAYHOUSE_BINARY_DIR, "--set reachability=none --set consent.required=yes",
                                      steps.dump()))
        << testsupport::ReadFile(out / "run.log");
    const std::string data = out / "data";

    const std::string log = testsupport::ReadFile(out / "run.log");
    EXPECT_NE(log.find("Failed to gather consent with error: "), std::string::npos);
    EXPECT_NE(log.find("[AdManager] Internet confirmed stable. Reloading ads..."), std::string::npos) << log;
    std::vector<std::string> kinds;
    for (const json& r : Lines(data + "/ads.jsonl")) kinds.push_back(r["kind"]);
    EXPECT_TRUE(kinds.empty()) << json(kinds).dump();

    const json end = json::parse(testsupport::ReadFile(out / "end.json"));
    EXPECT_EQ(end["gameState"], "GameTitle");
    const json* ads = Fields(end, "DontDestroyOnLoad:/(singleton) AdManager", "AdManager");
    ASSERT_TRUE(ads);
    EXPECT_EQ((*ads)["isAdServiceInitialized"], false);
    EXPECT_EQ((*ads)["IsCallLoadManual"], false);
}

/// Without an opening ad nothing records a show before play, so the
/// persistent scene's start must: its break panel closes once and the
/// cooldown counts from there. The home button 13 s into play asks for an
/// interstitial ("loadscene") that must not come yet.
TEST(GameStartUpRun, TheCooldownStartsWithThePersistentSceneWithoutAnOpeningAd) {
    testsupport::TempDir out;
    json steps = json::array({
        json{{"wait", 23.0}},
        json{{"dump", out / "play.json"}},
        json{{"tap", "PlayScene:/HUD/HomeButton"}},
        json{{"wait", 3.0}},
    });
    ASSERT_TRUE(testsupport::RunSteps(out, PLAYHOUSE_BINARY_DIR, "--set ads.script=fail --set scene=PlayScene",
                                      steps.dump()))
        << testsupport::ReadFile(out / "run.log");
    const std::string data = out / "data";

    const json play = json::parse(testsupport::ReadFile(out / "play.json"));
    ASSERT_EQ(play["gameState"], "Playing");
    const json* panel = Object(play, "DontDestroyOnLoad:/UIController/TimeBreak/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ((*panel)["active"], false);

    std::vector<std::string> shows;
    bool interstitialLoaded = false;
    for (const json& r : Lines(data + "/ads.jsonl")) {
        if (r["kind"] == "show") shows.push_back(r["format"]);
        if (r["kind"] == "load" && r["format"] == "Interstitial") interstitialLoaded = true;
    }
    EXPECT_TRUE(interstitialLoaded); // one was there to show
    EXPECT_TRUE(shows.empty()) << json(shows).dump();
    const std::string log = testsupport::ReadFile(out / "run.log");
    EXPECT_NE(log.find("[AdManager] Interstitial cooldown not passed."), std::string::npos) << log;
    const json end = json::parse(testsupport::ReadFile(out / "end.json"));
    const std::vector<std::string> scenes = SceneNames(end);
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Menu"), scenes.end()) << json(scenes).dump();
}

} // namespace

namespace {

/// First start where consent is needed: the form waits on its card until a
/// finger picks one of its two choices (by screen point); only then does the
/// SDK start. Either choice is a decision that lets child-directed ads come.
TEST(GameStartUpRun, TheConsentFormIsACardThatWaitsForATapOnOneOfItsChoices) {
    const std::string form = "DontDestroyOnLoad:/AdsOverlay/ConsentForm";
    const struct {
        int choice;
        const char* label;
        const char* recorded;
    } cases[] = {{0, "Consent", "consent"}, {1, "Do not consent", "noConsent"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempDir out;
        json steps = json::array({
            json{{"wait", 1.0}},
            json{{"dump", out / "asked.json"}},
            json{{"wait", 3.0}},
            json{{"dump", out / "waiting.json"}},
        });
        ASSERT_TRUE(testsupport::RunSteps(out, PLAYHOUSE_BINARY_DIR, "--set consent.required=yes", steps.dump()))
            << testsupport::ReadFile(out / "run.log");
        const json asked = json::parse(testsupport::ReadFile(out / "asked.json"));
        const json* card = Object(asked, form);
        ASSERT_TRUE(card && (*card)["active"].get<bool>()) << "no consent card on screen";
        EXPECT_FALSE((*Fields(asked, form + "/Card/Title", "Text"))["text"].get<std::string>().empty());
        EXPECT_FALSE((*Fields(asked, form + "/Card/Text", "Text"))["text"].get<std::string>().empty());
        const std::string button = form + "/Card/Choice" + std::to_string(c.choice);
        EXPECT_EQ((*Fields(asked, button + "/Label", "Text"))["text"], c.label);
        const json point = (*Object(asked, button))["screen"];
        ASSERT_TRUE(point.is_array()) << "the button has no screen point";

        const json waiting = json::parse(testsupport::ReadFile(out / "waiting.json"));
        EXPECT_TRUE((*Object(waiting, form))["active"].get<bool>()) << "the form answered by itself";
        EXPECT_TRUE(Lines(out / "data/ads.jsonl").empty()) << "the SDK started before consent";

        // Again, now tapping the choice where the card showed it.
        testsupport::TempDir again;
        steps = json::array({
            json{{"wait", 1.0}},
            json{{"tap", {point[0], point[1]}}},
            json{{"wait", 1.0}},
            json{{"dump", again / "answered.json"}},
        });
        ASSERT_TRUE(testsupport::RunSteps(again, PLAYHOUSE_BINARY_DIR, "--set consent.required=yes", steps.dump()))
            << testsupport::ReadFile(again / "run.log");
        const json answered = json::parse(testsupport::ReadFile(again / "answered.json"));
        EXPECT_FALSE((*Object(answered, form))["active"].get<bool>());
        const std::vector<json> records = Lines(again / "data/ads.jsonl");
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[0]["kind"], "consent");
        EXPECT_EQ(records[0]["choice"], c.recorded);
        EXPECT_EQ(records[1]["kind"], "initialize");
    }
}

} // namespace
