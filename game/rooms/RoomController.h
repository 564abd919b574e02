#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Character;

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
    /// Hides the view and fades the room's sounds out.
    void OnRoomExited();
    /// Parents the character under the room keeping its world position,
    /// gives it the room's number and lists it.
    void OnCharacterJoined(Character* character);
    /// A character that is not listed is left alone.
    void OnCharacterLeft(Character* character);
    bool CheckIfCharacterIsInRoom(const Character* character) const;
    void AddAudioSource(engine::AudioSource* source);
    /// A source that is not listed is left alone.
    void RemoveAudioSource(engine::AudioSource* source);

private:
    void Show(bool visible, float volume);
};
