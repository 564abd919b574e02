/*
 * Drives the rating window, its parental gate and the rating panel by direct calls and counted
 * frames. The fixture builds the window from bare objects, hands the gate to the ui object and
 * gathers analytics events as lines of text. A star tap has to wait out a delay before its rating
 * counts, and the answer then leads through the gate to a link. Results are read back from the
 * preferences, the recorded links, the review records and the captured log. The last case builds a
 * panel of its own and leaves the window alone.
 */
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelRate.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/RateThisApp.h"
#include "kit/AnalyticsKit.h"
#include "kit/AppDefinition.h"
#include "kit/LanguageKit.h"
#include "tests/game/PopupFixture.h"
#include "tests/support/TempDir.h"

using BramwickKit::AnalyticsData;

namespace gametest {
namespace {

/// The rate window with five stars and its answer button, a parental gate
/// over it, the maker's help address and the analytics events the case reads.
class GameRatePrompts : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        data.Write("config/maker_links.json", R"({"helpPage": "https://maker.example/"})");
        // Flattens an event to its name followed by " key=value" for each entry, so a case can
        // compare whole events as strings, as in "RateThisAppPopup_RateButton Rating=5".
        BramwickKit::AnalyticsKit::SetSink([this](const std::string& name, const AnalyticsData& eventData) {
            std::string line = name;
            for (const auto& [key, value] : eventData) line += " " + key + "=" + BramwickKit::ToText(value);
            posted.push_back(line);
        });
        manager->analyticsKit = engine::GameObject::Create("AnalyticsKit")->AddComponent<BramwickKit::AnalyticsKit>();
        app.appID = "7";
        // The manager gets the address of a fixture member, so app has to live as long as the
        // manager may read it.
        manager->appDefinition = &app;
        window = MakePopup<RateThisApp>("RateThisApp");
        window->titleLabel = Child("Title")->AddComponent<engine::ui::Text>();
        window->subtitleLabel = Child("Subtitle")->AddComponent<engine::ui::Text>();
        window->starsGroup = Child("Stars")->transform();
        // Image and button of a star are added in the same pass, which keeps both lists at the
        // same index for the same star.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* star = engine::RectTransform::CreateObject("Star", window->starsGroup.get());
            window->starsImages.emplace_back(star->AddComponent<engine::ui::Image>());
            window->starsButtons.emplace_back(star->AddComponent<engine::ui::Button>());
        }
        engine::GameObject* group = Child("ButtonGroup");
        // The canvas group and the answer button sit on one object; the cases read the group's
        // interactable flag to see whether an answer can be given.
        window->buttonGroup = group->AddComponent<engine::CanvasGroup>();
        window->button = group->AddComponent<engine::ui::Button>();
        gate = MakePopup<ParentalGate>("ParentalGate");
        ui->parentalGate = gate;
    }
    // Parents the new object to the window, so window must be set before the first call.
    engine::GameObject* Child(const char* name) { return engine::RectTransform::CreateObject(name, window->transform()); }
    void Open() {
        window->Show();
        // Frames count at 60 to the second here, so 30 frames give the window half a second to
        // open.
        Frames(30);
    }
    std::vector<std::string> Opened() const { return OpenedLinks(); }
    // This name hides the one in PopupFixture, so the base call has to be qualified.
    void PassGate() { PopupFixture::PassGate(gate); }

    BramwickKit::AppDefinition app;
    std::vector<std::string> posted;
    RateThisApp* window = nullptr;
    ParentalGate* gate = nullptr;
};

TEST_F(GameRatePrompts, ChangingTheStarsWithinASecondRestartsTheWaitAndTheLastChoiceCounts) {
    Open();
    window->OnStarButtonTap(3);
    // 40 frames are 0.67 s, still inside the one-second wait of the first tap.
    Frames(40);
    window->OnStarButtonTap(5);
    Frames(40); // 1.3 s after the first tap, 0.67 s after the second
    EXPECT_TRUE(window->starsButtons[0]->interactable) << "the wait restarted";
    // Together with the 40 frames before, this makes 240 frames or 4 s since the second tap, well
    // past the wait.
    Frames(200);
    EXPECT_FALSE(window->starsButtons[0]->interactable);
    EXPECT_EQ(window->rating, 5);
    // The whole list is compared, so an extra event for the dropped 3-star choice would fail here.
    EXPECT_EQ(posted, std::vector<std::string>{"RateThisAppPopup_RateButton Rating=5"});
    EXPECT_EQ(engine::PlayerPrefs::GetString(RateThisApp::LastRateVersionKey), engine::Application::version());
}

TEST_F(GameRatePrompts, TheWindowAsksOncePerVersion) {
    // Stores the running version as already rated, the same value a finished rating leaves under
    // this key.
    engine::PlayerPrefs::SetString(RateThisApp::LastRateVersionKey, engine::Application::version());
    window->Show();
    Frames(30);
    EXPECT_FALSE(window->gameObject()->activeSelf()) << "rated in this version";
    // Only the running version changes; the stored one stays as it was, and the difference lets
    // the window open.
    engine::Application::SetVersion("99.0.0");
    window->Show();
    Frames(30);
    EXPECT_TRUE(Visible(window)) << "an update asks again";
}

TEST_F(GameRatePrompts, TheAnswerLinkOpensOnlyAfterAPassedGate) {
    struct Case {
        const char* what;
        int stars;
        engine::RuntimePlatform platform;
        int languageNum;
        const char* reason;
        std::vector<std::string> urls;
        bool again; // a second tap after success opens again
    };
    auto* language = engine::GameObject::Create("LanguageKit")->AddComponent<BramwickKit::LanguageKit>();
    BramwickKit::LanguageKit::Use(language);
    // Five stars lead to the store link, which depends on the platform and carries appID 7. Two
    // and four stars both lead to the feedback page, whose last part depends on languageNum: 0
    // expects help, 2 expects ajuda.
    const Case cases[] = {
        {"store on Android", 5, engine::RuntimePlatform::Android, 0, "RateApp_5_Stars", {"market://details?id=7"}, false},
        {"store elsewhere", 5, engine::RuntimePlatform::Desktop, 0, "RateApp_5_Stars",
         {"itms-apps://itunes.apple.com/app/id7"}, false},
        {"feedback in English", 2, engine::RuntimePlatform::Desktop, 0, "RateApp_SendFeedback",
         {"https://maker.example/help/"}, true},
        {"feedback in Portuguese", 4, engine::RuntimePlatform::Desktop, 2, "RateApp_SendFeedback",
         {"https://maker.example/ajuda/"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without fresh preferences the version stored by the previous case's rating could keep
        // the window shut, and links left in the file would break the check that nothing opens
        // before the gate.
        engine::PlayerPrefs::ResetForTests();
        std::filesystem::remove(data.path / "user" / "links.jsonl");
        engine::Application::SetPlatform(c.platform);
        language->languageNum = c.languageNum;
        Open();
        window->OnStarButtonTap(c.stars);
        // Four seconds take the rating past its wait, after which the button group must be
        // interactable.
        Frames(4 * 60);
        EXPECT_TRUE(window->buttonGroup->interactable);
        window->OnAnswerButtonTap();
        Frames(30);
        EXPECT_EQ(gate->parentalGateReason(), c.reason);
        EXPECT_TRUE(Opened().empty()) << "nothing before the gate is passed";
        gate->OnCloseButtonTap(); // closed: no link
        Frames(30);
        EXPECT_TRUE(Opened().empty());
        // The second round repeats the same choice, so the only difference from the first is that
        // the gate is passed and not closed.
        window->Show();
        Frames(30);
        window->OnStarButtonTap(c.stars);
        Frames(4 * 60);
        window->OnAnswerButtonTap();
        Frames(30);
        PassGate();
        EXPECT_EQ(Opened(), c.urls);
        EXPECT_FALSE(window->gameObject()->activeSelf()) << "a passed gate closes the window under it";
        // Called directly on the closed window, which no tap on screen could reach: after a store
        // link the gate must stay shut, after a feedback link it must come up again.
        window->OnAnswerButtonTap();
        Frames(30);
        EXPECT_EQ(gate->gameObject()->activeSelf(), c.again);
        // A gate left open would carry over into the next case.
        if (c.again) gate->OnCloseButtonTap();
        Frames(30);
    }
}

TEST_F(GameRatePrompts, ThePanelAsksTheReviewServiceOnlyForFiveStarsAndReportsEveryRating) {
    engine::GameObject* go = engine::RectTransform::CreateObject("PanelRate", popupCanvas->transform());
    auto* panel = go->AddComponent<PanelRate>();
    panel->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    struct Case {
        int rate;
        bool online;
        std::vector<std::string> review; // the requests recorded
        engine::LogLevel level;
        const char* log;
    };
    // Four stars must record no request even when online. Five stars offline must stop after the
    // failed first request, so the launch record is missing from that row.
    const Case cases[] = {
        {4, true, {}, engine::LogLevel::Info, nullptr},
        {5, true, {"RequestReviewFlow NoError", "LaunchReviewFlow NoError"}, engine::LogLevel::Info,
         "LaunchReviewFlow: True True NoError"},
        {5, false, {"RequestReviewFlow NetworkError"}, engine::LogLevel::Error, "Handle error when loading review prompt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        std::filesystem::remove(data.path / "user" / "reviews.jsonl");
        engine::Application::SetInternetReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                              : engine::NetworkReachability::NotReachable);
        // A new capture for each case keeps a message logged by one case from satisfying the next.
        engine::LogCapture cap;
        // RateGame leaves the panel inactive, so every case has to show it again.
        panel->Show();
        Frames(30);
        panel->RateGame(c.rate);
        Frames(30);
        EXPECT_FALSE(go->activeSelf());
        std::vector<std::string> review;
        std::istringstream lines(testsupport::ReadFile(data.path / "user" / "reviews.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            const auto record = nlohmann::json::parse(line);
            // Each record becomes one string such as "RequestReviewFlow NoError", kept in file
            // order, so the comparison below also checks that the request comes before the launch.
            review.push_back(record["request"].get<std::string>() + " " + record["error"].get<std::string>());
        }
        EXPECT_EQ(review, c.review);
        // A null log marks the row that expects no message; there the absence of the info line is
        // checked instead.
        if (c.log) EXPECT_TRUE(cap.Contains(c.level, c.log));
        else EXPECT_FALSE(cap.Contains(engine::LogLevel::Info, ">>>>>>>>rate:"));
    }
}

} // namespace
} // namespace gametest
