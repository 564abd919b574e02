/*
 * Keeps what belongs to one character: four wearable slots, the seat that holds it, its parking in
 * the selection dock and its room. Each body part has a slot, a touch detector and a receiver,
 * found by the same enum value and walked in one shared order. Parking saves the local transform,
 * parent and captor, then releases the seat; restoring puts them back and offers the character to
 * its old seat again. ReturnToItsRoom brings a lost character back, either into the dock or to a
 * free spot in the room on show.
 */
#include "game/characters/Character.h"

#include <array>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "game/characters/CaptureCharacter.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/CharacterSelectionButton.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/characters/CharacterSelectionDockSlider.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/InteractableWearable.h"
#include "game/rooms/SceneController.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using engine::Vector3;

namespace {
// The order every walk over the slots takes.
constexpr CharacterBodyPart SlotOrder[] = {CharacterBodyPart::LEFTARM, CharacterBodyPart::RIGHTARM,
                                           CharacterBodyPart::HEAD, CharacterBodyPart::BODY};
} // namespace

void Character::Fields(engine::FieldTable<Character>& t) {
    using C = Character;
    t.Field("CharacterName", &C::CharacterName);
    t.Field("HeadPivot", &C::HeadPivot);
    t.Field("LeftHandPivot", &C::LeftHandPivot);
    t.Field("LeftHandNoRotationPivot", &C::LeftHandNoRotationPivot);
    t.Field("RightHandPivot", &C::RightHandPivot);
    t.Field("RightHandNoRotationPivot", &C::RightHandNoRotationPivot);
    t.Field("BodyPivot", &C::BodyPivot);
    t.Field("LeftHandTouchDetector", &C::LeftHandTouchDetector);
    t.Field("RightHandTouchDetector", &C::RightHandTouchDetector);
    t.Field("HeadTouchDetector", &C::HeadTouchDetector);
    t.Field("BodyTouchDetector", &C::BodyTouchDetector);
    t.Field("CanCatchInteractables", &C::CanCatchInteractables);
    t.Field("IsCaptured", &C::IsCaptured);
    t.Field("selectionButton", &C::selectionButton);
    t.Field("IsBoy", &C::IsBoy);
    t.Field("LeftHandInteractable", &C::LeftHandInteractable);
    t.Field("RightHandInteractable", &C::RightHandInteractable);
    t.Field("HeadInteractable", &C::HeadInteractable);
    t.Field("BodyInteractable", &C::BodyInteractable);
    t.Field("ActualRoomNumber", &C::ActualRoomNumber);
    t.Field("LeftArmReceiver", &C::LeftArmReceiver);
    t.Field("RightArmReceiver", &C::RightArmReceiver);
    t.Field("HeadReceiver", &C::HeadReceiver);
    t.Field("BodyReceiver", &C::BodyReceiver);
    t.Field("isCharacterInDock", &C::isCharacterInDock);
    t.State("interactable", &C::interactable);
    t.State("characterPosition", &C::characterPosition);
    t.State("characterRotation", &C::characterRotation);
    t.State("characterScale", &C::characterScale);
    t.State("oldCharacterCaptor", &C::oldCharacterCaptor);
    t.State("CharacterPose", &C::characterPose);
    t.State("characterCaptor", &C::characterCaptor);
    t.State("parentBeforeDock", &C::parentBeforeDock);
}

void Character::Awake() {
    interactable = GetComponent<::Interactable>();
    characterPose = GetComponent<::CharacterPose>();
}

void Character::Start() { DisableInteractablesTouchDetectors(); }

::CharacterPose* Character::CharacterPose() const { return characterPose.get(); }
::Interactable* Character::interactableValue() const { return interactable.get(); }
CaptureCharacter* Character::characterCaptorValue() const { return characterCaptor.get(); }
CaptureCharacter* Character::oldCharacterCaptorValue() const { return oldCharacterCaptor.get(); }

// Returns the slot itself rather than the item, so callers can fill or empty it. NONE has no slot
// and gives null; the walks over SlotOrder never pass NONE and may dereference the result.
engine::Ref<InteractableWearable>* Character::Slot(CharacterBodyPart bodyPart) {
    switch (bodyPart) {
    case CharacterBodyPart::LEFTARM: return &LeftHandInteractable;
    case CharacterBodyPart::RIGHTARM: return &RightHandInteractable;
    case CharacterBodyPart::HEAD: return &HeadInteractable;
    case CharacterBodyPart::BODY: return &BodyInteractable;
    case CharacterBodyPart::NONE: break;
    }
    return nullptr;
}

engine::BoxCollider2D* Character::TouchDetector(CharacterBodyPart bodyPart) const {
    switch (bodyPart) {
    case CharacterBodyPart::LEFTARM: return LeftHandTouchDetector.get();
    case CharacterBodyPart::RIGHTARM: return RightHandTouchDetector.get();
    case CharacterBodyPart::HEAD: return HeadTouchDetector.get();
    case CharacterBodyPart::BODY: return BodyTouchDetector.get();
    case CharacterBodyPart::NONE: break;
    }
    return nullptr;
}

engine::BoxCollider* Character::Receiver(CharacterBodyPart bodyPart) const {
    switch (bodyPart) {
    case CharacterBodyPart::LEFTARM: return LeftArmReceiver.get();
    case CharacterBodyPart::RIGHTARM: return RightArmReceiver.get();
    case CharacterBodyPart::HEAD: return HeadReceiver.get();
    case CharacterBodyPart::BODY: return BodyReceiver.get();
    case CharacterBodyPart::NONE: break;
    }
    return nullptr;
}

// Detectors and receivers ------------------------------------------------------

void Character::SetCaptor(CaptureCharacter* newCharacterCaptor) {
    // Runs for seating and for release alike, as both go through here.
    DisableInteractablesTouchDetectors();
    characterCaptor = newCharacterCaptor;
}

void Character::DisableInteractablesTouchDetectors() {
    for (CharacterBodyPart part : SlotOrder)
        if (engine::BoxCollider2D* detector = TouchDetector(part)) detector->SetEnabled(false);
}

void Character::EnableInteractablesTouchDetectors() {
    // Only turns detectors on, and only over filled slots; one over an empty slot is left as it
    // is. SetTouchDetectorsState(true) differs in that it switches those off.
    for (CharacterBodyPart part : SlotOrder)
        if (engine::BoxCollider2D* detector = TouchDetector(part); detector && *Slot(part)) detector->SetEnabled(true);
}

void Character::SetTouchDetectorsState(bool isEnabled) {
    for (CharacterBodyPart part : SlotOrder)
        if (engine::BoxCollider2D* detector = TouchDetector(part))
            detector->SetEnabled(isEnabled && static_cast<bool>(*Slot(part)));
}

// Unlike the detectors, receivers do not depend on the slots: they are where an item can be put
// on, so an empty slot needs one too.
void Character::SetReceiversState(bool isEnabled) {
    for (CharacterBodyPart part : SlotOrder)
        if (engine::BoxCollider* receiver = Receiver(part)) receiver->SetEnabled(isEnabled);
}

void Character::PlayNormalSound() {
    SceneSound* sounds = SceneSound::instance();
    // An empty list leaves before the random draw, which would have no valid index to give.
    if (!sounds || sounds->KidNormalSounds.empty()) return;
    const auto count = static_cast<int>(sounds->KidNormalSounds.size());
    engine::AudioClip* clip = sounds->KidNormalSounds[static_cast<std::size_t>(engine::Random::Range(0, count))].get();
    if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
        kit->PlayClip(clip, BramwickKit::SoundKitChannel::VOICE_CHANNEL);
}

// Wearables -------------------------------------------------------------------

void Character::ReleaseWearables(bool withForce) {
    for (CharacterBodyPart part : SlotOrder)
        if (InteractableWearable* worn = Slot(part)->get()) worn->ReleaseFromWearing(withForce);
}

void Character::OnReleasedWearable(CharacterBodyPart bodyPart) {
    engine::Ref<InteractableWearable>* slot = Slot(bodyPart);
    if (!slot) return;
    *slot = nullptr;
    if (engine::BoxCollider2D* detector = TouchDetector(bodyPart)) detector->SetEnabled(false);
}

void Character::OnDragInteractable(::Interactable* item, CharacterBodyPart bodyPart) {
    InteractableWearable* wearable = item ? item->InteractableWearable() : nullptr;
    // Anything that cannot be worn is ignored, and the item already in the slot stays on.
    if (!wearable) return;
    engine::Transform* pivot = nullptr;
    if (engine::Ref<InteractableWearable>* slot = Slot(bodyPart)) {
        if (InteractableWearable* previous = slot->get()) {
            // The old item goes before the new one is stored. If its release reports back through
            // OnReleasedWearable, that clears the old entry and not the new one.
            previous->ReleaseFromWearing(true); // it flies off
            *slot = nullptr;
        }
        switch (bodyPart) {
        case CharacterBodyPart::LEFTARM:
            // An item that ignores the hand's rotation hangs from a separate pivot.
            pivot = wearable->IgnoreHandRotation ? LeftHandNoRotationPivot.get() : LeftHandPivot.get();
            break;
        case CharacterBodyPart::RIGHTARM:
            pivot = wearable->IgnoreHandRotation ? RightHandNoRotationPivot.get() : RightHandPivot.get();
            break;
        case CharacterBodyPart::HEAD: pivot = HeadPivot.get(); break;
        // Covers BODY; NONE has no slot and does not get this far.
        default: pivot = BodyPivot.get(); break;
        }
        *slot = wearable;
        if (engine::BoxCollider2D* detector = TouchDetector(bodyPart)) detector->SetEnabled(true);
    }
    // Also called for NONE, with a null pivot and no slot changed.
    wearable->OnWearing(this, pivot, bodyPart);
}

// Dock ------------------------------------------------------------------------

void Character::SaveCharacterTransformValues() {
    // Parking twice would otherwise save the dock's own zero position and unit scale over the real
    // ones.
    if (isCharacterInDock) return; // the values from the parking stay
    engine::Transform* t = transform();
    characterPosition = t->localPosition();
    characterRotation = t->localEulerAngles();
    characterScale = t->localScale();
    // The seat is remembered so that RestoreCharacterFromDock can put the character back on it.
    oldCharacterCaptor = characterCaptor;
    parentBeforeDock = t->parent();
}

void Character::SetCharacterInSelectionBar() {
    // Has to come before the release, which clears the captor and changes the parent that are
    // saved here.
    SaveCharacterTransformValues();
    if (IsCaptured && characterCaptor) characterCaptor->ReleaseCapturedCharacter(nullptr);
    // Set after saving, since SaveCharacterTransformValues does nothing once the flag is on.
    isCharacterInDock = true;
    ::Interactable* self = interactable.get();
    if (self && self->Rigidbody) {
        self->Rigidbody->SetUseGravity(false);
        self->Rigidbody->SetIsKinematic(true);
    }
    if (self && self->SurfaceCollider) self->SurfaceCollider->SetEnabled(false);
    SetTouchDetectorsState(false);
    SetReceiversState(false);
    if (self && self->TouchCollider) self->TouchCollider->SetEnabled(false);
    if (characterPose) characterPose->ShowAnimation("Idle");
    engine::Transform* view = selectionButton ? selectionButton->view.get() : nullptr;
    // Without a button the character is already frozen and marked as docked; only the move into
    // the dock is skipped, so it stays where it was.
    if (!view) {
        engine::Debug::LogWarning("Character " + gameObject()->name() + " has no dock button to park in");
        return;
    }
    // The old local values mean nothing under the button's view, so position, rotation and scale
    // are all reset to fill it.
    transform()->SetParent(view, false);
    transform()->SetLocalPosition(Vector3::zero());
    transform()->SetLocalRotation(engine::Quaternion::identity());
    transform()->SetLocalScale(Vector3::one());
}

void Character::OnCharacterPulledFromDock() {
    // Of the saved values only the scale is used. Parent and position are left alone here, unlike
    // in RestoreCharacterFromDock.
    transform()->SetLocalScale(characterScale);
    transform()->SetLocalRotation(engine::Quaternion::identity());
    ::Interactable* self = interactable.get();
    if (self && self->SurfaceCollider) self->SurfaceCollider->SetEnabled(true);
    if (self && self->TouchCollider) self->TouchCollider->SetEnabled(true);
    if (self && self->Rigidbody) self->Rigidbody->SetIsKinematic(false);
    isCharacterInDock = false;
}

void Character::RestoreCharacterFromDock() {
    // A character already pulled out has the flag off, so its saved place is not forced on it.
    if (!isCharacterInDock) return;
    engine::Transform* room = SceneController::ActualRoomTransform();
    // The parent is set first because the saved position, rotation and scale are local values and
    // are applied beneath it.
    transform()->SetParent(room ? room : parentBeforeDock.get(), false);
    SetReceiversState(true);
    transform()->SetLocalPosition(characterPosition);
    transform()->SetLocalEulerAngles(characterRotation);
    transform()->SetLocalScale(characterScale);
    ::Interactable* self = interactable.get();
    if (self && self->TouchCollider) self->TouchCollider->SetEnabled(true);
    if (self && self->SurfaceCollider) self->SurfaceCollider->SetEnabled(true);
    if (self && self->Rigidbody) self->Rigidbody->SetIsKinematic(false);
    // Seating comes after the colliders and the body are switched back on, because it turns the
    // touch collider off and the body kinematic again. If the seat was taken in the meantime, its
    // prop gets the offer and the character stays at the restored position.
    if (CaptureCharacter* captor = oldCharacterCaptor.get()) {
        // Cleared before the call, so the old seat is used for one return only.
        oldCharacterCaptor = nullptr;
        captor->OnDragEndedOverThis(self);
    }
    isCharacterInDock = false;
}

void Character::MoveToNewRoom(int newRoom) {
    // Leaves the seat first, so the old seat does not go on holding a character that has changed
    // rooms.
    if (IsCaptured && characterCaptor) characterCaptor->ReleaseCapturedCharacter(nullptr);
    if (engine::World* world = engine::World::TryCurrent())
        if (SceneController* scene = world->FindObjectOfType<SceneController>()) {
            // ActualRoomNumber still names the old room here, which is why it is updated last. The
            // arrival is reported to the room the scene shows; newRoom is only stored.
            if (RoomController* previous = scene->GetRoom(ActualRoomNumber)) previous->OnCharacterLeft(this);
            if (RoomController* current = scene->GetActualRoom()) current->OnCharacterJoined(this);
        }
    ActualRoomNumber = newRoom;
}

// Lost ------------------------------------------------------------------------

namespace {
/// Nobody stands there: no other character near it (one may be on its way
/// there, placed this frame), no other body's solid collider where it would stand.
bool PlaceIsFree(const Character& self, const Vector3& feet) {
    if (engine::World* world = engine::World::TryCurrent())
        for (const Character* other : world->FindObjectsOfType<Character>()) {
            const Vector3 d = other->transform()->position() - feet;
            // Compares squared distances on the floor, ignoring height. The factor 0.8 makes the
            // limit about 0.89 of ReturnSpacing, so a character standing exactly one spacing away,
            // at the neighbouring place, does not block this one.
            if (other != &self && d.x * d.x + d.z * d.z < 0.8f * Character::ReturnSpacing * Character::ReturnSpacing)
                return false;
        }
    std::array<engine::Collider*, 16> hits{};
    // Looks at a sphere of radius 0.5 around SightHeight above the feet, and at no more than 16
    // colliders.
    const int n = engine::Physics::OverlapSphereNonAlloc(feet + Vector3(0, Character::SightHeight, 0), 0.5f, hits);
    const engine::Rigidbody* own = self.interactableValue() ? self.interactableValue()->Rigidbody.get() : nullptr;
    for (int i = 0; i < n; ++i) {
        const engine::Collider* c = hits[static_cast<std::size_t>(i)];
        // Triggers, colliders without a body and the character's own body do not count, so fixed
        // scenery never makes a place taken.
        if (c && !c->isTrigger() && c->attachedRigidbody() && c->attachedRigidbody() != own) return false;
    }
    return true;
}
} // namespace

bool Character::ReturnToItsRoom() {
    SceneController* scene = SceneController::instance();
    ::Interactable* self = interactable.get();
    // False means that nothing was moved, and the caller has to deal with the lost character in
    // some other way.
    if (!scene || !self || !scene->HasRoom(ActualRoomNumber)) return false;
    if (ActualRoomNumber != scene->GetActualRoomNumber()) {
        // Out of the picture anyway: it waits in the dock, as every
        // character of another room does while the dock is open.
        CharacterSelectionButton* button = selectionButton.get();
        if (!button) return false;
        CharacterSelectionDock* dock = scene->CharacterSelection.get();
        // An open dock takes the character in at index 0; otherwise its button parks it directly.
        if (dock && dock->slider && dock->slider->dockOpened) dock->AddCharacterToDock(this, 0);
        else button->Park();
        return true;
    }
    // The room's camera place nearest the camera: the one it shows, or is
    // moving to.
    const engine::Camera* camera = engine::Camera::main();
    const float cameraX = camera ? camera->transform()->position().x : 0.0f;
    float x = SceneController::ArrivalX(ActualRoomNumber);
    // A NaN pan is passed over, leaving the arrival place. With the camera at 9, an arrival at 0
    // and a pan at 10, the distances are 9 and 1, so x becomes 10; on a tie the arrival place
    // stays.
    if (const float pan = SceneController::PanX(ActualRoomNumber);
        !std::isnan(pan) && std::fabs(pan - cameraX) < std::fabs(x - cameraX))
        x = pan;
    const float y = self->DragAndDrop() ? self->DragAndDrop()->GetInitialPosition().y : 0.0f;
    // Stays the middle place if all seven candidates are taken, so the character comes back in any
    // case.
    Vector3 place(x, y, ReturnDepth);
    // From the middle outwards, the first place where it lands on nobody.
    for (int step = 0; step < 7; ++step) {
        // Steps 0 to 6 give 0, -1, 1, -2, 2, -3, 3. With x at 10 and a spacing of 2, the places
        // tried would be 10, 8, 12, 6, 14, 4 and 16.
        const float side = static_cast<float>((step + 1) / 2) * ((step % 2) ? -1.0f : 1.0f);
        const Vector3 candidate(x + side * ReturnSpacing, y, ReturnDepth);
        if (PlaceIsFree(*this, candidate)) {
            place = candidate;
            break;
        }
    }
    // There at once, shrunk away out of sight, so the next lost one sees the place taken.
    self->DieAndRespawnAt(place);
    transform()->SetPosition(place);
    return true;
}
