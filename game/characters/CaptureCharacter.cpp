/*
 * Moves a character between being free and being held in a fixed pose. OnDragEndedOverThis seats
 * it and ReleaseCapturedCharacter undoes the seating, so a change to what one of them sets usually
 * needs its counterpart in the other. While someone is seated, touch goes through TouchDetector
 * instead of the character's own collider. The prop on the same object is told of both events, and
 * is offered whatever cannot be seated.
 */
#include "game/characters/CaptureCharacter.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/ICaptureCharacterEvents.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/rooms/SceneController.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using engine::Vector3;

void CaptureCharacter::Fields(engine::FieldTable<CaptureCharacter>& t) {
    using C = CaptureCharacter;
    t.Field("TouchDetector", &C::TouchDetector);
    t.Field("ParentAnchorWhenCaptured", &C::ParentAnchorWhenCaptured);
    t.Field("CharacterPositionWhenCaptured", &C::CharacterPositionWhenCaptured);
    t.Field("CharacterLocalRotationWhenCaptured", &C::CharacterLocalRotationWhenCaptured);
    t.Field("RotationAnchor", &C::RotationAnchor);
    t.Field("CharacterAnimationWhenCaptured", &C::CharacterAnimationWhenCaptured);
    t.Field("CharacterEyesNormalVisible", &C::CharacterEyesNormalVisible);
    t.Field("CharacterEyesSmileVisible", &C::CharacterEyesSmileVisible);
    t.Field("CharacterEyesSurpriseVisible", &C::CharacterEyesSurpriseVisible);
    t.Field("CharacterMouthVisible", &C::CharacterMouthVisible);
    t.Field("AllowCharacterCatch", &C::AllowCharacterCatch);
    t.State("IsSomeoneCaptured", &C::isSomeoneCaptured);
    t.State("characterCaptured", &C::characterCaptured);
    t.State("characterEvents", &C::characterEventsOwner);
    t.State("parentBeforeCapture", &C::parentBeforeCapture);
    t.Method("OnTouchDetectorTap", &C::OnTouchDetectorTap);
}

Interactable* CaptureCharacter::characterCapturedValue() const { return characterCaptured.get(); }

void CaptureCharacter::Awake() {
    if (TouchDetector) TouchDetector->SetEnabled(false);
    // Only the first component that implements the interface becomes the prop. It is kept twice,
    // as a raw interface pointer for calls and as an owner reference through which Events()
    // notices that the component is gone.
    for (const auto& c : gameObject()->components())
        if (auto* events = dynamic_cast<ICaptureCharacterEvents*>(c.get())) {
            characterEventsOwner = c.get();
            characterEvents = events;
            break;
        }
}

bool CaptureCharacter::OnDragEndedOverThis(Interactable* interactable) {
    if (!interactable) return false;
    Character* character = interactable->InteractableCharacter();
    // An occupied place treats a second character like any other object: the prop decides, and its
    // answer is the result. Without a prop the drop is refused.
    if (!character || isSomeoneCaptured) {
        ICaptureCharacterEvents* events = Events();
        return events ? events->OnOtherInteractableCaptured(interactable) : false;
    }
    if (SceneSound* sounds = SceneSound::instance())
        if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
            kit->PlayClip(sounds->OnCharacterCaptured.get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);

    // The character's own colliders go off as the seat's detector comes on, so one touch area
    // answers for the seated character.
    if (interactable->BetweenInteractablesCollider) interactable->BetweenInteractablesCollider->SetEnabled(false);
    if (interactable->TouchCollider) interactable->TouchCollider->SetEnabled(false);
    if (TouchDetector) TouchDetector->SetEnabled(true);
    characterCaptured = interactable;
    isSomeoneCaptured = true;

    character->IsCaptured = true;
    character->CanCatchInteractables = AllowCharacterCatch;
    if (CharacterPose* pose = character->CharacterPose()) {
        pose->AllowPoseChange = false;
        pose->ShowAnimation(CharacterAnimationWhenCaptured);
        pose->SetMouthVisible(CharacterMouthVisible);
        // At most one face is shown, the first flag set in this order. With none set, the eyes
        // stay as they were.
        if (CharacterEyesNormalVisible) pose->ShowEyesNormal();
        else if (CharacterEyesSmileVisible) pose->ShowEyesSmile();
        else if (CharacterEyesSurpriseVisible) pose->ShowEyesSurprise();
    }
    if (engine::Rigidbody* body = interactable->Rigidbody.get()) {
        body->SetUseGravity(false);
        // Stops the body before it turns kinematic, so no speed from the drag is left over for the
        // release.
        body->SetVelocity(Vector3::zero());
        body->SetIsKinematic(true);
    }
    character->DisableInteractablesTouchDetectors();

    // Must be read before SetParent, which replaces it with the anchor.
    parentBeforeCapture = interactable->transform()->parent();
    interactable->transform()->SetParent(ParentAnchorWhenCaptured.get(), false);
    interactable->transform()->SetLocalPosition(CharacterPositionWhenCaptured);
    Vector3 rotation = CharacterLocalRotationWhenCaptured;
    if (RotationAnchor) {
        // The sum may pass 360, which is harmless for an angle: a configured 30 plus an anchor
        // tilted by -10, read as 350, gives 380, the same turn as 20.
        rotation += RotationAnchor->eulerAngles(); // each in [0, 360)
    }
    // Only the View is turned; the character's root keeps its own local rotation under the anchor.
    if (interactable->View) interactable->View->transform()->SetLocalEulerAngles(rotation);

    if (ICaptureCharacterEvents* events = Events()) events->OnCharacterCaptured(interactable);
    // Comes after the prop's callback, so during that callback the character does not yet name
    // this place as its captor.
    character->SetCaptor(this);
    return true;
}

void CaptureCharacter::ReleaseCapturedCharacter(engine::PointerEventData* eventData) {
    Interactable* interactable = characterCaptured.get();
    // Does nothing when the place is empty, so callers need not check first.
    if (!isSomeoneCaptured || !interactable) return;
    Character* character = interactable->InteractableCharacter();
    if (interactable->BetweenInteractablesCollider) interactable->BetweenInteractablesCollider->SetEnabled(true);
    if (character) {
        character->IsCaptured = false;
        if (CharacterPose* pose = character->CharacterPose()) {
            pose->AllowPoseChange = true;
            pose->ShowAnimation("Idle");
            pose->ShowEyesNormal();
            pose->SetMouthVisible(false);
        }
        character->CanCatchInteractables = true;
    }
    if (engine::Rigidbody* body = interactable->Rigidbody.get()) {
        body->SetUseGravity(false); // back when the drag that follows ends
        body->SetIsKinematic(false);
    }
    engine::Transform* room = SceneController::ActualRoomTransform();
    // Keeps the world position, so the character does not jump when it leaves the anchor; the
    // rotations are then reset to upright within the new parent.
    interactable->transform()->SetParent(room ? room : parentBeforeCapture.get(), true);
    interactable->transform()->SetLocalRotation(engine::Quaternion::identity());
    if (interactable->View) {
        interactable->View->transform()->SetLocalPosition(Vector3::zero());
        interactable->View->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
    if (TouchDetector) TouchDetector->SetEnabled(false);
    if (interactable->TouchCollider) interactable->TouchCollider->SetEnabled(true);
    // The collider has to be enabled before the running touch is handed to its object. Without a
    // pointer, as when the dock parks the character, no drag follows.
    if (eventData && interactable->TouchCollider)
        InteractableDragAndDrop::TransferTouch(*eventData, interactable->TouchCollider->gameObject());
    if (ICaptureCharacterEvents* events = Events()) events->OnCharacterReleased(interactable);
    // Clears the captor through SetCaptor, which also turns off the character's touch detectors
    // for worn items.
    if (character) character->SetCaptor(nullptr);
    // Cleared last, so the prop's OnCharacterReleased still finds the character recorded here.
    characterCaptured = nullptr;
    isSomeoneCaptured = false;
    parentBeforeCapture = nullptr;
}

void CaptureCharacter::OnTouchDetectorTap() {
    if (ICaptureCharacterEvents* events = Events()) events->OnTouchDetectorTap(characterCaptured.get());
}
