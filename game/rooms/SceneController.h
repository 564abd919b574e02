#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/time/Routine.h"
#include "game/interaction/MusicInstruments.h"
#include "game/rooms/RoomController.h"
#include "kit/Singleton.h"

class CharacterSelectionDock;

/// The play scene's director: it knows the rooms and slides the camera from
/// one to the next, plays the background playlist, runs the theatre's band
/// while characters hold instruments, and reports how long each room was
/// visited.
class SceneController : public Singleton<SceneController> {
public:
    static void Fields(engine::FieldTable<SceneController>& t);

    static constexpr int RoomSlots = 8;
    static constexpr float roomDistance = 9.5f; ///< width of one camera slot along x
    static constexpr int TheatreRoom = 3;
    static constexpr int InstrumentCount = 5;
    /// Camera slots of each room on arrival; rooms 1 and 3 are two slots wide
    /// and arrive at their right half. Rooms past this table have no place.
    static constexpr std::array<int, 6> ArrivalSlot{0, 2, 3, 5, 6, 7};
    static constexpr float MoveSeconds = 1.0f;
    /// Seconds in a two-slot room before the camera pans to its left half.
    static constexpr float PanDelaySeconds = 2.0f;
    static constexpr float ChangeMusicFadeSeconds = 0.5f;
    static constexpr float BandFadeSeconds = 0.3f;

    /// Rooms by number; an empty slot is no room.
    std::vector<engine::Ref<RoomController>> RoomList = std::vector<engine::Ref<RoomController>>(RoomSlots);
    std::vector<engine::Ref<engine::AudioClip>> Musics;             ///< the playlist; tracks 0 to 2 loop
    std::vector<engine::Ref<engine::AudioClip>> TheatreInstruments; ///< one loop per band source, in source order
    /// The camera that slides between the rooms; empty means the main camera.
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<CharacterSelectionDock> CharacterSelection; ///< the character dock; closed on every room change

    void Start() override;
    void OnDestroy() override;

    RoomController* GetActualRoom() const { return GetRoom(actualRoom); }
    /// Null for a number without a room.
    RoomController* GetRoom(int roomNumber) const;
    int GetActualRoomNumber() const { return actualRoom; }
    /// Moves by `roomDelta` rooms (negative: left). A target without a room
    /// or a camera place is ignored; the visit that ends is reported anyway.
    void ChangeRoom(int roomDelta);
    /// Ambient light for the current room, remembered by that room.
    void SetActualRoomLight(float value);
    void InstrumentWeared(MusicInstruments instrument);
    void InstrumentReleased(MusicInstruments instrument);
    /// Band on: the background music fades out and the five loops start in
    /// sync, muted parts kept muted. Off: the music comes back, the loops stop.
    void SetInstrumentsActive(bool active);
    /// Fades the current track out and plays the next; the argument is ignored.
    void ChangeMusic(int ignored);
    void StartCountingTime();
    /// Runs the exit step of the current room.
    void GoToMenu();
    void OnTapBedroomMobile(bool) {}

    /// The next track of the playlist; also called by name when a track ends.
    void PlayMusic();

    /// Camera x on arrival in a room; NaN for a room without a place.
    static float ArrivalX(int roomNumber);
    /// Camera x of the left half a two-slot room pans to; NaN for the others.
    static float PanX(int roomNumber);
    /// Whether the main camera, moved along x to one of the room's places,
    /// has the point on the screen: where the child can find the room's
    /// things. True for a room without a place or a scene without a camera.
    static bool InRoomSight(int roomNumber, const engine::Vector3& point);
    /// The object of the room the camera shows, for things that settle
    /// "in the current room"; null in a scene without rooms, and no error.
    static engine::Transform* ActualRoomTransform();
    /// True for a number with a room in RoomList and a camera place.
    bool HasRoom(int roomNumber) const;

private:
    /// Opens the curtain if a scene load in its loading mode holds it closed.
    void OpenLoadingCurtain();
    void ReportVisit();
    void OnChangeRoom();
    engine::Routine PanToLeftHalf();
    engine::Transform* CameraTransform() const;
    engine::AudioSource* InstrumentSource(MusicInstruments instrument) const;

    int actualRoom = 0;
    int previousRoom = 0;
    int actualPlayingInstruments = 0;
    bool isPlayingTheatreInstruments = false;
    float lastPlayingTimestamp = 0.0f;
    std::vector<engine::Ref<engine::AudioSource>> theatreInstrumentsSources;
    engine::Ref<engine::AudioSource> backgroundMusic;
    int actualMusicNumber = 0;
    engine::RoutineHandle panRoutine;
};
