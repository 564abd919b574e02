/*
 * Tests how UIController keeps its popups: one actual popup, a stand-by list of those it covered,
 * and a blur count that follows them. Show and Close change this bookkeeping at once, while fading
 * and switching objects off take frames, so the tests check the lists first and the visible state
 * after a short wait. The last tests turn to the blur itself: its count, cameras registered late,
 * and the game states that reset it. Popups, cameras and sound counts come from PopupFixture.
 */
#include "tests/game/PopupFixture.h"

#include "game/ui/InfoWindow.h"
#include "game/ui/LoadingWindow.h"

using engine::LogCapture;
using engine::LogLevel;

namespace gametest {
namespace {

using GamePopupStack = PopupFixture;

TEST_F(GamePopupStack, ShowOpensWithSoundAndAnimationAndCloseSwitchesItOff) {
    auto* a = MakePopup("A");
    a->Show();
    EXPECT_EQ(ui->actualPopup(), a);
    EXPECT_TRUE(a->isTapAllowed);
    EXPECT_EQ(Playing(openClip.get()), 1);
    // No frame has run since Show(), so this is the animation's starting point: transparent and at
    // the small scale.
    EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 0.0f);
    EXPECT_NEAR(a->transform()->localScale().x, PopupUIManagerWindowBase::SmallScale, 1e-4f);
    Seconds(0.3f);
    EXPECT_TRUE(Visible(a));
    EXPECT_NEAR(a->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_TRUE(BackgroundOn());
    EXPECT_NEAR(ui->background->color.a, UIController::BackgroundAlpha, 1e-3f);

    a->Close();
    // The controller forgets the popup as soon as Close() is called, and taps are refused from
    // then on; only the object lives on until the fade ends.
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_FALSE(a->isTapAllowed);
    EXPECT_EQ(Playing(closeClip.get()), 1);
    Seconds(0.05f);
    EXPECT_TRUE(a->gameObject()->activeSelf()); // still fading
    Seconds(0.3f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(BackgroundOn());
}

TEST_F(GamePopupStack, OpeningBParksAAndClosingBBringsABackWithoutASound) {
    auto* blur = MakeBlur("Camera");
    auto* a = MakePopup("A");
    auto* b = MakePopup("B");
    a->Show();
    Seconds(0.5f);
    b->Show();
    EXPECT_EQ(ui->actualPopup(), b);
    ASSERT_EQ(ui->popupsInStandBy().size(), 1u);
    EXPECT_EQ(ui->popupsInStandBy()[0], a);
    // Parking A does not take back its share of the blur: one for A and one for B.
    EXPECT_EQ(ui->showingBlurCount(), 2);
    Seconds(0.5f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(a->isTapAllowed); // parked, never closed
    EXPECT_TRUE(Visible(b));
    EXPECT_TRUE(BackgroundOn());
    EXPECT_TRUE(blur->enabled());

    // The clips last one second (44100 samples at 44100 Hz), so B's opening sound is still playing
    // after half a second and would spoil the counts below.
    StopSounds();
    b->Close();
    EXPECT_EQ(ui->actualPopup(), a);
    EXPECT_TRUE(ui->popupsInStandBy().empty());
    EXPECT_EQ(Playing(openClip.get()), 0); // A comes back silently
    EXPECT_EQ(Playing(closeClip.get()), 1);
    // Closing B takes the count from 2 to 1, and since A still holds that one, the blur stays on.
    EXPECT_EQ(ui->showingBlurCount(), 1);
    Seconds(0.5f);
    EXPECT_TRUE(Visible(a));
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(BackgroundOn());
    EXPECT_TRUE(blur->enabled());

    a->Close();
    Seconds(0.5f);
    EXPECT_FALSE(BackgroundOn());
    EXPECT_EQ(ui->showingBlurCount(), 0);
    EXPECT_FALSE(blur->enabled());
}

TEST_F(GamePopupStack, CloseOthersClosesTheParkedOnesInParkingOrder) {
    // This flag makes a closing ask for an interstitial, which the journal records; the debug
    // switch on the next line brings the controller's event lines into the log.
    services::GameConfig::ShowAdsCloseWindows = true;
    ui->debugUIController = true;
    auto* a = MakePopup("A");
    auto* b = MakePopup("B");
    auto* c = MakePopup("C");
    // Shown without a frame in between, so A is parked by B and B by C, which leaves A, B as the
    // stand-by order.
    for (auto* p : {a, b, c}) p->Show();
    Seconds(0.5f);
    ASSERT_EQ(ui->popupsInStandBy().size(), 2u);
    StopSounds();
    journal.clear();
    LogCapture log;
    // The last argument asks to close the others too. All the checks before the next wait hold
    // within this one call.
    c->Close(true, 0.0f, true);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_TRUE(ui->popupsInStandBy().empty());
    EXPECT_EQ(Playing(closeClip.get()), 3); // each with its own sound
    // The parked ones close first, A then B, inside C's close; then C's own request.
    EXPECT_EQ(journal, (std::vector<std::string>{"ShowAd Interstitial closewindow", "ShowAd Interstitial closewindow",
                                                 "ShowAd Interstitial closewindow"}));
    // The three journal entries are identical and cannot show an order, so the order is read from
    // the event lines: C's own comes first, then A's and B's.
    std::vector<std::string> closed;
    for (const auto& r : log.Records())
        if (r.message.find("UIController Event - Popup Closed ") != std::string::npos) closed.push_back(r.message);
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_NE(closed[0].find(" C"), std::string::npos);
    EXPECT_NE(closed[1].find(" A"), std::string::npos);
    EXPECT_NE(closed[2].find(" B"), std::string::npos);
    EXPECT_EQ(ui->showingBlurCount(), 0);
    Seconds(0.5f);
    for (auto* p : {a, b, c}) EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(BackgroundOn());
}

TEST_F(GamePopupStack, WithoutTheRemoteFlagAClosingAsksForNoAd) {
    services::GameConfig::ShowAdsCloseWindows = false;
    auto* a = MakePopup("A");
    a->Show();
    journal.clear();
    LogCapture log;
    // The false silences the closing sound only; the tap is still logged.
    a->Close(false);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Playing(closeClip.get()), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, ">>>>>>>>Close button tapped"));
}

// A second Show() must neither park the popup behind itself nor count its blur twice, or one
// Close() would leave the blur on.
TEST_F(GamePopupStack, ShowingTheActualPopupAgainParksNothing) {
    auto* a = MakePopup("A");
    a->Show();
    a->Show();
    EXPECT_TRUE(ui->popupsInStandBy().empty());
    EXPECT_EQ(ui->showingBlurCount(), 1);
    Seconds(0.5f);
    EXPECT_TRUE(Visible(a));
}

TEST_F(GamePopupStack, AParkedPopupShownOrClosedDirectlyLeavesTheStandByList) {
    auto* a = MakePopup("A");
    auto* b = MakePopup("B");
    a->Show();
    b->Show();
    a->Show(); // back on top: B parked, A no longer
    ASSERT_EQ(ui->popupsInStandBy().size(), 1u);
    EXPECT_EQ(ui->popupsInStandBy()[0], b);
    // B is not the actual popup here, so closing it must only take it off the list and leave A on
    // top.
    b->Close(); // closed while parked
    EXPECT_TRUE(ui->popupsInStandBy().empty());
    a->Close();
    Seconds(0.5f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(GamePopupStack, ReopenedWhileItsCloseIsFadingItStaysOpen) {
    auto* a = MakePopup("A");
    a->Show();
    Seconds(0.5f);
    a->Close();
    // Only 0.05 s into the fade, so the switch-off is still pending. Show() has to cancel it, or
    // the popup would vanish during the next wait, after being opened again.
    Seconds(0.05f);
    a->Show();
    Seconds(0.5f);
    EXPECT_TRUE(Visible(a));
    EXPECT_EQ(ui->actualPopup(), a);
}

// The count runs 0, 0 for the two early hides, then 1, 2, 1 with the blur on throughout, and 0
// with it off. Had the early hides gone to -2, the first ShowBlur would not have reached 1.
// HideBlur(true) then takes 2 straight to 0.
TEST_F(GamePopupStack, TheBlurCountNeverStaysBelowZero) {
    auto* blur = MakeBlur("Camera");
    ui->HideBlur();
    ui->HideBlur();
    EXPECT_EQ(ui->showingBlurCount(), 0);
    ui->ShowBlur();
    EXPECT_EQ(ui->showingBlurCount(), 1);
    EXPECT_TRUE(blur->enabled());
    ui->ShowBlur();
    ui->HideBlur();
    EXPECT_TRUE(blur->enabled());
    ui->HideBlur();
    EXPECT_FALSE(blur->enabled());
    ui->ShowBlur();
    ui->ShowBlur();
    ui->HideBlur(true);
    EXPECT_EQ(ui->showingBlurCount(), 0);
    EXPECT_FALSE(blur->enabled());
}

TEST_F(GamePopupStack, ABlurRegisteredWhileAPopupIsOpenIsOnAtOnceAndRemovedItGoesOff) {
    auto* a = MakePopup("A");
    a->Show();
    // MakeBlur disables the camera's blur before registering it, so an enabled one here was
    // switched on by the registration, because A holds the count at 1.
    auto* late = MakeBlur("LateCamera");
    EXPECT_TRUE(late->enabled());
    ui->RemoveCameraBlur(late);
    EXPECT_FALSE(late->enabled());
    a->Close();
    auto* idle = MakeBlur("IdleCamera");
    EXPECT_FALSE(idle->enabled());
}

TEST_F(GamePopupStack, PlayingOrIntroRemovesTheBlurWhateverTheCount) {
    auto* blur = MakeBlur("Camera");
    for (GameState s : {GameState::Playing, GameState::Intro}) {
        SCOPED_TRACE(engine::EnumName(s));
        // Three shows make sure the state change clears the count and does not merely lower it by
        // one. Each round starts from zero, as the one before left it.
        for (int i = 0; i < 3; ++i) ui->ShowBlur();
        manager->SetGameState(GameState::Paused); // changes nothing
        EXPECT_EQ(ui->showingBlurCount(), 3);
        manager->SetGameState(s);
        EXPECT_EQ(ui->showingBlurCount(), 0);
        EXPECT_FALSE(blur->enabled());
    }
    // The title state shows the blur by itself, which takes the count from 0 to 1 with no popup
    // open.
    manager->SetGameState(GameState::GameTitle);
    EXPECT_EQ(ui->showingBlurCount(), 1);
    EXPECT_TRUE(blur->enabled());
}

TEST_F(GamePopupStack, StartSwitchesTheWindowsOffAndTheBlursRegisteredSoFarOn) {
    // Builds a second controller whose references are all set before its first frame. The windows
    // are left active and the blur off, the opposite of what is expected, so the frame below has
    // to change all three.
    world.BeginBatch();
    engine::GameObject* other = engine::GameObject::Create("OtherUI");
    auto* second = other->AddComponent<UIController>();
    engine::GameObject* info = engine::RectTransform::CreateObject("Info", other->transform());
    second->infoTextWindow = info->AddComponent<InfoWindow>();
    engine::GameObject* loading = engine::RectTransform::CreateObject("Loading", other->transform());
    second->loadingWindow = loading->AddComponent<LoadingWindow>();
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    auto* blur = cam->AddComponent<engine::CameraBlur>();
    blur->SetEnabled(false);
    second->AddCameraBlur(blur);
    world.EndBatch();
    Frames(1);
    EXPECT_FALSE(info->activeSelf());
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(blur->enabled());
}

} // namespace
} // namespace gametest
