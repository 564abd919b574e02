/*
 * Runs the play scene in simulated time and checks which audio sources play, how loud they are and
 * where in their clips they stand. The playlist tests read the kit's music channels, while the
 * band tests read the sources that belong to none of its pools, which is how the two kinds of
 * sound are told apart. A band test builds the scene, moves by a relative number of rooms, wears
 * or releases instruments, lets seconds pass and looks at the sources again. The last test presses
 * arrow keys instead and follows the room number and the camera.
 */
#include <algorithm>

#include "engine/input/Input.h"
#include "game/rooms/RoomKeyShortcut.h"
#include "tests/game/rooms/RoomsFixture.h"

namespace gametest {
namespace {

using engine::AudioSource;
using Instrument = MusicInstruments;

// The helpers search the kit anew on each call, so they can be asked again after time has passed.
// Pointers kept from an earlier call are of use only as long as the scene still holds those
// sources.
class SceneMusic : public RoomsFixture {
protected:
    /// Names of the clips the music pool plays.
    std::vector<std::string> MusicPlaying() const {
        std::vector<std::string> names;
        for (const auto& s : kit->musicChannels)
            if (s && s->isPlaying() && s->clip) names.push_back(s->clip->name());
        return names;
    }
    // Asks only for a clip and not for playback, so it still finds the channel while the band has
    // the music paused. It takes the first match and gives null when no channel has a clip, so
    // call it only once a track has started.
    AudioSource* Music() const {
        for (const auto& s : kit->musicChannels)
            if (s && s->clip) return s.get();
        return nullptr;
    }
    /// The sources the kit handed out beyond its pools, in order.
    std::vector<AudioSource*> BandSources() const {
        std::vector<AudioSource*> extra;
        for (AudioSource* s : kit->GetComponents<AudioSource>()) {
            // The pools hold Refs and GetComponents yields raw pointers, so membership is decided
            // by comparing addresses.
            auto in = [s](const std::vector<engine::Ref<AudioSource>>& pool) {
                return std::any_of(pool.begin(), pool.end(), [s](const auto& p) { return p.get() == s; });
            };
            if (!in(kit->musicChannels) && !in(kit->sfxChannels) && !in(kit->voiceChannels)) extra.push_back(s);
        }
        return extra;
    }
    // Keeps the order of BandSources, so index 0 is the drum and index 4 the trumpet. A muted part
    // shows as 0 here while BandPlaying still counts it.
    std::vector<float> BandVolumes() const {
        std::vector<float> v;
        for (AudioSource* s : BandSources()) v.push_back(s->volume);
        return v;
    }
    int BandPlaying() const {
        const auto band = BandSources();
        return static_cast<int>(std::count_if(band.begin(), band.end(), [](AudioSource* s) { return s->isPlaying(); }));
    }
};

// ---------------------------------------------------------------------------
// The playlist.

TEST_F(SceneMusic, ThePlaylistWrapsAfterTrackTwo) {
    MakePlayScene();
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track0"}));
    // The extra frame puts the check just past the switch. It carries over into the later waits,
    // which can then be bare track lengths.
    Seconds(TrackSeconds[0] + Frame);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track1"}));
    Seconds(TrackSeconds[1]);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track2"}));
    Seconds(TrackSeconds[2]);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track0"}));
}

TEST_F(SceneMusic, ChangingMusicFadesOutThenPlaysTheNextTrackOnItsOwnTimer) {
    MakePlayScene();
    Seconds(1.0f);
    AudioSource* music = Music();
    scene->ChangeMusic(42);
    Seconds(0.25f);
    EXPECT_GT(music->volume, 0.1f);
    EXPECT_LT(music->volume, 0.9f);
    Seconds(0.25f + Frame);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track1"}));
    EXPECT_FLOAT_EQ(Music()->volume, 1.0f);
    // About 1.5 s have gone by, so with a 3 s Track0 this waits 2 s and ends at 3.5 s, half a
    // second after Track0 would have run out. A timer left over from it would have skipped Track1
    // by now.
    Seconds(TrackSeconds[0] - 1.5f + 0.5f);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track1"})) << "the first track's end no longer counts";
    // Track1 has played for 2 s, so this ends one second past its own length.
    Seconds(TrackSeconds[1] - 1.0f);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track2"}));
}

TEST_F(SceneMusic, ShortPlaylistsWrapEarlierAndAnEmptyOneIsQuiet) {
    world.SetActiveScene(world.CreateScene("PlayScene"));
    auto* two = engine::GameObject::Create("Two")->AddComponent<SceneController>();
    two->Musics = {Clip("A", 1.0f), Clip("B", 1.0f)};
    Frames(1);
    Seconds(1.0f + Frame);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"B"}));
    Seconds(1.0f);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"A"}));
    engine::Object::Destroy(two->gameObject());
    // The channels belong to the kit and not to the destroyed controller, so they are stopped by
    // hand. Otherwise clip A could still be counted when the empty playlist is checked.
    for (const auto& s : kit->musicChannels) s->Stop();

    // The capture has to exist before the controller is added, or the warning could be logged
    // unseen.
    engine::LogCapture log;
    engine::GameObject::Create("None")->AddComponent<SceneController>();
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[SceneController] No music tracks"));
    EXPECT_TRUE(MusicPlaying().empty());
}

// ---------------------------------------------------------------------------
// The theatre's band.

TEST_F(SceneMusic, TheBandHasFiveSilentSourcesOfItsOwn) {
    MakePlayScene();
    const auto band = BandSources();
    ASSERT_EQ(band.size(), 5u);
    for (AudioSource* s : band) EXPECT_FALSE(s->isPlaying());
}

TEST_F(SceneMusic, DrumAndGuitarPlayTogetherAndRemovingOneLeavesTheOther) {
    MakePlayScene();
    ChangeAndArrive(3);
    scene->InstrumentWeared(Instrument::DRUM);
    scene->InstrumentWeared(Instrument::GUITAR);
    EXPECT_EQ(BandVolumes(), (std::vector<float>{1, 1, 0, 0, 0})) << "drum, guitar, keyboard, tambourine, trumpet";
    const auto band = BandSources();
    const char* names[] = {"Drum", "Guitar", "Keyboard", "Tambourine", "Trumpet"};
    for (std::size_t i = 0; i < band.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(band[i]->isPlaying()) << "every part plays, muted or not, to stay in sync";
        EXPECT_TRUE(band[i]->loop);
        EXPECT_EQ(band[i]->clip->name(), names[i]);
    }
    Seconds(SceneController::BandFadeSeconds + Frame);
    EXPECT_TRUE(Music()->isPaused());
    // Long enough for the parts to wrap around. Equal times on the first and the last source then
    // show that looping has not pulled them apart.
    Seconds(9.0f);
    EXPECT_EQ(BandPlaying(), 5) << "looping past the loops' length";
    EXPECT_FLOAT_EQ(band[0]->time(), band[4]->time());

    // Releasing one of two worn parts only mutes it. The sources stop and the music resumes when
    // the last part is released.
    scene->InstrumentReleased(Instrument::DRUM);
    EXPECT_EQ(BandVolumes(), (std::vector<float>{0, 1, 0, 0, 0}));
    EXPECT_EQ(BandPlaying(), 5);
    EXPECT_TRUE(Music()->isPaused());

    scene->InstrumentReleased(Instrument::GUITAR);
    EXPECT_EQ(BandPlaying(), 0);
    EXPECT_FALSE(Music()->isPaused());
    Seconds(SceneController::BandFadeSeconds + Frame);
    EXPECT_FLOAT_EQ(Music()->volume, 1.0f);
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(SceneMusic, TheBandIsHeardOnlyInTheTheatre) {
    MakePlayScene();
    // Steps are relative: 2 and then 1 lead to the same theatre that the other tests reach with a
    // single step of 3.
    ChangeAndArrive(2);
    scene->InstrumentWeared(Instrument::DRUM);
    Seconds(0.5f);
    EXPECT_EQ(BandPlaying(), 0) << "worn in the bathroom";
    EXPECT_TRUE(Music()->isPlaying());

    scene->ChangeRoom(1);
    EXPECT_EQ(BandPlaying(), 5) << "starts as the theatre is entered";
    EXPECT_EQ(BandVolumes(), (std::vector<float>{1, 0, 0, 0, 0}));
    Seconds(SceneController::MoveSeconds + Frame);
    EXPECT_TRUE(Music()->isPaused());

    ChangeAndArrive(1);
    EXPECT_EQ(BandPlaying(), 0) << "stops on leaving";
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume, 1.0f);

    scene->InstrumentReleased(Instrument::DRUM);
    ChangeAndArrive(-1);
    EXPECT_EQ(BandPlaying(), 0) << "nothing worn any more";
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(SceneMusic, AfterTheBandTheTrackGoesOnAndItsRestIsTimed) {
    MakePlayScene(); // Track0 (3 s) from now
    ChangeAndArrive(3);
    scene->InstrumentWeared(Instrument::TRUMPET);
    // Longer than the whole 3 s track, so a playlist timer that ran on during the pause would
    // already have changed the clip.
    Seconds(5.0f);
    const float paused = Music()->time();
    EXPECT_GT(paused, 1.0f);
    EXPECT_LT(paused, 1.5f);
    scene->InstrumentReleased(Instrument::TRUMPET);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track0"}));
    // Stops 0.2 s before the end. If the pause came at 1.2 s, this waits 1.6 s and reaches 2.8 s;
    // the next 0.4 s lead to 3.2 s, past the end.
    Seconds(TrackSeconds[0] - paused - 0.2f);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track0"}));
    Seconds(0.4f);
    EXPECT_EQ(MusicPlaying(), (std::vector<std::string>{"Track1"}));
}

TEST_F(SceneMusic, AQuickReleaseDoesNotLeaveTheMusicPaused) {
    MakePlayScene();
    ChangeAndArrive(3);
    scene->InstrumentWeared(Instrument::KEYBOARD);
    Seconds(0.1f);
    scene->InstrumentReleased(Instrument::KEYBOARD);
    // The wear began a fade towards a pause. A full second gives a pause still pending from it
    // time to strike after the release.
    Seconds(1.0f);
    EXPECT_FALSE(Music()->isPaused());
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume, 1.0f);
}

TEST_F(SceneMusic, AReleaseWithoutAWearDoesNotMuteTheNextBand) {
    MakePlayScene();
    ChangeAndArrive(3);
    // A stray release must not be owed later. Counted as -1, the guitar would only get back to 0
    // when worn and stay silent, and releasing the drum would then stop the band.
    scene->InstrumentReleased(Instrument::GUITAR);
    scene->InstrumentWeared(Instrument::DRUM);
    scene->InstrumentWeared(Instrument::GUITAR);
    EXPECT_EQ(BandVolumes(), (std::vector<float>{1, 1, 0, 0, 0}));
    scene->InstrumentReleased(Instrument::DRUM);
    EXPECT_EQ(BandPlaying(), 5) << "the guitar is still worn";
}

TEST_F(SceneMusic, LeavingThePlaySceneStopsTheBandAndGivesBackItsSources) {
    MakePlayScene();
    ChangeAndArrive(3);
    scene->InstrumentWeared(Instrument::TAMBOURINE);
    ASSERT_EQ(BandPlaying(), 5);
    engine::Object::Destroy(scene->gameObject());
    Frames(1);
    EXPECT_TRUE(BandSources().empty());
    // No source is left outside the pools, so these seven are the pools' own.
    EXPECT_EQ(kit->GetComponents<AudioSource>().size(), 7u);
}

// ---------------------------------------------------------------------------
// The desktop shortcut.

using RoomKeys = RoomsFixture;

TEST_F(RoomKeys, ArrowsChangeTheRoomButNotDuringAMove) {
    MakePlayScene();
    scene->gameObject()->AddComponent<RoomKeyShortcut>();
    // Lets a frame pass both after the key goes down and after it goes up, so that the next call
    // is seen as a new press.
    auto press = [](engine::KeyCode key) {
        engine::Input::PushKey(key);
        Frames(1);
        engine::Input::PushKeyUp(key);
        Frames(1);
    };
    press(engine::KeyCode::RightArrow);
    EXPECT_EQ(scene->GetActualRoomNumber(), 1);
    EXPECT_EQ(State(), GameState::Paused);
    press(engine::KeyCode::RightArrow);
    EXPECT_EQ(scene->GetActualRoomNumber(), 1) << "blocked while the camera moves";
    Seconds(SceneController::MoveSeconds);
    press(engine::KeyCode::RightArrow);
    EXPECT_EQ(scene->GetActualRoomNumber(), 2);
    Seconds(SceneController::MoveSeconds);
    press(engine::KeyCode::LeftArrow);
    EXPECT_EQ(scene->GetActualRoomNumber(), 1);
    Seconds(SceneController::MoveSeconds);
    EXPECT_NEAR(CameraX(), 19.0f, 1e-3f);
}

} // namespace
} // namespace gametest
