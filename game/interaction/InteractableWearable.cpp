/*
 * Hangs an object on a character's pivot and later returns it to its former parent, changing its
 * physics, touch and View pose on the way in and undoing that on the way out. OnWearing records
 * the wearer, pivot, former parent and body part, and ReleaseFromWearing depends on those records.
 * Start has to run before either, because it finds the Interactable and the component that is told
 * about both events.
 */
#include "game/interaction/InteractableWearable.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/interaction/IWearableEvents.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/rooms/SceneController.h"

using engine::Vector3;

void InteractableWearable::Fields(engine::FieldTable<InteractableWearable>& t) {
    using W = InteractableWearable;
    t.Field("IsWearableOnHead", &W::IsWearableOnHead);
    t.Field("IsWearableOnHand", &W::IsWearableOnHand);
    t.Field("IsWearableOnBody", &W::IsWearableOnBody);
    t.Field("IgnoreHandRotation", &W::IgnoreHandRotation);
    t.Field("PositionOnWearingHand", &W::PositionOnWearingHand);
    t.Field("RotationOnWearingHand", &W::RotationOnWearingHand);
    t.Field("ScaleOnWearingHand", &W::ScaleOnWearingHand);
    t.Field("PositionOnWearingHead", &W::PositionOnWearingHead);
    t.Field("RotationOnWearingHead", &W::RotationOnWearingHead);
    t.Field("ScaleOnWearingHead", &W::ScaleOnWearingHead);
    t.Field("PositionOnWearingBody", &W::PositionOnWearingBody);
    t.Field("RotationOnWearingBody", &W::RotationOnWearingBody);
    t.Field("ScaleOnWearingBody", &W::ScaleOnWearingBody);
    t.Field("HideHair", &W::HideHair);
    t.State("IsWeared", &W::isWeared);
    t.State("interactable", &W::interactable);
    t.State("characterWhoWearsThis", &W::characterWhoWearsThis);
    t.State("bodyPivot", &W::bodyPivot);
    t.State("oldParent", &W::oldParent);
    t.State("wearableEvents", &W::wearableEventsOwner);
    t.State("bodyPart", &W::bodyPart);
}

Character* InteractableWearable::characterWhoWearsThisValue() const { return characterWhoWearsThis.get(); }

void InteractableWearable::Start() {
    isWeared = false;
    interactable = GetComponent<::Interactable>();
    for (const auto& c : gameObject()->components())
        if (auto* events = dynamic_cast<IWearableEvents*>(c.get())) {
            // The raw interface pointer cannot tell that its component was destroyed, so the owner
            // is kept as a Ref and tested before each use. The search stops at the first match;
            // further IWearableEvents components on the object are not told.
            wearableEventsOwner = c.get();
            wearableEvents = events;
            break;
        }
}

void InteractableWearable::Update() {
    // The touch area stays upright however the wearer's hand turns.
    if (isWeared && interactable && interactable->TouchCollider)
        interactable->TouchCollider->transform()->SetRotation(engine::Quaternion::identity());
}

InteractableWearable::Pose InteractableWearable::PoseFor(CharacterBodyPart part) const {
    switch (part) {
    case CharacterBodyPart::BODY: return {PositionOnWearingBody, RotationOnWearingBody, ScaleOnWearingBody};
    case CharacterBodyPart::HEAD: return {PositionOnWearingHead, RotationOnWearingHead, ScaleOnWearingHead};
    default: break;
    }
    Pose hand{PositionOnWearingHand, RotationOnWearingHand, ScaleOnWearingHand};
    // The stored hand pose is meant for the left hand. For the right arm, position (0.2, 0.1, 0)
    // with rotation (10, 30, -15) becomes (-0.2, 0.1, 0) with (-10, 360, 15); the y angle is
    // replaced, not mirrored.
    if (part == CharacterBodyPart::RIGHTARM && !IgnoreHandRotation) {
        hand.position.x = -hand.position.x;
        // A full turn on y: the mirrored object faces the same way as in the left hand.
        hand.rotation = {-hand.rotation.x, 360.0f, -hand.rotation.z};
    }
    return hand;
}

// Does nothing without a wearer, so it has to be called after characterWhoWearsThis is set and
// before it is cleared.
void InteractableWearable::SetTopHairVisible(bool visible) {
    if (characterWhoWearsThis)
        if (::CharacterPose* pose = characterWhoWearsThis->CharacterPose()) pose->SetTopHairVisible(visible);
}

void InteractableWearable::OnWearing(Character* character, engine::Transform* pivot, CharacterBodyPart part) {
    ::Interactable* item = interactable.get();
    if (item) {
        item->SetBusy(true);
        if (item->TouchCollider) item->TouchCollider->SetEnabled(false);
    }
    characterWhoWearsThis = character;
    bodyPivot = pivot;
    // Read before SetParent below, which would otherwise make the pivot the parent to return to.
    oldParent = transform()->parent();
    bodyPart = part;

    const Pose pose = PoseFor(part);
    if (part == CharacterBodyPart::HEAD && HideHair) SetTopHairVisible(false);
    // The listener runs when the wearer and body part are already recorded, but before the object
    // is on the pivot and before isWeared is set.
    if (wearableEventsOwner && wearableEvents) wearableEvents->OnWearing();

    transform()->SetParent(pivot, false);
    // A hat that fell over on the floor is still put on upright.
    transform()->SetLocalRotation(engine::Quaternion::identity());
    engine::Transform* view = item && item->View ? item->View->transform() : nullptr;
    // Scale and rotation go on the View and position on the root, so the root itself stays aligned
    // with the pivot.
    if (view) view->SetLocalScale(pose.scale);
    transform()->SetLocalPosition(pose.position);
    if (view) view->SetLocalEulerAngles(pose.rotation);

    isWeared = true;
    // Without an Interactable the object is still hung up and marked as worn; only the body and
    // collider changes are skipped.
    if (!item) return;
    if (item->Rigidbody) {
        item->Rigidbody->SetIsKinematic(true);
        item->Rigidbody->SetVelocity(Vector3::zero());
    }
    // Switches off the collider's whole GameObject, which the release has to activate again.
    if (item->BetweenInteractablesCollider) item->BetweenInteractablesCollider->gameObject()->SetActive(false);
    if (item->SurfaceCollider) item->SurfaceCollider->SetIsTrigger(true);
}

void InteractableWearable::ReleaseFromWearing(bool releaseWithForce) {
    ::Interactable* item = interactable.get();
    if (item) item->SetBusy(false);
    // The hair, the listener and the character all come before the clearing below: after it the
    // wearer would be null and the body part NONE.
    if (HideHair && bodyPart == CharacterBodyPart::HEAD) SetTopHairVisible(true);
    if (wearableEventsOwner && wearableEvents) wearableEvents->OnReleaseFromWearing();
    if (characterWhoWearsThis) characterWhoWearsThis->OnReleasedWearable(bodyPart);
    characterWhoWearsThis = nullptr;
    bodyPivot = nullptr;
    bodyPart = CharacterBodyPart::NONE;

    // Keeps the world position, so the object does not jump when it changes parent; only its
    // rotation is then reset.
    transform()->SetParent(oldParent.get(), true);
    transform()->SetLocalRotation(engine::Quaternion::identity());
    isWeared = false;
    if (!item) return;
    // Worn into another room, it stays where it is let go of, not in its own
    // room's hidden view.
    if (engine::Transform* room = SceneController::ActualRoomTransform())
        item->SettleInRoom(room->gameObject()->GetComponent<RoomController>());
    // Update holds this transform at identity in world space while the object is worn; from here
    // on it follows the root again.
    if (item->TouchCollider) item->TouchCollider->transform()->SetLocalRotation(engine::Quaternion::identity());
    if (InteractableDragAndDrop* drag = item->DragAndDrop(); drag && item->View) {
        // Undoes the rotation and scale OnWearing gave the View. Without a drag facet there are no
        // initial values to restore, and the View keeps its worn pose.
        item->View->transform()->SetLocalEulerAngles(drag->GetViewInitialRotation());
        item->View->transform()->SetLocalScale(drag->GetViewInitialScale());
    }
    // Has to come before the force below, since a kinematic body does not respond to forces.
    if (item->Rigidbody) item->Rigidbody->SetIsKinematic(false);
    if (item->SurfaceCollider) item->SurfaceCollider->SetIsTrigger(false);
    if (item->BetweenInteractablesCollider) item->BetweenInteractablesCollider->gameObject()->SetActive(true);
    if (releaseWithForce && item->Rigidbody) {
        const Vector3 local = transform()->localPosition();
        const Vector3 n = local.magnitude() > 0.00001f ? local.normalized() : Vector3::zero();
        // The local position is reduced to length one and weighted per axis: (3, 4, 0) gives n =
        // (0.6, 0.8, 0) and a force of (-60, -160, 0). A position of almost zero length has no
        // direction and gives no force.
        item->Rigidbody->AddForce({-100.0f * n.x, -200.0f * n.y, -350.0f * n.z}, engine::ForceMode::Force);
    }
    if (item->TouchCollider) item->TouchCollider->SetEnabled(true);
}
