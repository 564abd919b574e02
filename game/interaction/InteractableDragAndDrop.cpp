/*
 * Carries an object under a finger by steering its rigid body, and offers it to receivers when it
 * is let go. Pointer events open the drag, record the finger's place and close it; Update turns
 * that place into a velocity and keeps the list of receivers under the object, while FixedUpdate
 * and LateUpdate hold its rotation in check. DragEnd offers the object to the listed receivers in
 * order and, if none takes it, may send it back to its start. EndDragQuietly closes a drag without
 * any offer. IsDragging gates the per-frame work, and the ending flag keeps a release from being
 * entered twice.
 */
#include "game/interaction/InteractableDragAndDrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/flow/GameManager.h"
#include "game/interaction/BetweenInteractablesTrigger.h"
#include "game/interaction/ChangeTransformOnDrag.h"
#include "game/interaction/IDragAndDropEvents.h"
#include "game/interaction/IWhileDragAndDropEvents.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableServing.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/interaction/InteractableWithCharacter.h"
#include "game/ui/UIController.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"
#include "services/config/GameConfig.h"

using engine::Camera;
using engine::Component;
using engine::Mathf;
using engine::Vector3;

namespace {

/// The receiver on a collider's own object: its first live component that
/// implements the receiver protocol.
Component* ReceiverOn(const engine::Collider* collider) {
    if (!collider) return nullptr;
    for (const auto& c : collider->gameObject()->components())
        if (!c->IsDestroyPending() && dynamic_cast<IDragAndDropEvents*>(c.get())) return c.get();
    return nullptr;
}

void SetCharacterReceiversActive(Character* character, bool active) {
    for (CharacterBodyPart part : {CharacterBodyPart::LEFTARM, CharacterBodyPart::RIGHTARM, CharacterBodyPart::HEAD,
                                   CharacterBodyPart::BODY})
        if (engine::BoxCollider* receiver = character->Receiver(part)) receiver->gameObject()->SetActive(active);
}

// Brings an angle into the range from 0 up to but not including 360: -90 gives 270 and 725 gives
// 5. A tiny negative angle such as -0.000000001 rounds to exactly 360 when 360 is added, and the
// last line turns that into 0.
float NormalisedDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d + 0.0f; // + 0 turns -0 into 0
}

} // namespace

void InteractableDragAndDrop::Fields(engine::FieldTable<InteractableDragAndDrop>& t) {
    using D = InteractableDragAndDrop;
    t.Field("Interactable", &D::Interactable);
    t.Field("DraggingMaterial", &D::DraggingMaterial);
    t.Field("BackToStartingPositionWhenReleased", &D::BackToStartingPositionWhenReleased);
    t.Field("OverwriteInitialRotation", &D::OverwriteInitialRotation);
    t.Field("ReceiverToDeactivateOnDrag", &D::ReceiverToDeactivateOnDrag);
    t.State("IsDragging", &D::IsDragging);
    t.Field("OnDragClip", &D::OnDragClip);
    t.Field("OnDropClip", &D::OnDropClip);
    t.State("distanceToCamera", &D::distanceToCamera);
    t.State("minPositionXOnDrag", &D::minPositionXOnDrag);
    t.State("maxPositionXOnDrag", &D::maxPositionXOnDrag);
    t.State("minPositionYOnDrag", &D::minPositionYOnDrag);
    t.State("maxPositionYOnDrag", &D::maxPositionYOnDrag);
    t.State("minPositionZOnDrag", &D::minPositionZOnDrag);
    t.State("maxPositionZOnDrag", &D::maxPositionZOnDrag);
    t.State("velocityStrength", &D::velocityStrength);
    t.State("frameCount", &D::frameCount);
    t.State("dragAndDropReceivers", &D::dragAndDropReceivers);
    t.State("initialPosition", &D::initialPosition);
    t.State("initialScale", &D::initialScale);
    t.State("initialRotation", &D::initialRotation);
    t.State("heldRotation", &D::heldRotation);
    t.State("gestureScreenPosition", &D::gestureScreenPosition);
}

IDragAndDropEvents* InteractableDragAndDrop::receiverAt(int index) const {
    if (index < 0 || index >= receiverCount()) return nullptr;
    // A receiver destroyed since it was listed leaves an empty ref, and the cast of null gives
    // null, so callers have one case to test.
    return dynamic_cast<IDragAndDropEvents*>(dragAndDropReceivers[static_cast<std::size_t>(index)].get());
}

void InteractableDragAndDrop::TellWhileDragAndDrop(bool drop) {
    // Walked by index over refs: a listener may remove another (or the object) as it hears.
    for (std::size_t i = 0; i < whileDragAndDrop.size(); ++i) {
        auto* events = dynamic_cast<IWhileDragAndDropEvents*>(whileDragAndDrop[i].get());
        if (!events) continue;
        if (drop)
            events->OnDrop();
        else
            events->OnDrag();
    }
}

// Creation --------------------------------------------------------------------

void InteractableDragAndDrop::Awake() {
    // FindReceiversUnder clears the list and adds at most this many entries, so refilling it every
    // frame needs no new memory.
    dragAndDropReceivers.reserve(MaxReceiverHits);
    if (!Interactable) return;
    ::Interactable* root = Interactable.get();
    interactableTransform = root->transform();
    interactableRigidbody = root->Rigidbody;
    for (const auto& c : root->gameObject()->components())
        if (dynamic_cast<IWhileDragAndDropEvents*>(c.get())) whileDragAndDrop.emplace_back(c.get());
    changeTransform = root->GetComponent<ChangeTransformOnDrag>();
    // The start pose mixes two spaces: the root's position is in the world, the View's scale and
    // rotation are local. ReturnToStartingPosition tweens each in the same space.
    initialPosition = root->transform()->position();
    if (root->View) {
        initialScale = root->View->transform()->localScale();
        initialRotation = root->View->transform()->localRotation();
    }
    // Remembered so that both ways of ending a drag can undo the switch to DraggingMaterial.
    if (root->SurfaceCollider) oldDraggingMaterial = root->SurfaceCollider->material();
}

void InteractableDragAndDrop::Start() {
    if (GameManager* manager = GameManager::instance())
        manager->gameStateChanged.Subscribe(this, [this] { OnGameStateChanged(); });
}

void InteractableDragAndDrop::OnDestroy() {
    // The subscription is owned by this component and ends with it anyway.
    if (auto* manager = engine::World::Current().FindObjectOfType<GameManager>())
        manager->gameStateChanged.UnsubscribeAll(this);
}

void InteractableDragAndDrop::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    GameState state = manager->gameState();
    // The title screen and the pause end the drag as a normal release, so the object can still be
    // taken by the receiver it is held over.
    if (state == GameState::GameTitle || state == GameState::Paused) CancelDrag();
}

// The gesture -----------------------------------------------------------------

bool InteractableDragAndDrop::GuardRefuses() const {
    // Busy covers, among others, the jump back to the start, during which the object cannot be
    // caught.
    if (!Interactable || Interactable->GetBusy()) return true;
    const ::InteractableStorable* storable = Interactable->InteractableStorable();
    return storable && !storable->CanBeDragged();
}

void InteractableDragAndDrop::OnBeginDrag(engine::PointerEventData&) {
    if (GuardRefuses()) return;
    ::Interactable* root = Interactable.get();
    IsDragging = true;
    gestureScreenPosition = Vector3::zero();
    if (root->View) root->SetViewLayerOnTop(root->View.get());
    if (root->SurfaceCollider) root->SurfaceCollider->SetMaterial(DraggingMaterial.get());
    if (root->BetweenInteractablesCollider) root->BetweenInteractablesCollider->SetEnabled(false);
    if (interactableRigidbody) {
        interactableRigidbody->SetUseGravity(false);
        interactableRigidbody->SetPushLimit(PushSpeed);
        // Cancels the settle time of an earlier drop; the limit just set is to last for this whole
        // drag.
        settledAt = -1;
        // Undoes only the freeze left by ReturnToStartingPosition. A body that is kinematic for
        // another reason is not touched here.
        if (restingAtStart) interactableRigidbody->SetIsKinematic(false);
        // LateUpdate measures the turn of each frame from drawnRotation, so it has to start at the
        // body's present rotation. The rotation to hold keeps the heading alone: a body at (30,
        // 90, 0) is steered towards (0, 90, 0).
        drawnRotation = interactableRigidbody->rotation();
        heldRotation = engine::Quaternion::Euler(0, drawnRotation.eulerAngles().y, 0);
    }
    restingAtStart = false;
    if (ReceiverToDeactivateOnDrag) ReceiverToDeactivateOnDrag->SetActive(false);
    if (changeTransform) changeTransform->ChangeTransformOnStartDrag();
    if (Character* character = root->InteractableCharacter()) {
        character->DisableInteractablesTouchDetectors();
        SetCharacterReceiversActive(character, false); // a character cannot receive its own drop
        character->PlayNormalSound();
    }
    // Storing is asked first and excludes wearing, so at most one of the two lets go of the
    // object.
    if (::InteractableStorable* storable = root->InteractableStorable(); storable && storable->IsStored())
        storable->ReleaseFromStoring();
    else if (::InteractableWearable* wearable = root->InteractableWearable(); wearable && wearable->IsWeared())
        wearable->ReleaseFromWearing(false);
    if (Camera* camera = Camera::main()) {
        float cameraX = camera->transform()->position().x;
        minPositionXOnDrag = cameraX - DragHalfWidth;
        maxPositionXOnDrag = cameraX + DragHalfWidth;
    }
    TellWhileDragAndDrop(false);
    if (::InteractableWithCharacter* with = root->InteractableWithCharacter()) with->ResetCharacterContact();
    Play(OnDragClip.get(), true);
    // Starting empty keeps receivers left over from the last gesture from hearing an exit that
    // belongs to that gesture.
    dragAndDropReceivers.clear();
    frameCount = 0;
}

void InteractableDragAndDrop::OnDrag(engine::PointerEventData& eventData) {
    if (GuardRefuses()) return;
    // The object is aimed at a point above the finger by 6 percent of the screen height, so the
    // finger does not cover it. On a screen 1000 pixels high, a touch at y 400 aims at y 460.
    gestureScreenPosition = Vector3(eventData.position.x,
                                    eventData.position.y + 0.06f * static_cast<float>(engine::Screen::height), 0.0f);
    FindReceiversUnder();
    ++frameCount;
}

// Casts from the camera through the object's root, not through the finger, so what counts is what
// the object itself covers in the picture. Receivers that dropped out of the hits hear OnDragExit,
// then the list is rebuilt from the new hits.
void InteractableDragAndDrop::FindReceiversUnder() {
    // The cast fills only as many entries as it finds; without the reset, hits of the previous
    // call would stay in the rest.
    newRaycastHits = emptyRaycastHits;
    int hitCount = 0;
    if (Camera* camera = Camera::main(); camera && interactableTransform) {
        Vector3 from = camera->transform()->position();
        rayForReceivers = engine::Ray(from, interactableTransform->position() - from);
        hitCount = engine::Physics::RaycastNonAlloc(rayForReceivers, newRaycastHits, ReceiverRayLength,
                                                    layerMaskForReceiversRaycast);
    }
    (void)hitCount;
    // Nearest the camera first: ascending hit z (the camera looks along +z).
    // Empty entries count as z = 0 and are skipped below. Insertion sort:
    // five entries, stable, no allocation.
    auto z = [](const engine::RaycastHit& h) { return h.collider ? h.point.z : 0.0f; };
    // Hits at z 4 and 2 followed by three empty entries become 0, 0, 0, 2, 4: the empty ones move
    // to the front and the real ones stay in order of distance.
    for (std::size_t i = 1; i < newRaycastHits.size(); ++i)
        for (std::size_t j = i; j > 0 && z(newRaycastHits[j]) < z(newRaycastHits[j - 1]); --j)
            std::swap(newRaycastHits[j], newRaycastHits[j - 1]);

    // Runs parallel to the sorted hits, with null where a hit is empty or its object has no
    // receiver.
    std::array<Component*, MaxReceiverHits> hitReceivers{};
    for (std::size_t i = 0; i < newRaycastHits.size(); ++i) hitReceivers[i] = ReceiverOn(newRaycastHits[i].collider);

    // The size is read afresh on each pass because an exit handler may call EndDragQuietly, which
    // clears this list; the loop then simply stops.
    for (std::size_t i = 0; i < dragAndDropReceivers.size(); ++i) {
        Component* previous = dragAndDropReceivers[i].get();
        if (!previous) continue;
        bool stillHit = false;
        for (Component* r : hitReceivers) stillHit = stillHit || r == previous;
        if (!stillHit)
            if (auto* events = dynamic_cast<IDragAndDropEvents*>(previous)) events->OnDragExit(Interactable.get());
    }
    // The order of the hits is kept, and it matters: DragEnd offers the object in this order, so
    // the receiver nearest the camera is asked first.
    dragAndDropReceivers.clear();
    for (Component* r : hitReceivers)
        if (r) dragAndDropReceivers.emplace_back(r);
}

void InteractableDragAndDrop::Update() {
    if (!IsDragging) {
        // Ends the settle time begun by Settle. Setting settledAt back to -1 makes this happen
        // once for each drop.
        if (settledAt >= 0 && engine::Time::time() >= settledAt) {
            settledAt = -1;
            if (interactableRigidbody) interactableRigidbody->SetPushLimit(0);
        }
        return;
    }
    Camera* camera = Camera::main();
    if (camera && interactableTransform && interactableRigidbody) {
        Vector3 cameraPosition = camera->transform()->position();
        Vector3 rootPosition = interactableTransform->position();
        // The box goes with the camera: a thing held while it pans stays under the finger.
        minPositionXOnDrag = cameraPosition.x - DragHalfWidth;
        maxPositionXOnDrag = cameraPosition.x + DragHalfWidth;
        // The distance is taken to a point 7 above the root. With the camera at (0, 5, -10) and
        // the root at (0, -2, 0), that point is (0, 5, 0) and the distance is 10.
        distanceToCamera = (rootPosition + Vector3(0, 7, 0) - cameraPosition).magnitude();
        engine::Ray ray = camera->ScreenPointToRay(gestureScreenPosition);
        // Goes that far along the ray through the aimed point; the clamps below then keep the
        // target inside the drag box, however far out the finger is.
        Vector3 target = cameraPosition + ray.direction * distanceToCamera;
        target.x = Mathf::Clamp(target.x, minPositionXOnDrag, maxPositionXOnDrag);
        target.y = Mathf::Clamp(target.y, minPositionYOnDrag, maxPositionYOnDrag);
        target.z = Mathf::Clamp(target.z, minPositionZOnDrag, maxPositionZOnDrag);
        // A velocity in proportion to the gap makes the body slow down as it arrives, and leaves
        // it to the simulation to stop it at what it meets. Setting the position directly would
        // carry it through walls.
        interactableRigidbody->SetVelocity(velocityStrength * (target - rootPosition));
    }
    // The object trails the finger and a finger held still sends no drag
    // events, so the list follows the object every frame: what it was
    // carried over and held above is what it is let go on.
    FindReceiversUnder();
    if (!IsDragging) return; // a receiver left behind may have ended it
    // By index: a receiver may end the drag from inside its call.
    for (std::size_t i = 0; i < dragAndDropReceivers.size(); ++i)
        if (auto* events = dynamic_cast<IDragAndDropEvents*>(dragAndDropReceivers[i].get()))
            events->OnDraggingOver(Interactable.get());
}

void InteractableDragAndDrop::FixedUpdate() {
    // Bumps while steered fast would spin the body freely (nothing slows a
    // weightless turn), so each step its turn is set afresh: back towards
    // upright, never faster than a hand turns a toy. It still gives way to
    // what it meets, so it slides round a chair back instead of catching.
    if (!IsDragging || !interactableRigidbody || interactableRigidbody->isKinematic()) return;
    // The turn that leads from the present rotation to the held one, in world axes, as the angular
    // velocity needs it.
    engine::Quaternion off = heldRotation * engine::Quaternion::Inverse(interactableRigidbody->rotation());
    if (off.w < 0) off = engine::Quaternion(-off.x, -off.y, -off.z, -off.w); // the short way round
    float degrees = 0;
    Vector3 axis;
    off.ToAngleAxis(degrees, axis);
    // The speed falls with the angle that is left, so the body eases upright and does not swing
    // past; the cap matters only for large angles. At 90 degrees off, the value before the cap is
    // 1.57 times UprightPerSecond.
    float speed = std::min(degrees * Mathf::Deg2Rad * UprightPerSecond, MaxHeldTurnSpeed);
    interactableRigidbody->SetAngularVelocity(axis * speed);
}

void InteractableDragAndDrop::LateUpdate() {
    if (!IsDragging || !interactableRigidbody || interactableRigidbody->isKinematic()) return;
    engine::Quaternion now = interactableRigidbody->rotation();
    // The simulation may step several times between two pictures, so the turn is limited once more
    // per drawn frame. The limited rotation is written back to the body, so the next step goes on
    // from what was shown.
    if (engine::Quaternion::Angle(drawnRotation, now) > MaxHeldTurnPerFrame) {
        now = engine::Quaternion::RotateTowards(drawnRotation, now, MaxHeldTurnPerFrame);
        interactableRigidbody->SetRotation(now);
    }
    drawnRotation = now;
}

void InteractableDragAndDrop::OnEndDrag(engine::PointerEventData&) {
    // Both the end-drag and the pointer-up event lead here; the one that comes second finds
    // IsDragging false and does nothing.
    if (!IsDragging || GuardRefuses()) return;
    DragEnd();
}

void InteractableDragAndDrop::OnPointerUp(engine::PointerEventData& eventData) { OnEndDrag(eventData); }

void InteractableDragAndDrop::CancelDrag() {
    if (!IsDragging) return;
    // An empty event will do, because OnEndDrag does not read it.
    engine::PointerEventData none;
    OnPointerUp(none);
}

// Undoes what the drag changed on the object but offers it to no receiver, plays no sound and does
// not call the drag listeners. Receivers it was over hear only the exit.
void InteractableDragAndDrop::EndDragQuietly() {
    // During a release the release itself finishes the drag.
    if (!IsDragging || ending || !Interactable) return;
    ::Interactable* root = Interactable.get();
    if (root->View) root->SetViewLayerOriginal(root->View.get());
    if (root->SurfaceCollider) root->SurfaceCollider->SetMaterial(oldDraggingMaterial.get());
    if (root->BetweenInteractablesCollider) root->BetweenInteractablesCollider->SetEnabled(true);
    if (ReceiverToDeactivateOnDrag) ReceiverToDeactivateOnDrag->SetActive(true);
    if (interactableRigidbody) {
        interactableRigidbody->SetVelocity(Vector3::zero());
        interactableRigidbody->SetUseGravity(true);
    }
    Settle();
    IsDragging = false; // first: an exit handler may dispose of the object again
    gestureScreenPosition = Vector3::zero();
    for (std::size_t i = 0; i < dragAndDropReceivers.size(); ++i) {
        // A copy of the ref, since the handler may empty the list while it is being told.
        engine::Ref<Component> receiver = dragAndDropReceivers[i];
        if (auto* events = dynamic_cast<IDragAndDropEvents*>(receiver.get())) events->OnDragExit(root);
    }
    dragAndDropReceivers.clear();
}

void InteractableDragAndDrop::DragEnd() {
    if (ending) return;
    // Receivers run in the middle of this method and may dispose of the object; the flag makes
    // EndDragQuietly leave the work to this release.
    ending = true;
    ::Interactable* root = Interactable.get();
    engine::Rigidbody* body = interactableRigidbody.get();
    if (root->View) root->SetViewLayerOriginal(root->View.get());
    if (root->SurfaceCollider) root->SurfaceCollider->SetMaterial(oldDraggingMaterial.get());
    // The collider goes back before the overlap push: changing a body's
    // colliders rebuilds it in the simulation, which drops forces added before.
    if (root->BetweenInteractablesCollider) root->BetweenInteractablesCollider->SetEnabled(true);
    if (root->BetweenInteractablesTrigger && root->BetweenInteractablesTrigger->IsTouchingOtherInteractableTrigger && body)
        if (Camera* camera = Camera::main())
            body->AddForce(-1.0f * camera->transform()->forward(), engine::ForceMode::Force);
    if (Character* character = root->InteractableCharacter()) {
        character->EnableInteractablesTouchDetectors();
        SetCharacterReceiversActive(character, true);
    }
    if (body) {
        // A release keeps a twentieth of the carrying speed, so 20 becomes 1 and the object drops
        // more than it flies. After too few drag events it starts from rest. frameCount counts
        // OnDrag calls, not drawn frames.
        body->SetVelocity(frameCount < MinFramesForReleaseVelocity ? Vector3::zero() : body->velocity() * 0.05f);
        body->SetUseGravity(true);
    }
    Settle();
    if (ReceiverToDeactivateOnDrag) ReceiverToDeactivateOnDrag->SetActive(true);

    // Each receiver hears the exit before it is offered the object, and the first that answers
    // true ends the search.
    bool taken = false;
    for (std::size_t i = 0; i < dragAndDropReceivers.size() && !taken; ++i) {
        engine::Ref<Component> receiver = dragAndDropReceivers[i];
        auto* events = dynamic_cast<IDragAndDropEvents*>(receiver.get());
        if (!events) continue;
        events->OnDragExit(root);
        // Tested again because the exit handler just called may have destroyed the receiver.
        if (receiver) taken = events->OnDragEndedOverThis(root);
    }
    if (!taken && BackToStartingPositionWhenReleased) {
        ReturnToStartingPosition();
    } else if (changeTransform) {
        // OnEndDrag lets no busy object through, so a flag set by now was set during this release.
        // The object is then in other hands, and tweens of its transform would work against them.
        if (root->GetBusy()) {
            changeTransform->RemoveTweeners();
        } else {
            changeTransform->ChangeTransformOnEndDrag();
            // Adds a push of 2 along +z, into the room and away from the camera, on top of the
            // reduced release speed.
            if (body) body->SetVelocity(body->velocity() + Vector3(0, 0, 2));
        }
    }
    TellWhileDragAndDrop(true);
    if (::InteractableWithCharacter* with = root->InteractableWithCharacter()) with->ResetCharacterContact();
    Play(OnDropClip.get(), false);
    gestureScreenPosition = Vector3::zero();
    // Cleared only here, so receivers and listeners called above still see the object as dragged.
    IsDragging = false;
    // Looked up quietly: a room played without the persistent UI has no breaks.
    if (services::GameConfig::ShowAdsDrag)
        if (auto* ui = engine::World::Current().FindObjectOfType<UIController>()) ui->ShowTimeBreak();
    ending = false;
}

void InteractableDragAndDrop::ReturnToStartingPosition() {
    ::Interactable* root = Interactable.get();
    if (::InteractableServing* serving = root->InteractableServing()) serving->CancelServingTransition();
    // Set before the jump starts, so that no new gesture can take hold until the callback clears
    // it.
    root->SetBusy(true);
    // Kinematic for the jump and after it: a body the simulation still moved
    // would be pushed off its start by what it meets there and, weightless,
    // drift away.
    if (interactableRigidbody) {
        interactableRigidbody->SetUseGravity(false);
        interactableRigidbody->SetVelocity(Vector3::zero());
        interactableRigidbody->SetIsKinematic(true);
    }
    // Tells the next OnBeginDrag that the body was frozen here and has to be freed; otherwise the
    // object could not follow the finger.
    restingAtStart = true;
    // Off during the flight, so the object does not push others aside on its way; the callback
    // switches it on again.
    if (root->BetweenInteractablesCollider) root->BetweenInteractablesCollider->SetEnabled(false);
    if (root->View) {
        engine::Transform* view = root->View->transform();
        // Scale and rotation take 0.28 seconds and the jump 0.4, so the View has its start look
        // before the object lands.
        engine::Tweens::DOScale(view, initialScale, 0.28f);
        engine::Tweens::DOLocalRotate(view, initialRotation.eulerAngles(), 0.28f);
    }
    // The object may be destroyed during the jump, so the callback goes through a Ref and tests
    // it.
    engine::Ref<InteractableDragAndDrop> self(this);
    engine::Tweens::DOJump(root->transform(), initialPosition, 1.0f, 1, 0.4f).OnComplete([self] {
        if (!self || !self->Interactable) return;
        ::Interactable* r = self->Interactable.get();
        r->SetBusy(false);
        // Sets the exact start position, so that nothing left over from the tween adds up over
        // many returns.
        r->transform()->SetPosition(self->initialPosition);
        if (self->interactableRigidbody) self->interactableRigidbody->SetVelocity(Vector3::zero());
        if (r->BetweenInteractablesCollider) r->BetweenInteractablesCollider->SetEnabled(true);
        // Gravity stays off until the next drag end.
    });
}

// Keeps the push limit on for SettleSeconds after the drag, so an object let go inside another is
// eased out and not flung away. Update takes the limit off when the time is up.
void InteractableDragAndDrop::Settle() {
    if (!interactableRigidbody) return;
    interactableRigidbody->SetPushLimit(PushSpeed, true);
    settledAt = engine::Time::time() + SettleSeconds;
}

Vector3 InteractableDragAndDrop::GetViewInitialRotation() const {
    // With the overwrite flag the View's own start rotation is ignored and callers get zero on
    // each axis.
    if (OverwriteInitialRotation) return Vector3::zero();
    Vector3 e = initialRotation.eulerAngles();
    return {NormalisedDegrees(e.x), NormalisedDegrees(e.y), NormalisedDegrees(e.z)};
}

// Hands a running gesture to another object without the finger lifting. The order matters: the old
// object hears the end while the event still names it, then both pointer fields change, so later
// drag and release events reach the new object, and only then does its drag begin.
void InteractableDragAndDrop::TransferTouch(engine::PointerEventData& eventData, engine::GameObject* newTouchObject) {
    engine::ExecuteEvents::EndDrag(eventData.pointerPress.get(), eventData);
    eventData.pointerDrag = newTouchObject;
    eventData.pointerPress = newTouchObject;
    engine::ExecuteEvents::BeginDrag(newTouchObject, eventData);
}

void InteractableDragAndDrop::Play(engine::AudioClip* own, bool dragSound) {
    engine::AudioClip* clip = own;
    // The object's own clip wins; the scene's shared clip for dragging or dropping stands in when
    // it has none.
    if (!clip)
        if (SceneSound* shared = SceneSound::instance()) clip = dragSound ? shared->OnDrag.get() : shared->OnDrop.get();
    if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
        kit->PlayClip(clip, BramwickKit::SoundKitChannel::SFX_CHANNEL);
}
