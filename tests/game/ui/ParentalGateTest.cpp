/*
 * Checks the gate that asks for a number of taps on one of three coloured locks before it runs an
 * action. Show draws colour and count at random and takes the reason and the action. Right taps
 * count down to success, which closes the gate and the popup parked under it and then runs the
 * action; a wrong or refused tap closes the gate and brings the parked popup back. Taps go
 * straight to the gate's handler, except where fingers matter: there, pointer events pass through
 * the lock objects.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScreenPoint.h"
#include "engine/time/Random.h"
#include "engine/ui/Text.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/ParentalGateLock.h"
#include "kit/AnalyticsKit.h"
#include "kit/LanguageKit.h"
#include "tests/game/PopupFixture.h"

using BramwickKit::AnalyticsData;
using BramwickKit::SupportedLanguage;

namespace gametest {
namespace {

using Posted = std::pair<std::string, std::string>; // event, its GateReason

/// The gate with its three locks on the popup canvas, the gate's clips, an
/// analytics kit whose events the case reads, and a popup to park under it.
class GameParentalGate : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        ui->parentalGateRightButtonClip = rightClip.get();
        ui->parentalGateWrongButtonClip = wrongClip.get();
        ui->parentalGateSuccessClip = successClip.get();
        BramwickKit::AnalyticsKit::SetSink([this](const std::string& name, const AnalyticsData& eventData) {
            std::string reason;
            for (const auto& [key, value] : eventData)
                if (key == "GateReason") reason = BramwickKit::ToText(value);
            posted.emplace_back(name, reason);
        });
        manager->analyticsKit = engine::GameObject::Create("AnalyticsKit")->AddComponent<BramwickKit::AnalyticsKit>();
        gate = MakePopup<ParentalGate>("ParentalGate");
        Rect(gate->gameObject())->sizeDelta = {1400, 800};
        gate->instructionsLabel =
            engine::RectTransform::CreateObject("Instructions", gate->transform())->AddComponent<engine::ui::Text>();
        // The centres are 400 apart and the locks 250 wide, which leaves 150 between them: a tap
        // on a lock's middle can hit just one.
        float x = -400;
        for (auto [name, fill] : {std::pair{"Pink", &gate->pinkButtonProgress},
                                  std::pair{"Yellow", &gate->yellowButtonProgress},
                                  std::pair{"Green", &gate->greenButtonProgress}}) {
            engine::GameObject* lockObject = engine::RectTransform::CreateObject(name, gate->transform());
            Rect(lockObject)->SetAnchoredPosition({x, 0});
            Rect(lockObject)->sizeDelta = {250, 250};
            lockObject->AddComponent<engine::ui::Image>();
            auto* lock = lockObject->AddComponent<ParentalGateLock>();
            lock->gate = gate;
            lock->lockColor = name;
            locks.push_back(lockObject);
            *fill = engine::RectTransform::CreateObject("Progress", lockObject->transform())
                        ->AddComponent<engine::ui::Image>();
            x += 400;
        }
        under = MakePopup("RateWindow");
    }
    void TearDown() override {
        // The sink holds this fixture's address and writes to posted, so it must go before the
        // fixture does. Events from the base teardown are then not recorded.
        BramwickKit::AnalyticsKit::SetSink({});
        PopupFixture::TearDown();
    }

    /// Opens the gate until it draws this challenge (the draw is random).
    void ShowWith(const std::string& color, int taps, const char* reason = "ParentalControl") {
        // Show is called again for each seed, on a gate that may already be open, until the draw
        // fits. Fixed seeds make the search repeatable, and the assertions below catch a challenge
        // that 499 seeds do not give.
        for (std::uint64_t seed = 1; seed < 500; ++seed) {
            engine::Random::InitState(seed);
            gate->Show(reason, [this] { ++actions; });
            if (gate->selectedColor() == color && gate->originalRemainingTaps() == taps) break;
        }
        ASSERT_EQ(gate->selectedColor(), color);
        ASSERT_EQ(gate->originalRemainingTaps(), taps);
        Frames(30);
        StopSounds();
    }
    std::string Wrong() const { return gate->selectedColor() == "Pink" ? "Green" : "Pink"; }
    engine::GameObject* LockNamed(const std::string& color) const {
        for (engine::GameObject* l : locks)
            if (l->name() == color) return l;
        return nullptr;
    }
    float Fill(const std::string& color) const {
        return color == "Pink" ? gate->pinkButtonProgress->fillAmount
               : color == "Yellow" ? gate->yellowButtonProgress->fillAmount
                                   : gate->greenButtonProgress->fillAmount;
    }
    static engine::Vector2 PointOf(engine::GameObject* go) { return *engine::ScreenPointOf(go); }
    // Runs a frame after the push, so one change is handled before the next is pushed.
    static void Finger(engine::PointerPhase phase, int finger, engine::Vector2 at) {
        engine::Input::PushPointer(phase, finger, at);
        Frames(1);
    }
    /// A tap through the event system: down one frame, up the next.
    static void Tap(engine::GameObject* go, int finger = 0) {
        Finger(engine::PointerPhase::Down, finger, PointOf(go));
        Finger(engine::PointerPhase::Up, finger, PointOf(go));
    }
    // Expects the popup below to have been shown before the gate, and posted to have been empty.
    // The first two checks hold at once, while the gate is closing; the second that follows gives
    // the parked popup time to return and a wrongly pending action time to show up.
    void ExpectClosedByTheUser(const char* reason = "ParentalControl") {
        EXPECT_FALSE(gate->isTapAllowed);
        EXPECT_EQ(posted, (std::vector<Posted>{{"ParentalGateClosedByUser", reason}}));
        Seconds(1.0f);
        EXPECT_EQ(actions, 0);
        EXPECT_FALSE(gate->gameObject()->activeSelf());
        EXPECT_EQ(ui->actualPopup(), under); // the window it had parked comes back
        EXPECT_TRUE(Visible(under));
    }

    // 44100 samples at 44100 Hz are one second, so a clip can still be playing when the next step
    // counts; hence the StopSounds calls between counts.
    std::unique_ptr<engine::AudioClip> rightClip = engine::AudioClip::Create("Right", 44100, 1, 44100);
    std::unique_ptr<engine::AudioClip> wrongClip = engine::AudioClip::Create("Wrong", 44100, 1, 44100);
    std::unique_ptr<engine::AudioClip> successClip = engine::AudioClip::Create("Success", 44100, 1, 44100);
    ParentalGate* gate = nullptr;
    PopupUIManagerWindowBase* under = nullptr;
    std::vector<engine::GameObject*> locks;
    std::vector<Posted> posted;
    int actions = 0;
};

TEST_F(GameParentalGate, TheRightLockCountsDownFillsAndSucceedsOnceThenClosesEverythingAndActs) {
    for (const auto& [color, taps] : {std::pair{std::string("Yellow"), 4}, std::pair{std::string("Green"), 3}}) {
        SCOPED_TRACE(color + " x" + std::to_string(taps));
        posted.clear();
        actions = 0;
        under->Show();
        Frames(30);
        ShowWith(color, taps);
        EXPECT_EQ(ui->popupsInStandBy().size(), 1u);
        // Stops one tap short of success. With 4 taps the fill goes 0.25, 0.5, 0.75 and the count
        // 3, 2, 1. The fill is animated, so it is read after FillSeconds plus a margin.
        for (int tap = 1; tap < taps; ++tap) {
            gate->OnLockTap(color);
            EXPECT_EQ(Playing(rightClip.get()), 1);
            StopSounds();
            Seconds(ParentalGate::FillSeconds + 0.05f);
            EXPECT_NEAR(Fill(color), static_cast<float>(tap) / static_cast<float>(taps), 1e-4f);
            EXPECT_EQ(gate->remainingTaps(), taps - tap);
        }
        EXPECT_TRUE(posted.empty());
        gate->OnLockTap(color);
        EXPECT_EQ(Playing(successClip.get()), 1); // both start on the last tap
        EXPECT_EQ(Playing(rightClip.get()), 1);
        EXPECT_TRUE(gate->parentalGateSuccees());
        EXPECT_EQ(posted, (std::vector<Posted>{{"ParentalGateSuccess", "ParentalControl"}}));
        gate->OnLockTap(color); // taps after success are ignored
        gate->OnCloseButtonTap();
        EXPECT_EQ(posted.size(), 1u);
        // Measured from the last tap: at 0.35 s the gate is open, at 0.4 it closes, at 0.45 both
        // popups are gone and the action is still due, at 0.55 it has run. Unlike a close by the
        // user, success does not bring the parked popup back.
        Seconds(0.35f);
        EXPECT_EQ(ui->actualPopup(), gate); // still open for 0.4 s
        Seconds(0.1f);
        EXPECT_EQ(ui->actualPopup(), nullptr);
        EXPECT_EQ(actions, 0); // 0.1 s after the close
        EXPECT_EQ(Playing(closeClip.get()), 1); // the window under it closes with its sound, the gate without
        Seconds(0.1f);
        EXPECT_EQ(actions, 1);
        // ShowWith may have handed over several actions, one per seed tried; a further second
        // shows that just one of them ran.
        Seconds(1.0f);
        EXPECT_EQ(actions, 1);
        EXPECT_FALSE(under->gameObject()->activeSelf());
        EXPECT_TRUE(ui->popupsInStandBy().empty());
        StopSounds();
    }
}

TEST_F(GameParentalGate, TheFirstWrongLockClosesTheGateAsItsCloseButtonWouldAndTheActionNeverRuns) {
    for (const char* wrong : {"wrong lock", "unknown name"}) {
        SCOPED_TRACE(wrong);
        posted.clear();
        under->Show();
        Frames(30);
        ShowWith("Yellow", 3);
        // Two right taps leave one to go and set the fill moving, so the count of 3 and the empty
        // fill below prove a reset.
        gate->OnLockTap("Yellow");
        gate->OnLockTap("Yellow");
        Seconds(0.35f);
        gate->OnLockTap(std::string(wrong) == "wrong lock" ? "Pink" : "Purple");
        EXPECT_EQ(Playing(wrongClip.get()), 1);
        EXPECT_EQ(Playing(closeClip.get()), 2); // the close button's sound and the window's own
        EXPECT_EQ(gate->remainingTaps(), 3);
        Seconds(ParentalGate::FillSeconds + 0.05f);
        EXPECT_FLOAT_EQ(Fill("Yellow"), 0.0f);
        gate->OnLockTap("Yellow"); // closing: ignored
        EXPECT_EQ(gate->remainingTaps(), 3);
        ExpectClosedByTheUser();
        // The parked popup is open again by now and has to go before the next round shows it.
        under->Close(false);
        Frames(30);
    }
}

TEST_F(GameParentalGate, ClosingItAnyWayButSuccessIsToldOnceAndNeverActs) {
    struct Case {
        const char* name;
        void (*close)(ParentalGate&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. The back
    // key row calls Close on the gate itself, which must report the event just as the button's
    // handler does.
    for (const Case c : {Case{"close button", [](ParentalGate& g) { g.OnCloseButtonTap(); }},
                         Case{"back key", [](ParentalGate& g) { g.Close(true, 0.0f, false); }}}) {
        SCOPED_TRACE(c.name);
        posted.clear();
        under->Show();
        Frames(30);
        // A reason other than the default, so an event with a fixed reason would fail.
        ShowWith("Pink", 4, "RateApp_5_Stars");
        gate->OnLockTap("Pink");
        c.close(*gate);
        // The gate is already closing, so this must add no second event; the check below allows a
        // single entry.
        gate->OnCloseButtonTap();
        ExpectClosedByTheUser("RateApp_5_Stars");
        under->Close(false);
        Frames(30);
    }
}

TEST_F(GameParentalGate, TheInstructionIsInTheLanguageRowAndFollowsALiveChange) {
    auto* language = engine::GameObject::Create("LanguageKit")->AddComponent<BramwickKit::LanguageKit>();
    BramwickKit::LanguageKit::Use(language);
    struct Case {
        SupportedLanguage language;
        const char* pink3;
        const char* yellow4;
    };
    // French has no text of its own here and gets the English one.
    const Case cases[] = {
        {SupportedLanguage::English, "Tap the <color=#9f6cfa>pink lock 3 times</color> to continue",
         "Tap the <color=#9f6cfa>yellow lock 4 times</color> to continue"},
        {SupportedLanguage::Spanish, "Pulsa el candado <color=#9f6cfa>rosa 3 veces</color> para continuar",
         "Pulsa el candado <color=#9f6cfa>amarillo 4 veces</color> para continuar"},
        {SupportedLanguage::Portuguese, "Toque o cadeado <color=#9f6cfa>rosa 3 vezes</color> para continuar",
         "Toque o cadeado <color=#9f6cfa>amarelo 4 vezes</color> para continuar"},
        {SupportedLanguage::French, "Tap the <color=#9f6cfa>pink lock 3 times</color> to continue",
         "Tap the <color=#9f6cfa>yellow lock 4 times</color> to continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.language));
        // A list of one language makes languageNum 0 stand for this row's language, whatever its
        // place in the default list.
        language->supportedLanguages = {c.language};
        language->languageNum = 0;
        ShowWith("Pink", 3);
        EXPECT_EQ(gate->instructionsLabel->text, c.pink3);
        gate->OnLockTap("Pink"); // the text does not count down
        EXPECT_EQ(gate->instructionsLabel->text, c.pink3);
        ShowWith("Yellow", 4);
        EXPECT_EQ(gate->instructionsLabel->text, c.yellow4);
    }
    // With the default list and number 0 the gate opens in English; one toggle moves to Spanish,
    // which is cases[1]. Show is not called after the toggle, so the new text comes from the
    // language change alone, which must not draw a new challenge.
    language->supportedLanguages = BramwickKit::LanguageKit::DefaultLanguages();
    language->languageNum = 0;
    ShowWith("Yellow", 4);
    language->ToggleLanguage();
    EXPECT_EQ(gate->instructionsLabel->text, cases[1].yellow4);
    EXPECT_EQ(gate->selectedColor(), "Yellow"); // the same challenge
    EXPECT_EQ(gate->remainingTaps(), 4);
}

TEST_F(GameParentalGate, LockTapsCountOnlyByOneFingerAloneAtAHandsPaceAnyOtherTapClosesTheGate) {
    struct Case {
        const char* name;
        int remaining; // after the play; the gate stays open only while it counts
        bool open;
        void (*play)(engine::GameObject* lock);
    };
    const Case cases[] = {
        {"one finger", 2, true, [](engine::GameObject* lock) { Tap(lock); }},
        {"one finger, again at a hand's pace", 1, true,
         [](engine::GameObject* lock) {
             Tap(lock);
             Seconds(0.12f);
             Tap(lock);
         }},
        {"one finger mashing", 2, false,
         [](engine::GameObject* lock) {
             // The first tap counts, 3 to 2; the second comes too soon and closes the gate. The
             // count stays at 2, unlike after a wrong lock, which puts it back to 3.
             Tap(lock);
             Tap(lock); // two frames after the first
         }},
        {"another finger held elsewhere", 3, false,
         [](engine::GameObject* lock) {
             Finger(engine::PointerPhase::Down, 1, {100, 100});
             Tap(lock);
             Finger(engine::PointerPhase::Up, 1, {100, 100});
         }},
        {"another finger came and went while it was down", 3, false,
         [](engine::GameObject* lock) {
             // When finger 0 lifts it is alone again, so a look at the fingers at that moment
             // would miss the other one; it has to be noticed while the tap is under way.
             Finger(engine::PointerPhase::Down, 0, PointOf(lock));
             Finger(engine::PointerPhase::Down, 1, {100, 100});
             Finger(engine::PointerPhase::Up, 1, {100, 100});
             Finger(engine::PointerPhase::Up, 0, PointOf(lock));
         }},
        {"two fingers on the right lock", 3, false,
         [](engine::GameObject* lock) {
             // Finger 0 lifts while finger 1 is still down, which is refused and closes the gate.
             // Finger 1 then lifts on a closing gate and must add neither a count nor a second
             // event.
             Finger(engine::PointerPhase::Down, 0, PointOf(lock));
             Finger(engine::PointerPhase::Down, 1, PointOf(lock));
             Finger(engine::PointerPhase::Up, 0, PointOf(lock));
             Finger(engine::PointerPhase::Up, 1, PointOf(lock));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        under->Show();
        Frames(30);
        ShowWith("Green", 3);
        // The tap goes to the lock object because fingers and pace matter on this path; OnLockTap
        // called twice in a row counts both taps.
        c.play(LockNamed("Green"));
        EXPECT_EQ(gate->remainingTaps(), c.remaining);
        if (c.open) {
            EXPECT_TRUE(gate->isTapAllowed);
            EXPECT_TRUE(posted.empty());
            gate->OnCloseButtonTap();
            Frames(30);
            posted.clear();
        } else {
            EXPECT_EQ(Playing(wrongClip.get()), 1);
            ExpectClosedByTheUser();
        }
        under->Close(false);
        Frames(30);
    }
}

TEST_F(GameParentalGate, TheSettingsAskForTheGateAndOnlyShowSettingAsksForItsAdAtOnce) {
    ui->parentalGate = gate;
    // The request leads to the gate, not to the panel, whose name is just the reason passed along.
    // The empty journal shows that this path asks for no ad.
    ui->ShowParentalControl();
    EXPECT_EQ(ui->actualPopup(), gate);
    EXPECT_EQ(gate->parentalGateReason(), "ParentalControl");
    EXPECT_TRUE(journal.empty());
    // Closes the gate and clears the journal, so the entry below can come from ShowSetting alone.
    gate->OnCloseButtonTap();
    Seconds(0.5f);
    journal.clear();
    // No frame passes between the call and the checks, so the ad is asked for within the call,
    // while the gate still waits for its answer.
    ui->ShowSetting();
    EXPECT_EQ(ui->actualPopup(), gate);
    EXPECT_EQ(journal, std::vector<std::string>{"ShowAd Interstitial setting"}); // not waiting for the gate
}

} // namespace
} // namespace gametest
