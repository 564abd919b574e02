#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Character;
class Interactable;

/// One room of the play scene: its visual root, its number, the characters
/// in it and the looping sounds of its props, which fade with the room as the
/// camera comes and goes. Characters are parented under the room object, not
/// its view, so they stay where they are while the room is hidden.
class RoomController : public engine::Component {
public:
    static void Fields(engine::FieldTable<RoomController>& t);

    /// Seconds of the fade of the room's sounds on entering and leaving.
    static constexpr float FadeSeconds = 0.5f;

    engine::Ref<engine::Transform> RoomView; ///< shown only while the camera is in (or moving to) the room
    int RoomNumber = 0;                       ///< this room's index in SceneController.RoomList
    float RoomLightIntensity = 1.0f;          ///< last light level set for the room
    std::vector<engine::Ref<Character>> RoomCharacters;              ///< characters in the room (references only)
    std::vector<engine::Ref<engine::AudioSource>> RoomAudioSources; ///< looping sounds of the room's props

    /// Shows the view and fades the room's sounds in.
    void OnRoomEntered();
    /// Hides the view and fades the room's sounds out; its lost things go
    /// back to their starts.
    void OnRoomExited();
    /// Parents the character under the room keeping its world position,
    /// gives it the room's number and lists it.
    void OnCharacterJoined(Character* character);
    /// A character that is not listed is left alone.
    void OnCharacterLeft(Character* character);
    bool CheckIfCharacterIsInRoom(const Character* character) const;
    /// A thing that came to live in this room's view after the start.
    void AddThing(Interactable* thing);
    void AddAudioSource(engine::AudioSource* source);
    /// A source that is not listed is left alone.
    void RemoveAudioSource(engine::AudioSource* source);

    void Start() override;
    /// While the view is hidden its things' own lost-object rule cannot run:
    /// whatever lands lost there (thrown just before the room hid, or let go
    /// of in another room's part) goes back to its start.
    void Update() override;

    /// Seconds between two looks at a hidden room's things.
    static constexpr float HiddenCheckSeconds = 0.25f;

private:
    void Show(bool visible, float volume);
    void ReturnLostThings();

    std::vector<engine::Ref<Interactable>> things; ///< the view's interactables, found at start
    float nextHiddenCheck = 0;
};
