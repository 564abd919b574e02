#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterName.h"

class CaptureCharacter;
class CharacterPose;
class CharacterSelectionButton;
class Interactable;
class InteractableWearable;

/// One of the children the player moves through the house: an interactable
/// with four body-part slots (left hand, right hand, head, body), each fed by
/// a drop receiver and emptied through a touch detector. It may be held by a
/// capture point or parked in a dock button.
class Character : public engine::Component {
public:
    static void Fields(engine::FieldTable<Character>& t);

    /// Height of the middle of the body over the feet: what the child sees of it.
    static constexpr float SightHeight = 0.8f;
    /// Where in front of the camera a lost character comes back, and how
    /// far apart the places tried side by side are.
    static constexpr float ReturnDepth = -3.0f;
    static constexpr float ReturnSpacing = 0.9f;

    ::CharacterName CharacterName = ::CharacterName::COCO;
    engine::Ref<engine::Transform> HeadPivot;
    engine::Ref<engine::Transform> LeftHandPivot;
    engine::Ref<engine::Transform> LeftHandNoRotationPivot;
    engine::Ref<engine::Transform> RightHandPivot;
    engine::Ref<engine::Transform> RightHandNoRotationPivot;
    engine::Ref<engine::Transform> BodyPivot;
    engine::Ref<engine::BoxCollider2D> LeftHandTouchDetector; ///< dragging from it pulls the left-hand item off
    engine::Ref<engine::BoxCollider2D> RightHandTouchDetector;
    engine::Ref<engine::BoxCollider2D> HeadTouchDetector;
    engine::Ref<engine::BoxCollider2D> BodyTouchDetector;
    bool CanCatchInteractables = true; ///< false: only items wearable on the head are taken
    bool IsCaptured = false;           ///< a capture point holds the character
    engine::Ref<CharacterSelectionButton> selectionButton; ///< the dock button that parks it
    bool IsBoy = false;
    engine::Ref<InteractableWearable> LeftHandInteractable;
    engine::Ref<InteractableWearable> RightHandInteractable;
    engine::Ref<InteractableWearable> HeadInteractable;
    engine::Ref<InteractableWearable> BodyInteractable;
    std::int32_t ActualRoomNumber = 0;
    engine::Ref<engine::BoxCollider> LeftArmReceiver; ///< its object carries a CharacterReceiver
    engine::Ref<engine::BoxCollider> RightArmReceiver;
    engine::Ref<engine::BoxCollider> HeadReceiver;
    engine::Ref<engine::BoxCollider> BodyReceiver;
    bool isCharacterInDock = false;

    void Awake() override;
    void Start() override;

    ::CharacterPose* CharacterPose() const;
    ::Interactable* interactableValue() const;
    CaptureCharacter* characterCaptorValue() const;
    CaptureCharacter* oldCharacterCaptorValue() const;

    /// Turns all detectors off, then remembers the captor (null clears it).
    void SetCaptor(CaptureCharacter* newCharacterCaptor);
    void DisableInteractablesTouchDetectors();
    /// Detectors of occupied slots on; those of empty slots are left as they are.
    void EnableInteractablesTouchDetectors();
    /// Each detector on exactly when `isEnabled` and its slot holds an item.
    void SetTouchDetectorsState(bool isEnabled);
    /// The four receiver colliders.
    void SetReceiversState(bool isEnabled);
    /// A random shared kid voice.
    void PlayNormalSound();
    /// Every worn item releases itself, in slot order.
    void ReleaseWearables(bool withForce);
    /// Called by a wearable as it is taken off: the slot empties, its detector goes off.
    void OnReleasedWearable(CharacterBodyPart bodyPart);
    /// Puts a wearable on `bodyPart`, pushing off whatever the slot held.
    void OnDragInteractable(::Interactable* interactable, CharacterBodyPart bodyPart);

    /// Local pose and captor, kept once while parked.
    void SaveCharacterTransformValues();
    /// Parks the character in its dock button.
    void SetCharacterInSelectionBar();
    /// Physics and scale back when the dock lets the character into a room.
    void OnCharacterPulledFromDock();
    /// A parked character back where it was saved, offered to its old captor.
    void RestoreCharacterFromDock();
    /// Leaves the room it was listed in for the room the camera shows (a
    /// capture point holding it lets go first); `newRoom` is that room's number.
    void MoveToNewRoom(int newRoom);
    /// A character lost out of its room's picture comes back: into a free
    /// place in front of the camera when its room is the one shown, else
    /// into its dock button. False in a house without that room.
    bool ReturnToItsRoom();

    /// The slot's item, detector, receiver; null for NONE.
    engine::Ref<InteractableWearable>* Slot(CharacterBodyPart bodyPart);
    engine::BoxCollider2D* TouchDetector(CharacterBodyPart bodyPart) const;
    engine::BoxCollider* Receiver(CharacterBodyPart bodyPart) const;

private:
    engine::Ref<::Interactable> interactable;
    engine::Vector3 characterPosition;
    engine::Vector3 characterRotation; ///< Euler degrees, each in [0, 360)
    engine::Vector3 characterScale{1, 1, 1};
    engine::Ref<CaptureCharacter> oldCharacterCaptor;
    engine::Ref<::CharacterPose> characterPose;
    engine::Ref<CaptureCharacter> characterCaptor;
    /// Where a parked character goes back to in a scene without rooms (the test room).
    engine::Ref<engine::Transform> parentBeforeDock;
};
