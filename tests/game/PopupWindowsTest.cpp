/*
 * Builds popup windows by hand, widget by widget, then calls their public methods, steps time and
 * reads back the widgets, the UI controller's current popup and the clips playing. A fixture's
 * SetUp runs the base SetUp first, because the window and its children are made on top of what
 * that prepares. The start popup tests draw no window for most of their work: they count the rate
 * panel's showings and follow two saved numbers, LastPopupShowed and rate_game, which carry the
 * state from one ShowStartPopup call to the next.
 */
#include "tests/game/PopupFixture.h"

#include "engine/ui/Text.h"
#include "game/ui/InfoWindow.h"
#include "game/ui/PanelRate.h"
#include "game/ui/LoadingWindow.h"

using engine::PlayerPrefs;

namespace gametest {
namespace {

// Information window -----------------------------------------------------------

class GameInfoWindow : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        window = MakePopup<InfoWindow>("InfoWindow");
        engine::Transform* root = window->transform();
        // Without a parent the label hangs from the window's root; the buttons pass their own
        // transform, so that their text moves and hides with them.
        const auto label = [root](const char* name, engine::Transform* parent = nullptr) {
            return engine::RectTransform::CreateObject(name, parent ? parent : root)->AddComponent<engine::ui::Text>();
        };
        window->titleLabel = label("Title");
        window->infoLabel = label("Info");
        // The tuples hold pointers to the window's fields because the loop body assigns through
        // them, filling the button and its label for both sides with the same code.
        for (auto [slot, text, name] : {std::tuple{&window->neutralButton, &window->neutralButtonLabel, "Neutral"},
                                        std::tuple{&window->positiveButton, &window->positiveButtonLabel, "Positive"}}) {
            engine::GameObject* button = engine::RectTransform::CreateObject(name, root);
            // The x of 999 is deliberately off-centre: an x of 0 after Show proves that the window
            // placed the button. The y of -300 is the value that Show has to leave alone.
            Rect(button)->SetAnchoredPosition({999, -300});
            *slot = Rect(button);
            *text = label("Label", button->transform());
        }
    }
    InfoWindow* window = nullptr;
};

TEST_F(GameInfoWindow, TitleAndTextAloneGiveOneCentredOkButton) {
    window->Show("Title", "Something happened");
    EXPECT_EQ(window->titleLabel->text, "Title");
    EXPECT_EQ(window->infoLabel->text, "Something happened");
    EXPECT_TRUE(window->neutralButton->gameObject()->activeSelf());
    EXPECT_FALSE(window->positiveButton->gameObject()->activeSelf());
    EXPECT_EQ(window->neutralButtonLabel->text, "OK");
    // Moved from the 999 given in SetUp to the centre.
    EXPECT_FLOAT_EQ(window->neutralButton->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(window->neutralButton->localPosition().y, -300.0f); // y kept
    EXPECT_EQ(ui->actualPopup(), window);
    EXPECT_EQ(Playing(openClip.get()), 1);
}

// Show takes the neutral text and action first, then the positive ones; an empty action is
// allowed. Giving the second text is what brings up the second button and moves the first one off
// the centre.
TEST_F(GameInfoWindow, TwoButtonTextsPutTheButtonsSideBySide) {
    window->Show("T", "I", "No", {}, "Yes", {});
    EXPECT_TRUE(window->positiveButton->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(window->neutralButton->localPosition().x, -InfoWindow::ButtonOffset);
    EXPECT_FLOAT_EQ(window->positiveButton->localPosition().x, InfoWindow::ButtonOffset);
    EXPECT_FLOAT_EQ(window->positiveButton->localPosition().y, -300.0f);
    EXPECT_EQ(window->neutralButtonLabel->text, "No");
    EXPECT_EQ(window->positiveButtonLabel->text, "Yes");
    // A lone left text names the one button.
    window->Close();
    // The same window is used again, with its positive button still on from the first Show. Show
    // therefore has to switch that button off as well as on.
    window->Show("T", "I", "Close");
    EXPECT_EQ(window->neutralButtonLabel->text, "Close");
    EXPECT_FALSE(window->positiveButton->gameObject()->activeSelf());
}

// Both buttons go through the same sequence: show, tap twice, then look at the counts, first at
// once and then after the closing time.
TEST_F(GameInfoWindow, ATapClosesFirstThenRunsItsActionOnce) {
    struct Case {
        const char* name;
        void (InfoWindow::*tap)();
        // How often each action must have run after the two taps: 1 for the tapped side and 0 for
        // the other.
        int neutral, positive;
    };
    for (const Case c : {Case{"neutral", &InfoWindow::OnNeutralButtonTap, 1, 0},
                         Case{"positive", &InfoWindow::OnPositiveButtonTap, 0, 1}}) {
        SCOPED_TRACE(c.name);
        int neutral = 0, positive = 0;
        // Written from inside the action, since the order can't be seen afterwards: a false
        // isTapAllowed at that moment means that closing had begun before the action ran.
        bool closingWhenRun = false;
        // The actions capture this round's locals by reference, so they must not outlive the
        // round. The next round's Show hands over new ones.
        window->Show("T", "I", "No", [&] { ++neutral; closingWhenRun = !window->isTapAllowed; }, "Yes",
                     [&] { ++positive; closingWhenRun = !window->isTapAllowed; });
        Seconds(0.5f);
        (window->*c.tap)();
        (window->*c.tap)(); // a second tap while it closes
        // Two taps, one run: the first tap starts the closing and the second finds taps no longer
        // allowed, so a count of 2 here would mean the guard is gone.
        EXPECT_EQ(neutral, c.neutral);
        EXPECT_EQ(positive, c.positive);
        EXPECT_TRUE(closingWhenRun);
        // The controller lets go of the popup at the tap itself; the object is checked for being
        // hidden only half a second later, once the closing has had time to run.
        EXPECT_EQ(ui->actualPopup(), nullptr);
        Seconds(0.5f);
        EXPECT_FALSE(window->gameObject()->activeSelf());
    }
}

// Show without actions leaves the button's action empty, so the tap has to close the window
// without calling it.
TEST_F(GameInfoWindow, AButtonWithoutAnActionJustCloses) {
    window->Show("T", "I");
    window->OnNeutralButtonTap();
    EXPECT_FALSE(window->isTapAllowed);
    EXPECT_EQ(ui->actualPopup(), nullptr);
}

// Loading window --------------------------------------------------------------

class GameLoadingWindow : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        window = MakePopup<LoadingWindow>("LoadingWindow");
        engine::Transform* root = window->transform();
        window->background = engine::RectTransform::CreateObject("Bg", root)->AddComponent<engine::ui::Image>();
        // Half transparent at the start, so that both the fade to 0 on Show and the later change
        // to the closed alpha are real movements.
        window->background->color.a = 0.5f;
        for (auto* slot : {&window->gear1, &window->gear2, &window->gear3})
            *slot = Rect(engine::RectTransform::CreateObject("Gear", root));
    }
    // The angle reads as a positive turn, so a gear at -30 degrees gives 330.
    static float Z(const engine::Ref<engine::RectTransform>& gear) { return gear->localEulerAngles().z; }
    LoadingWindow* window = nullptr;
};

TEST_F(GameLoadingWindow, WhileLoadingTheGearsTurnEachFrameTheMiddleOneBackwards) {
    EXPECT_FALSE(window->isLoading());
    window->Show();
    EXPECT_TRUE(window->isLoading());
    EXPECT_EQ(Playing(openClip.get()), 0); // no sound
    EXPECT_EQ(ui->actualPopup(), window);
    // Ten frames at 3 degrees each make 30; the middle gear turns by the same amount the other
    // way, 360 - 30 = 330.
    Frames(10);
    EXPECT_NEAR(Z(window->gear1), 30.0f, 0.1f);
    EXPECT_NEAR(Z(window->gear3), 30.0f, 0.1f);
    EXPECT_NEAR(Z(window->gear2), 330.0f, 0.1f);
    Seconds(0.2f);
    EXPECT_NEAR(window->background->color.a, 0.0f, 1e-3f);

    window->Close();
    EXPECT_FALSE(window->isLoading());
    EXPECT_EQ(Playing(closeClip.get()), 0);
    Seconds(0.5f);
    EXPECT_NEAR(window->background->color.a, LoadingWindow::ClosedBackgroundAlpha, 1e-3f);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    // The closed window is inactive, which alone would keep the gears still. Switching the object
    // on again shows that they rest because loading has ended.
    const float stopped = Z(window->gear1);
    window->gameObject()->SetActive(true);
    Frames(5);
    EXPECT_FLOAT_EQ(Z(window->gear1), stopped);
}

// The popup on top is closed in the way that takes those beneath it along. The loading window gets
// no Close call from the test, yet must still leave its loading state.
TEST_F(GameLoadingWindow, ClosedWithThePopupsAboveItItStopsLoading) {
    window->Show();
    auto* top = MakePopup("Top");
    top->Show();
    top->Close(true, 0.0f, true);
    EXPECT_FALSE(window->isLoading());
    EXPECT_EQ(ui->actualPopup(), nullptr);
}

// Start popup -----------------------------------------------------------------

/// Counts the rate panel's showings instead of drawing one.
class RatingUIController : public UIController {
public:
    int shown = 0;

protected:
    // Returning true reports the panel as shown, which lets ShowStartPopup mark the offer as made
    // in rate_game.
    bool ShowRatePanel() override {
        ++shown;
        return true;
    }
};

class GameStartPopup : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ui = engine::GameObject::Create("UI")->AddComponent<RatingUIController>();
    }
    // Hides the fixture's own ui member, so that the tests reach the counter without a cast.
    RatingUIController* ui = nullptr;
};

// Traced: visit 0 reads turn 0, shows nothing and saves 1; visit 1 reads 1, makes the offer and
// saves 0; visit 2 is like visit 0; visit 3 reads 1 but finds rate_game set; visit 4 saves 1
// again, the value checked at the end.
TEST_F(GameStartPopup, MenuVisitsAlternateBetweenNothingAndTheRateOfferWhichComesOnce) {
    std::vector<int> shownPerVisit;
    for (int visit = 0; visit < 5; ++visit) {
        const int before = ui->shown;
        ui->ShowStartPopup(PlayerPrefs::GetInt("LastPopupShowed", 0));
        shownPerVisit.push_back(ui->shown - before);
    }
    EXPECT_EQ(shownPerVisit, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(PlayerPrefs::GetInt("rate_game", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LastPopupShowed", -1), 1);
}

TEST_F(GameStartPopup, TurnOneShowsNothingWhenRatedOrOfflineAndOtherTurnsChangeNothing) {
    struct Case {
        const char* name;
        int num;
        // The rate_game value in place before the call; rateGame below is the one expected after
        // it.
        int rated;
        engine::NetworkReachability net;
        int shown, lastPopup, rateGame;
    };
    using engine::NetworkReachability;
    const Case cases[] = {
        {"online, not yet rated", 1, 0, NetworkReachability::ReachableViaCarrierDataNetwork, 1, 0, 1},
        {"already rated", 1, 1, NetworkReachability::ReachableViaLocalAreaNetwork, 0, 0, 1},
        {"offline", 1, 0, NetworkReachability::NotReachable, 0, 0, 0},
        {"turn 2", 2, 0, NetworkReachability::ReachableViaLocalAreaNetwork, 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->shown = 0;
        PlayerPrefs::SetInt("rate_game", c.rated);
        // 7 is no turn that the controller saves, so finding 7 afterwards means the call left the
        // number alone, while 0 means that turn 1 wrote it. Being offline still uses up the turn
        // but keeps rate_game at 0, so the offer can come later.
        PlayerPrefs::SetInt("LastPopupShowed", 7);
        engine::Application::SetInternetReachability(c.net);
        ui->ShowStartPopup(c.num);
        EXPECT_EQ(ui->shown, c.shown);
        EXPECT_EQ(PlayerPrefs::GetInt("LastPopupShowed", -1), c.lastPopup);
        EXPECT_EQ(PlayerPrefs::GetInt("rate_game", -1), c.rateGame);
    }
}

TEST_F(GameStartPopup, WithoutARatePanelTheOfferIsKeptForLaterWithOneItOpens) {
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<UIController>();
    engine::LogCapture log;
    plain->ShowStartPopup(1);
    EXPECT_EQ(PlayerPrefs::GetInt("rate_game", 0), 0);
    // The turn is spent although nothing opened; only the offer itself is kept.
    EXPECT_EQ(PlayerPrefs::GetInt("LastPopupShowed", -1), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[UIController] No rate panel in this scene: the offer waits"));

    engine::GameObject* panel = engine::RectTransform::CreateObject("PanelRate", plain->transform());
    plain->panelRate = panel->AddComponent<PanelRate>();
    // Inactive first, so that the active panel below can only come from the second call, made on
    // the same controller.
    panel->SetActive(false);
    plain->ShowStartPopup(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("rate_game", 0), 1);
}

} // namespace
} // namespace gametest
