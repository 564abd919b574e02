#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/characters/CharacterBodyPart.h"

class Character;
class IWearableEvents;
class Interactable;

/// Where an object may be worn on a character and how it sits there. The
/// character puts it on (OnWearing); dragging from the character's body-part
/// detector, a refill of the slot or the dock take it off again.
class InteractableWearable : public engine::Component {
public:
    static void Fields(engine::FieldTable<InteractableWearable>& t);

    bool IsWearableOnHead = false;
    bool IsWearableOnHand = true;
    bool IsWearableOnBody = false;
    /// In a hand: hang on the hand's non-rotating pivot and keep the left-hand pose on the right.
    bool IgnoreHandRotation = false;
    // Local position of the root under the pivot; Euler degrees and scale of the View.
    engine::Vector3 PositionOnWearingHand, RotationOnWearingHand, ScaleOnWearingHand{0.6f, 0.6f, 0.6f};
    engine::Vector3 PositionOnWearingHead, RotationOnWearingHead, ScaleOnWearingHead{1, 1, 1};
    engine::Vector3 PositionOnWearingBody, RotationOnWearingBody, ScaleOnWearingBody{1, 1, 1};
    bool HideHair = false; ///< on the head, the wearer's top hair is hidden while worn

    bool IsWeared() const { return isWeared; }
    Character* characterWhoWearsThisValue() const;
    CharacterBodyPart bodyPartValue() const { return bodyPart; }
    engine::Transform* bodyPivotValue() const { return bodyPivot.get(); }

    void Start() override;
    void Update() override;

    /// Hangs the object on `pivot` in the pose of `part`; called by the character.
    void OnWearing(Character* character, engine::Transform* pivot, CharacterBodyPart part);
    /// Takes it off and back to its old parent; with force it is thrown away from the wearer.
    void ReleaseFromWearing(bool releaseWithForce);

private:
    /// The pose for `part`: a right hand mirrors the left-hand pose unless rotation is ignored.
    struct Pose {
        engine::Vector3 position, rotation, scale;
    };
    Pose PoseFor(CharacterBodyPart part) const;
    void SetTopHairVisible(bool visible);

    bool isWeared = false;
    engine::Ref<::Interactable> interactable;
    engine::Ref<Character> characterWhoWearsThis;
    engine::Ref<engine::Transform> bodyPivot;
    engine::Ref<engine::Transform> oldParent;
    engine::Ref<engine::Component> wearableEventsOwner;
    IWearableEvents* wearableEvents = nullptr; // valid while its owner lives
    CharacterBodyPart bodyPart = CharacterBodyPart::NONE;
};
