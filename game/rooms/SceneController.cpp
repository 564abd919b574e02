/*
 * Slides the camera between rooms and runs the music heard in them. A room change makes the new
 * room current and shows it, pauses the game and starts a camera tween; the old rooms are hidden
 * and play resumes only when that tween completes, and a two-slot room then gets a delayed pan.
 * The playlist advances through a delayed call by name, which the band cancels when it starts and
 * schedules again when it stops. The band's loops start together and are then mixed by volume
 * alone, which keeps them in step.
 */
#include "game/rooms/SceneController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/characters/CharacterSelectionDockSlider.h"
#include "game/flow/GameManager.h"
#include "game/rooms/RoomChangeCarry.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/UIController.h"

using engine::AudioSource;
using engine::Ref;
using engine::Tweens;

namespace {

// Null without a game manager or without a kit in it, so callers check the result before use.
BramwickKit::SoundKit* Kit() {
    GameManager* manager = GameManager::instance();
    return manager ? manager->soundKit.get() : nullptr;
}

void SetState(GameState state) {
    if (GameManager* manager = GameManager::instance()) manager->SetGameState(state);
}

/// The band's sources are ordered drum, guitar, keyboard, tambourine,
/// trumpet, which is not the order of the enum.
int SourceIndex(MusicInstruments instrument) {
    switch (instrument) {
    case MusicInstruments::DRUM: return 0;
    case MusicInstruments::GUITAR: return 1;
    case MusicInstruments::KEYBOARD: return 2;
    case MusicInstruments::TAMBOURINE: return 3;
    case MusicInstruments::TRUMPET: return 4;
    }
    // A value outside the five gives -1, which InstrumentSource turns into a null source.
    return -1;
}

void MoveCameraX(engine::Transform* camera, float x, std::function<void()> done) {
    engine::TweenHandle move = Tweens::DOLocalMoveX(camera, x, SceneController::MoveSeconds);
    move.SetEase(engine::Ease::InOutQuad);
    // The pan passes an empty callback, so only a room change runs the arrival step.
    if (done) move.OnComplete(std::move(done));
}

} // namespace

void SceneController::Fields(engine::FieldTable<SceneController>& t) {
    t.Field("RoomList", &SceneController::RoomList);
    t.Field("Musics", &SceneController::Musics);
    t.Field("TheatreInstruments", &SceneController::TheatreInstruments);
    t.Field("MainCamera", &SceneController::MainCamera);
    t.Field("CharacterSelection", &SceneController::CharacterSelection);
    t.State("actualRoom", &SceneController::actualRoom);
    t.State("previousRoom", &SceneController::previousRoom);
    t.State("actualPlayingInstruments", &SceneController::actualPlayingInstruments);
    t.State("isPlayingTheatreInstruments", &SceneController::isPlayingTheatreInstruments);
    t.State("lastPlayingTimestamp", &SceneController::lastPlayingTimestamp);
    t.State("theatreInstrumentsSources", &SceneController::theatreInstrumentsSources);
    t.State("backgroundMusic", &SceneController::backgroundMusic);
    t.State("actualMusicNumber", &SceneController::actualMusicNumber);
    // The name must match the string that Invoke and CancelInvoke use for the playlist timer.
    t.Method("PlayMusic", &SceneController::PlayMusic);
}

void SceneController::Start() {
    // PlayMusic steps on before it plays, so -1 makes track 0 the first one.
    actualMusicNumber = -1;
    PlayMusic();
    theatreInstrumentsSources.clear();
    // One empty channel per instrument, given its clip later by SetInstrumentsActive. Without a
    // kit the list stays empty and every instrument lookup returns null.
    if (BramwickKit::SoundKit* kit = Kit())
        for (int i = 0; i < InstrumentCount; ++i) theatreInstrumentsSources.emplace_back(kit->CreateEmptyChannel());
    if (RoomController* room = GetActualRoom()) SetActualRoomLight(room->RoomLightIntensity);
}

void SceneController::OnDestroy() {
    // The band's sources live on the persistent sound kit: left there they
    // would loop on in the next scene and pile up with every visit.
    for (const auto& source : theatreInstrumentsSources) {
        if (!source) continue;
        source->Stop();
        engine::Object::Destroy(source.get());
    }
    theatreInstrumentsSources.clear();
}

// Multiplies the room's slot by the slot width: room 2 has slot 3, so its camera x is 3 * 9.5 =
// 28.5. Room 6 is past the six-entry table and gives NaN, which callers must test with std::isnan
// because NaN never compares equal.
float SceneController::ArrivalX(int roomNumber) {
    if (roomNumber < 0 || roomNumber >= static_cast<int>(ArrivalSlot.size()))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(ArrivalSlot[static_cast<std::size_t>(roomNumber)]) * roomDistance;
}

// Each value is one slot left of the arrival place: room 1 arrives at 19 and pans to 9.5, room 3
// arrives at 47.5 and pans to 38.
float SceneController::PanX(int roomNumber) {
    return roomNumber == 1 ? roomDistance : roomNumber == TheatreRoom ? 4 * roomDistance : NAN;
}

bool SceneController::InRoomSight(int roomNumber, const engine::Vector3& point) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || std::isnan(ArrivalX(roomNumber))) return true;
    const float cameraX = camera->transform()->position().x;
    for (float place : {ArrivalX(roomNumber), PanX(roomNumber)}) {
        if (std::isnan(place)) continue;
        // Moves the point instead of the camera, which keeps the distance between them the same.
        // With the camera at 0, a place at 9.5 and a point at 12, the point is tested at 2.5, just
        // as far from the camera as 12 is from 9.5. The z test rejects points behind the camera,
        // and the screen's edges count as inside.
        const engine::Vector3 s = camera->WorldToScreenPoint(point + engine::Vector3(cameraX - place, 0, 0));
        if (s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(engine::Screen::width) &&
            s.y <= static_cast<float>(engine::Screen::height))
            return true;
    }
    return false;
}

// Both tests are needed because the tables differ in length: RoomList has eight slots by default,
// but camera places end at room 5, so a room in slot 6 or 7 is refused.
bool SceneController::HasRoom(int roomNumber) const {
    return !std::isnan(ArrivalX(roomNumber)) && GetRoom(roomNumber) != nullptr;
}

RoomController* SceneController::GetRoom(int roomNumber) const {
    if (roomNumber < 0 || roomNumber >= static_cast<int>(RoomList.size())) return nullptr;
    return RoomList[static_cast<std::size_t>(roomNumber)].get();
}

engine::Transform* SceneController::ActualRoomTransform() {
    engine::World* world = engine::World::TryCurrent();
    const SceneController* scene = world ? world->FindObjectOfType<SceneController>() : nullptr;
    const RoomController* room = scene ? scene->GetActualRoom() : nullptr;
    return room ? room->transform() : nullptr;
}

engine::Transform* SceneController::CameraTransform() const {
    engine::Camera* camera = MainCamera ? MainCamera.get() : engine::Camera::main();
    return camera ? camera->transform() : nullptr;
}

void SceneController::ChangeRoom(int roomDelta) {
    // Must run before actualRoom changes, since the time is reported under the number actualRoom
    // holds now.
    ReportVisit();
    const int n = actualRoom + roomDelta;
    // Without a room or a camera place the change could never finish and
    // the game would stay paused.
    if (!HasRoom(n)) return;
    // The flag means that instruments are worn, not that they are heard. Going from room 3 to room
    // 2 stops the loops but leaves the flag set, so coming back starts them again.
    if (isPlayingTheatreInstruments) SetInstrumentsActive(n == TheatreRoom);

    previousRoom = actualRoom;
    actualRoom = n;
    RoomController* room = GetRoom(n);
    room->OnRoomEntered();
    // Has to follow the change of actualRoom: the setter also writes the level into the current
    // room, and any earlier it would overwrite the old room's own level.
    SetActualRoomLight(room->RoomLightIntensity);
    // The pause belongs between the two carry steps: the first looks for things still marked as
    // dragged, the second takes along only those that nothing else has claimed by then.
    RoomChangeCarry* carry = GetComponent<RoomChangeCarry>();
    if (carry) carry->OnMoveStarting();
    SetState(GameState::Paused);
    if (carry) carry->OnMoveStarted(room);

    // A change during a move or a pending pan takes over from it.
    if (panRoutine) StopCoroutine(panRoutine);
    panRoutine = {};
    // The callback runs about a second later, when this object may be gone; the reference then
    // tests false and the arrival step is skipped.
    Ref<SceneController> self(this);
    auto done = [self] {
        if (self) self->OnChangeRoom();
    };
    if (engine::Transform* camera = CameraTransform()) {
        // Without this, two tweens would pull the camera at once and the older one would still run
        // its arrival step.
        Tweens::Kill(camera);
        MoveCameraX(camera, ArrivalX(n), done);
    } else {
        engine::Debug::LogWarning("[SceneController] No camera to move; the room changes in place");
        // With no camera to carry the tween, the delay is tied to this object instead, so a second
        // change within the second replaces the first and the arrival step runs once.
        Tweens::Kill(this);
        Tweens::Sequence().AppendInterval(MoveSeconds).AppendCallback(done).SetTarget(this);
    }
    if (CharacterSelection && CharacterSelection->slider) CharacterSelection->slider->CloseDock(false);
    // Arriving from the menu the curtain opens as the camera sets off: the
    // child sees the slide into the room instead of another second of curtain.
    OpenLoadingCurtain();
}

void SceneController::OpenLoadingCurtain() {
    if (UIController* ui = UIController::instance())
        if (ui->isLoadingScence && ui->curtain) ui->curtain->LoadingScene(false);
}

void SceneController::OnChangeRoom() {
    // Re-entering the current room (the introduction's change to room 0)
    // must not hide it.
    if (previousRoom != actualRoom)
        if (RoomController* previous = GetRoom(previousRoom)) previous->OnRoomExited();
    // Catches rooms whose arrival step was cut off by a newer change. Going 0 to 1 to 2 without a
    // stop ends with previousRoom 1 and actualRoom 2, and only this loop hides room 0.
    for (int i = 0; i < static_cast<int>(RoomList.size()); ++i)
        if (i != actualRoom && i != previousRoom)
            if (RoomController* other = GetRoom(i)) other->OnRoomExited();
    if (CharacterSelection) CharacterSelection->OnRoomChanged();
    // Ends the pause begun in ChangeRoom; until here RoomKeyShortcut ignores the arrow keys.
    SetState(GameState::Playing);
    if (RoomChangeCarry* carry = GetComponent<RoomChangeCarry>()) carry->OnMoveEnded(GetActualRoom());
    // Open whatever still covers the room, unless the opening begun as the
    // camera set off is under way (turning it over would keep it up a second more).
    if (UIController* ui = UIController::instance())
        if (ui->curtain && (ui->isLoadingScence || !ui->curtain->isAnimating())) ui->curtain->LoadingScene(false);
    if (!std::isnan(PanX(actualRoom))) panRoutine = StartCoroutine(PanToLeftHalf());
}

engine::Routine SceneController::PanToLeftHalf() {
    co_await engine::WaitForSeconds{PanDelaySeconds};
    // The wait is over, so there is no routine left to stop. From here on the pan is a plain
    // camera tween, and a room change ends it by killing the tweens on the camera.
    panRoutine = {};
    const float x = PanX(actualRoom);
    if (std::isnan(x)) co_return;
    if (engine::Transform* camera = CameraTransform()) MoveCameraX(camera, x, nullptr);
}

void SceneController::ReportVisit() {
    const float now = engine::Time::time();
    const float spent = now - lastPlayingTimestamp;
    // Restarted before the checks below, so the next visit is measured from here even if nothing
    // is posted. A stamp of 10 and a time of 25 report 15 seconds and leave the stamp at 25.
    lastPlayingTimestamp = now;
    GameManager* manager = GameManager::instance();
    if (!manager || !manager->analyticsKit) return;
    manager->analyticsKit->Post("TimeSpentInRoom",
                                {{"RoomNumber", std::to_string(actualRoom)}, {"TimeSpent", static_cast<double>(spent)}});
}

// Time that passed before this call is not counted towards the current room's visit.
void SceneController::StartCountingTime() { lastPlayingTimestamp = engine::Time::time(); }

void SceneController::GoToMenu() {
    if (RoomController* room = GetActualRoom()) room->OnRoomExited();
}

void SceneController::SetActualRoomLight(float value) {
    engine::RenderSettings::ambientIntensity = value;
    engine::RenderSettings::ambientLight = engine::Color(value, value, value, 1.0f);
    if (RoomController* room = GetActualRoom()) room->RoomLightIntensity = value;
}

// ----------------------------------------------------------------- music --

void SceneController::PlayMusic() {
    if (Musics.empty()) {
        engine::Debug::LogWarning("[SceneController] No music tracks");
        return;
    }
    const int count = static_cast<int>(Musics.size());
    // Wraps after track 2 or after the last track, whichever comes first: five tracks play 0, 1,
    // 2, 0, and two tracks play 0, 1, 0.
    actualMusicNumber = actualMusicNumber >= 2 || actualMusicNumber + 1 >= count ? 0 : actualMusicNumber + 1;
    engine::AudioClip* clip = Musics[static_cast<std::size_t>(actualMusicNumber)].get();
    if (BramwickKit::SoundKit* kit = Kit()) backgroundMusic = kit->PlayClip(clip, BramwickKit::SoundKitChannel::MUSIC_CHANNEL);
    // ChangeMusic can get here before the old track has run out; its timer, if left pending, would
    // cut the new track short.
    CancelInvoke("PlayMusic");
    // A missing clip would otherwise be "over" every frame.
    if (clip && clip->length() > 0.0f) Invoke("PlayMusic", clip->length());
}

void SceneController::ChangeMusic(int) {
    // With no source to fade there is nothing to wait for, so the next track starts at once.
    if (!backgroundMusic) {
        PlayMusic();
        return;
    }
    Ref<SceneController> self(this);
    Ref<AudioSource> music = backgroundMusic;
    Tweens::Kill(music.get());
    Tweens::DOFade(music.get(), 0.0f, ChangeMusicFadeSeconds).OnComplete([self, music] {
        // The two references are checked separately: if this controller is gone when the fade
        // ends, the track is still stopped.
        if (music) {
            music->Stop();
            // The fade left the source at 0; it is raised again before PlayMusic so that a later
            // clip on the same source can be heard.
            music->volume = 1.0f;
        }
        if (self) self->PlayMusic();
    });
}

// ------------------------------------------------------------------ band --

AudioSource* SceneController::InstrumentSource(MusicInstruments instrument) const {
    const int i = SourceIndex(instrument);
    if (i < 0 || i >= static_cast<int>(theatreInstrumentsSources.size())) return nullptr;
    return theatreInstrumentsSources[static_cast<std::size_t>(i)].get();
}

void SceneController::SetInstrumentsActive(bool active) {
    BramwickKit::SoundKit* kit = Kit();
    AudioSource* music = backgroundMusic.get();
    // Each fade replaces the last, so a pause due from an earlier fade
    // cannot land after the music came back.
    if (music) Tweens::Kill(music);
    if (active) {
        if (music) {
            Ref<AudioSource> paused(music);
            Tweens::DOFade(music, 0.0f, BandFadeSeconds).OnComplete([paused] {
                if (paused) paused->Pause();
            });
        }
        // The timer counts on while the track is paused, and would start the next track over the
        // band.
        CancelInvoke("PlayMusic");
        for (int i = 0; i < static_cast<int>(theatreInstrumentsSources.size()); ++i) {
            AudioSource* source = theatreInstrumentsSources[static_cast<std::size_t>(i)].get();
            if (!source || !kit) continue;
            const float volume = source->volume;
            engine::AudioClip* clip =
                i < static_cast<int>(TheatreInstruments.size()) ? TheatreInstruments[static_cast<std::size_t>(i)].get()
                                                                : nullptr;
            kit->PlayClip(clip, source);
            // A part that was silent before its clip started is silenced again, whatever volume
            // PlayClip leaves. All the loops have to run, even those nobody wears, so that a part
            // raised later is in time with the rest.
            if (volume == 0.0f) source->volume = 0.0f;
            source->loop = true;
        }
        return;
    }
    if (music) {
        music->UnPause();
        Tweens::DOFade(music, 1.0f, BandFadeSeconds);
        CancelInvoke("PlayMusic");
        // The track goes on from where it paused, so the timer gets only the remainder: a 180
        // second track paused at 60 moves on after 120. The old full-length timer was cancelled
        // when the band started.
        if (music->clip) Invoke("PlayMusic", std::max(0.0f, music->clip->length() - music->time()));
    }
    for (const auto& source : theatreInstrumentsSources)
        if (source) source->Stop();
}

void SceneController::InstrumentWeared(MusicInstruments instrument) {
    // Only the first instrument sets the band up; later ones just raise their own part, leaving
    // the running loops alone.
    if (actualPlayingInstruments <= 0) {
        isPlayingTheatreInstruments = true;
        // The band is heard only in the theatre; entering it starts the band.
        if (actualRoom == TheatreRoom) SetInstrumentsActive(true);
        // Silences every part before the worn one is raised below. The volumes are kept even while
        // the band is not playing: drum and trumpet worn in another room leave 1, 0, 0, 0, 1, and
        // on entering the theatre all five loops start with those two heard.
        for (const auto& source : theatreInstrumentsSources)
            if (source) source->volume = 0.0f;
    }
    if (AudioSource* source = InstrumentSource(instrument)) source->volume = 1.0f;
    ++actualPlayingInstruments;
}

void SceneController::InstrumentReleased(MusicInstruments instrument) {
    // A release without a wear must not push the count below zero, or the
    // next wear would restart the band and mute what is already worn.
    actualPlayingInstruments = std::max(0, actualPlayingInstruments - 1);
    if (actualPlayingInstruments <= 0) {
        isPlayingTheatreInstruments = false;
        SetInstrumentsActive(false);
    }
    // While others are still worn the loop keeps running unheard, so the instrument is in time
    // when it is put on again.
    if (AudioSource* source = InstrumentSource(instrument)) source->volume = 0.0f;
}
