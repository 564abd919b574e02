/*
 * Drives SceneController and RoomController through room changes and checks the camera, the game
 * state, the shown views, the analytics, the light and the rooms' sounds. Nearly every test builds
 * the play scene, calls ChangeRoom and steps the clock to just before or just after an expected
 * moment. The times rest on one timeline: a move takes 1 s, a pan starts 2 s after the arrival and
 * takes another second. Extra frames in the waits carry the clock past an end point.
 */
#include <cmath>
#include <variant>

#include "engine/tween/Tweens.h"
#include "tests/game/rooms/RoomsFixture.h"

namespace gametest {
namespace {

constexpr float Eps = 1e-3f;

// The post's data is an ordered list: the room number comes first, as a string, and the time
// second, as a double. Another order or type makes at or get throw, which fails the test.
double TimeSpent(const Post& p) { return std::get<double>(p.data.at(1).second); }
std::string RoomNumber(const Post& p) { return std::get<std::string>(p.data.at(0).second); }

// ---------------------------------------------------------------------------
// Room changes: camera, state, views.

using SceneControllerRooms = RoomsFixture;

TEST_F(SceneControllerRooms, FromTheFrontYardTheKitchenArrivesRightThenPansLeft) {
    MakePlayScene();
    scene->ChangeRoom(1);
    EXPECT_EQ(scene->GetActualRoomNumber(), 1);
    EXPECT_EQ(State(), GameState::Paused);
    EXPECT_EQ(ShownViews(), (std::vector<int>{0, 1})) << "both rooms show during the move";
    // Half of the 1 s move: the camera must be under way but not there yet.
    Seconds(0.5f);
    EXPECT_EQ(State(), GameState::Paused);
    EXPECT_GT(CameraX(), 0.0f);
    EXPECT_LT(CameraX(), 19.0f);
    Seconds(0.5f + Frame);
    EXPECT_NEAR(CameraX(), 19.0f, Eps);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(ShownViews(), (std::vector<int>{1}));
    // With the frame already spent this is still short of the 2 s delay, so the camera must not
    // have stirred.
    Seconds(1.9f);
    EXPECT_NEAR(CameraX(), 19.0f, Eps) << "the pan waits 2 s";
    // The first 0.1 s completes the delay, the next second is the pan itself, and the frame passes
    // its end.
    Seconds(0.1f + 1.0f + Frame);
    EXPECT_NEAR(CameraX(), 9.5f, Eps);
}

TEST_F(SceneControllerRooms, EachRoomHasItsCameraPlace) {
    struct Case {
        int room;
        float arrival, after;
    };
    MakePlayScene();
    // Rooms 1 and 3 pan 9.5 to the left after the arrival, from 19 to 9.5 and from 47.5 to 38. In
    // the others both values are equal, which checks that no pan happens.
    for (const Case c : {Case{0, 0, 0}, Case{1, 19, 9.5f}, Case{2, 28.5f, 28.5f}, Case{3, 47.5f, 38},
                         Case{4, 57, 57}, Case{5, 66.5f, 66.5f}}) {
        SCOPED_TRACE(c.room);
        // Each case starts in room 0, so the step equals the room number.
        ChangeAndArrive(c.room);
        EXPECT_EQ(scene->GetActualRoomNumber(), c.room);
        EXPECT_EQ(scene->GetActualRoom(), Room(c.room));
        EXPECT_NEAR(CameraX(), c.arrival, Eps);
        EXPECT_EQ(State(), GameState::Playing);
        EXPECT_EQ(ShownViews(), (std::vector<int>{c.room}));
        // Waited for in every room, also in those without a pan, so that an unexpected one would
        // show.
        Seconds(SceneController::PanDelaySeconds + SceneController::MoveSeconds + 2 * Frame);
        EXPECT_NEAR(CameraX(), c.after, Eps);
        // Goes back to room 0 for the next case. The check after it stops the test at once,
        // because the later steps would lead to the wrong rooms.
        ChangeAndArrive(-c.room);
        ASSERT_NEAR(CameraX(), 0.0f, Eps);
    }
}

TEST_F(SceneControllerRooms, TargetsWithoutARoomAreIgnoredButTheVisitIsReported) {
    struct Case {
        const char* name;
        int delta;
    };
    // Room 2 is left without a controller for the last case.
    MakePlayScene(2);
    // Rooms 6 and 7 have controllers but no camera place.
    for (std::size_t slot : {6u, 7u}) {
        engine::GameObject* spare = engine::GameObject::Create("Spare" + std::to_string(slot));
        engine::GameObject* view = engine::GameObject::Create("View", spare->transform());
        view->SetActive(false);
        auto* room = spare->AddComponent<RoomController>();
        room->RoomView = view->transform();
        scene->RoomList[slot] = room;
    }
    // Set by hand, so that a refused change which paused the game would be noticed.
    manager->SetGameState(GameState::Playing);
    std::size_t reported = 0;
    for (const Case c : {Case{"below room 0", -1}, Case{"room 6, no camera place", 6},
                         Case{"room 7, no camera place", 7}, Case{"past the slots", 8},
                         Case{"a slot without a controller", 2}}) {
        SCOPED_TRACE(c.name);
        Seconds(1.0f);
        scene->ChangeRoom(c.delta);
        EXPECT_EQ(State(), GameState::Playing);
        // Long enough for a whole move, delay and pan (1 + 2 + 1 s), had one been started by
        // mistake.
        Seconds(4.0f);
        EXPECT_EQ(State(), GameState::Playing) << "never left paused";
        EXPECT_EQ(scene->GetActualRoomNumber(), 0);
        EXPECT_NEAR(CameraX(), 0.0f, Eps);
        EXPECT_EQ(ShownViews(), (std::vector<int>{0}));
        // ShownViews stops at room 5, so slot 6 is checked on its own.
        EXPECT_FALSE(scene->RoomList[6]->RoomView->gameObject()->activeSelf());
        const auto reports = PostsNamed("TimeSpentInRoom");
        // Exactly one more post in each round: a refused change reports the visit once and not
        // twice.
        ASSERT_EQ(reports.size(), ++reported);
        EXPECT_EQ(RoomNumber(reports.back()), "0");
    }
}

TEST_F(SceneControllerRooms, EachChangeReportsTheVisitThatEnds) {
    MakePlayScene();
    Seconds(1.0f);
    // Restarts the count, so the second that has already passed is left out: the first report says
    // 2.5 and not 3.5.
    scene->StartCountingTime();
    Seconds(2.5f);
    scene->ChangeRoom(-1); // ignored, but reported
    // Follows the refused change without a frame in between, so its visit to room 0 has lasted
    // about 0 s.
    ChangeAndArrive(2);
    Seconds(1.0f);
    ChangeAndArrive(1);
    const auto reports = PostsNamed("TimeSpentInRoom");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].data.at(0).first, "RoomNumber");
    EXPECT_EQ(reports[0].data.at(1).first, "TimeSpent");
    EXPECT_EQ(RoomNumber(reports[0]), "0");
    EXPECT_NEAR(TimeSpent(reports[0]), 2.5, 0.02);
    EXPECT_EQ(RoomNumber(reports[1]), "0");
    EXPECT_NEAR(TimeSpent(reports[1]), 0.0, 0.02) << "timed from the last report";
    EXPECT_EQ(RoomNumber(reports[2]), "2");
    // The visit counts from the call to ChangeRoom and not from the arrival: 1 s of moving and 1 s
    // of waiting. The tolerance takes in the extra frame.
    EXPECT_NEAR(TimeSpent(reports[2]), 2.0, 0.05);
}

TEST_F(SceneControllerRooms, BeforeCountingStartsTheFirstReportTimesFromTheStart) {
    // Time passes before the scene exists, so a count that began with the scene would come out 1.5
    // s too short.
    Seconds(1.5f);
    MakePlayScene();
    const float now = engine::Time::time();
    scene->ChangeRoom(1);
    const auto reports = PostsNamed("TimeSpentInRoom");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(TimeSpent(reports[0]), now, 1e-4);
}

// The introduction changes by numRoom from room 0; with numRoom 0 the room
// is entered again and must stay in view.
TEST_F(SceneControllerRooms, ReEnteringTheCurrentRoomKeepsItShownAndCompletes) {
    MakePlayScene();
    scene->ChangeRoom(0);
    EXPECT_EQ(State(), GameState::Paused);
    Seconds(SceneController::MoveSeconds + Frame);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_NEAR(CameraX(), 0.0f, Eps);
    // The room left and the room entered are the same here, so hiding the old one at the end must
    // not hide the new one.
    EXPECT_EQ(ShownViews(), (std::vector<int>{0}));
}

// Arriving from the menu, the curtain opens as the camera sets off, so the
// child sees the slide into the room (it once waited for the arrival: a
// second more of curtain).
TEST_F(SceneControllerRooms, AChangeOpensALoadingCurtainAsTheCameraSetsOff) {
    MakePlayScene();
    curtain->LoadingScene(true); // a load that left the curtain closed for the play scene
    // Lets the curtain finish closing, so that the animation seen below can only be the opening.
    Seconds(1.1f);
    ASSERT_TRUE(RootActive());
    scene->ChangeRoom(1);
    // Checked with no frame in between: the call itself must start the opening, not the arrival.
    EXPECT_TRUE(curtain->isAnimating()) << "opening";
    EXPECT_FALSE(ui->isLoadingScence);
    Seconds(BramwickCurtain::MoveSeconds + Frame);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_FALSE(RootActive());
    EXPECT_FALSE(curtain->isAnimating());
}

TEST_F(SceneControllerRooms, TheEndOfAChangeOpensACurtainLeftClosed) {
    MakePlayScene();
    // Switched on directly instead of through LoadingScene, so this curtain is opened by the end
    // of the change and not by its start.
    curtain->curtainRootGroup->gameObject()->SetActive(true); // closed, as the game starts
    ChangeAndArrive(1);
    EXPECT_TRUE(RootActive()) << "opening";
    EXPECT_TRUE(engine::Tweens::IsTweening(curtain->cloud_1.get()));
    Seconds(BramwickCurtain::MoveSeconds + Frame);
    EXPECT_FALSE(RootActive());
}

TEST_F(SceneControllerRooms, AChangeDuringTheMoveTakesOver) {
    MakePlayScene();
    scene->ChangeRoom(1);
    Seconds(0.5f);
    scene->ChangeRoom(1);
    // 1.1 s after the first change and 0.6 s after the second: the first move would have ended by
    // now, the second has not.
    Seconds(0.6f);
    EXPECT_EQ(State(), GameState::Paused) << "the first move's end is dropped";
    Seconds(0.4f + Frame);
    EXPECT_EQ(State(), GameState::Playing);
    // The second step counts from room 1, although the camera had not reached it: 1 + 1 is room 2,
    // at 28.5.
    EXPECT_NEAR(CameraX(), 28.5f, Eps);
    EXPECT_EQ(ShownViews(), (std::vector<int>{2}));
}

TEST_F(SceneControllerRooms, AnOldPanNeverCutsIntoALaterVisit) {
    MakePlayScene();
    ChangeAndArrive(1); // the pan to 9.5 is due 2 s from now
    Seconds(0.5f);
    ChangeAndArrive(-1);
    // About 1.5 s of the old pan's 2 s have passed, so it would fall due half a second into this
    // move.
    scene->ChangeRoom(1); // back in the kitchen as the old pan falls due
    Seconds(0.5f);
    // Kept for the check below that the camera is on its way at the moment the old pan would
    // start.
    const float mid = CameraX();
    Seconds(0.5f + Frame);
    EXPECT_GT(mid, 0.0f);
    EXPECT_NEAR(CameraX(), 19.0f, Eps) << "arrived at the right half, not pulled to the left";
    // The new visit has a delay of its own, counted from this arrival.
    Seconds(1.9f);
    EXPECT_NEAR(CameraX(), 19.0f, Eps);
    Seconds(1.1f + 2 * Frame);
    EXPECT_NEAR(CameraX(), 9.5f, Eps);
}

TEST_F(SceneControllerRooms, GoingToTheMenuHidesTheCurrentRoom) {
    MakePlayScene();
    ChangeAndArrive(2);
    // The views are read straight after the call, so the room must be hidden at once and not after
    // a move.
    scene->GoToMenu();
    EXPECT_TRUE(ShownViews().empty());
}

TEST_F(SceneControllerRooms, WithoutACameraTheChangeStillEnds) {
    MakePlayScene();
    // The field is cleared and the object destroyed as well, so there is no camera left in the
    // scene to fall back on.
    scene->MainCamera = nullptr;
    engine::Object::Destroy(camera->gameObject());
    Frames(1);
    // Must exist before the change, because the warning is logged during the call.
    engine::LogCapture log;
    scene->ChangeRoom(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[SceneController] No camera to move"));
    // The end of the change must not hang on a camera move, or the game would stay paused here.
    Seconds(SceneController::MoveSeconds + Frame);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(ShownViews(), (std::vector<int>{2}));
}

// ---------------------------------------------------------------------------
// Light.

using SceneControllerLight = RoomsFixture;

TEST_F(SceneControllerLight, TheLightIsSetForTheCurrentRoomAndComesBackWithIt) {
    MakePlayScene();
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 0.8f) << "the first room's own light at the start";
    ChangeAndArrive(4);
    // Changes the ambient light at once and also writes the value into the current room, which is
    // how it can come back on a later visit.
    scene->SetActualRoomLight(0.5f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 0.5f);
    // The ambient colour is a grey made from the intensity: 0.5 gives 0.5 in each colour channel,
    // with alpha left at 1.
    const engine::Color ambient = engine::RenderSettings::ambientLight;
    EXPECT_FLOAT_EQ(ambient.r, 0.5f);
    EXPECT_FLOAT_EQ(ambient.g, 0.5f);
    EXPECT_FLOAT_EQ(ambient.b, 0.5f);
    EXPECT_FLOAT_EQ(ambient.a, 1.0f);
    EXPECT_FLOAT_EQ(Room(4)->RoomLightIntensity, 0.5f);
    EXPECT_FLOAT_EQ(Room(5)->RoomLightIntensity, 0.8f);

    // Room 5 still has the 0.8 that MakePlayScene gave it.
    ChangeAndArrive(1);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 0.8f) << "the back yard is not darkened by the bedroom";
    ChangeAndArrive(-1);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 0.5f);
}

// ---------------------------------------------------------------------------
// A room's own sounds and list.

using RoomControllerSounds = RoomsFixture;

TEST_F(RoomControllerSounds, TheRoomsSoundsFadeWithItsVisits) {
    MakePlayScene();
    engine::AudioSource* tap = kit->PlayClip(Clip("Water", 30), BramwickKit::SoundKitChannel::SFX_CHANNEL);
    tap->loop = true;
    Room(2)->AddAudioSource(tap);
    scene->ChangeRoom(2);
    ASSERT_TRUE(ViewShown(2));
    // Well inside the time a fade would take, so a fade-in on entering would show as a lower
    // volume.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(tap->volume, 1.0f) << "already at full volume";
    Seconds(1.0f);
    scene->ChangeRoom(-1);
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(tap->volume, 1.0f) << "heard until the move has ended";
    // The first 0.1 s brings the move to its end, where the fade begins; the rest leads to about
    // its middle, hence the wide limits below.
    Seconds(0.1f + 0.25f);
    EXPECT_GT(tap->volume, 0.1f);
    EXPECT_LT(tap->volume, 0.9f);
    Seconds(0.25f + Frame);
    EXPECT_FLOAT_EQ(tap->volume, 0.0f);
    ChangeAndArrive(1);
    EXPECT_FLOAT_EQ(tap->volume, 1.0f);
    // The fade only turns the volume down and does not stop the source, so the water can be heard
    // again on return.
    EXPECT_TRUE(tap->isPlaying());
}

TEST_F(RoomControllerSounds, AQuickReturnIsNotUndoneByTheOlderFade) {
    MakePlayScene();
    engine::AudioSource* tap = kit->PlayClip(Clip("Water", 30), BramwickKit::SoundKitChannel::SFX_CHANNEL);
    Room(0)->AddAudioSource(tap);
    // Called directly without a room change, so that the fade starts at once.
    Room(0)->OnRoomExited();
    // The fade-out is still running when the room is entered again.
    Seconds(0.2f);
    Room(0)->OnRoomEntered();
    // Waits beyond the moment when the older fade would have reached 0.
    Seconds(RoomController::FadeSeconds + Frame);
    EXPECT_FLOAT_EQ(tap->volume, 1.0f);
    EXPECT_TRUE(ViewShown(0));
}

TEST_F(RoomControllerSounds, RemovingTakesOnlyListedSources) {
    MakePlayScene();
    RoomController* room = Room(3);
    engine::AudioSource* a = kit->CreateEmptyChannel();
    engine::AudioSource* b = kit->CreateEmptyChannel();
    room->AddAudioSource(a);
    // Source b was never added, so this must leave the list as it is and not remove a in its
    // place.
    room->RemoveAudioSource(b);
    ASSERT_EQ(room->RoomAudioSources.size(), 1u);
    room->AddAudioSource(b);
    room->RemoveAudioSource(a);
    ASSERT_EQ(room->RoomAudioSources.size(), 1u);
    EXPECT_EQ(room->RoomAudioSources[0].get(), b);
    // The exit shows who still belongs to the room: the fade reaches b, which is listed, and must
    // pass over a.
    room->OnRoomExited();
    Seconds(RoomController::FadeSeconds + Frame);
    EXPECT_FLOAT_EQ(a->volume, 1.0f) << "no longer the room's";
    EXPECT_FLOAT_EQ(b->volume, 0.0f);
}

} // namespace
} // namespace gametest
