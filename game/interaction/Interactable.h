#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Collider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/InteractableType.h"

class BetweenInteractablesTrigger;
class Character;
class InteractableCluster;
class InteractableDisposable;
class InteractableDragAndDrop;
class InteractableEatable;
class InteractableServing;
class InteractableStorable;
class InteractableWearable;
class InteractableWithCharacter;
class RoomController;

/// The hub of an object the child can touch: it sits on the root with the
/// rigid body and finds the object's facets once, at creation, so receivers
/// only ask whether a facet is there. It also holds the busy flag, the
/// drawing-layer switch used while the object is held, and die/respawn.
class Interactable : public engine::Component {
public:
    static void Fields(engine::FieldTable<Interactable>& t);

    /// The layer drawn on top of the room, used while an object is held.
    static constexpr int TopLayer = 31;

    engine::Ref<engine::GameObject> View;                        ///< the visual; scale, rotation and hiding act on it
    engine::Ref<engine::Rigidbody> Rigidbody;                    ///< physics body of the root
    engine::Ref<engine::Collider2D> TouchCollider;               ///< touch target; its object carries the drag component
    engine::Ref<engine::Collider> SurfaceCollider;               ///< a trigger while something holds the object
    engine::Ref<engine::Collider> BetweenInteractablesCollider;  ///< keeps interactables apart
    engine::Ref<::BetweenInteractablesTrigger> BetweenInteractablesTrigger; ///< overlap detector
    ::InteractableType InteractableType = ::InteractableType::GENERIC;

    void Awake() override;
    void Start() override;
    /// An object thrown out of the house, through a floor, or drifting away
    /// weightless after a return to its start would be gone for good: once it
    /// has been out of the house for a while it pops back in at its start.
    void Update() override;
    /// Out of the house: below every floor (their tops are at y 0), above the
    /// rooms, under the camera (at z −9.7, in front of every floor) or behind
    /// the back walls.
    static bool IsOutOfHouse(const engine::Vector3& position) {
        return position.y < -5 || position.y > 12 || position.z < -9 || position.z > 10;
    }
    /// Seconds spent out there before it comes back.
    static constexpr float LostSeconds = 2;
    /// Seconds between two looks at whether it is lost.
    static constexpr float LostLookSeconds = 0.1f;
    /// Out of the house, or off the screen of its room's camera at each of
    /// the room's places: where the child would not find it again. A
    /// character's room is the one it is listed in; a finger, a seat or the
    /// dock holding it answers for it.
    bool IsLost() const;
    /// The point the lost rule looks at: a character's middle (its feet may
    /// leave the bottom of the picture while the child still sees it), else
    /// the position.
    engine::Vector3 SightPoint() const;

    // Facets, found at creation; null when absent.
    ::InteractableDragAndDrop* DragAndDrop() const;
    ::InteractableWithCharacter* InteractableWithCharacter() const;
    ::InteractableServing* InteractableServing() const;
    ::InteractableStorable* InteractableStorable() const;
    ::InteractableWearable* InteractableWearable() const;
    ::InteractableCluster* InteractableCluster() const;
    ::InteractableDisposable* InteractableDisposable() const;
    ::InteractableEatable* InteractableEatable() const;
    /// The character, when the object is one.
    Character* InteractableCharacter() const;

    void SetBusy(bool busy) { isBusy = busy; }
    bool GetBusy() const { return isBusy; }
    int oldLayerValue() const { return oldLayer; }
    bool useGravityOnStartValue() const { return useGravityOnStart; }

    /// Puts `obj` and its tree on the top layer; a child interactable moves
    /// only its own View tree, its root keeps its layer.
    void SetViewLayerOnTop(engine::GameObject* obj);
    /// Gives the tree its layers back; each child interactable restores its
    /// own View with its own original layer.
    void SetViewLayerOriginal(engine::GameObject* obj);

    /// Removes the object from play: busy, frozen, tweens stopped, inactive;
    /// a drag of it ends quietly.
    void Die();
    /// Thrown out of a prop that held it: a falling body again, solid to the
    /// room and to other things.
    void FallFreely();
    /// Shrinks the object away, then pops it back in at its start.
    void DieAndRespawn();
    /// Shrinks the object away, then pops it back in at `at`.
    void DieAndRespawnAt(const engine::Vector3& at);
    /// Pops the object in at its start; it stays busy until the pop ends.
    /// Needs the drag component's start pose; without one nothing happens.
    void Respawn();
    /// Pops the object in at `at`, with its start rotation.
    void RespawnAt(const engine::Vector3& at);
    /// Puts the object back at its start at once and frees it.
    void RespawnImmediately();
    /// A free object (not busy) goes back to its start at once, a drag of
    /// it ended; for one lost where it is hidden. True when it did.
    bool ReturnIfFree();
    /// A thing let go of in another room than its own (a worn hat carried
    /// there) now lives in that room's view, where the child can see and
    /// take it; a respawn brings it home to its start room.
    void SettleInRoom(RoomController* room);

private:
    /// Back under its start room's view, when it settled in another room.
    void ComeHome();
    void AfterRespawn();
    static void SetTreeOnTop(engine::GameObject* obj);
    void SetTreeOriginal(engine::GameObject* obj);

    engine::Ref<::InteractableDragAndDrop> dragAndDrop;
    engine::Ref<::InteractableWithCharacter> withCharacter;
    engine::Ref<::InteractableServing> serving;
    engine::Ref<::InteractableStorable> storable;
    engine::Ref<::InteractableWearable> wearable;
    engine::Ref<::InteractableCluster> cluster;
    engine::Ref<::InteractableDisposable> disposable;
    engine::Ref<::InteractableEatable> eatable;
    engine::Ref<Character> character;
    engine::Ref<RoomController> homeRoom; ///< the room whose view holds it; none for characters, who change rooms
    engine::Ref<RoomController> startRoom; ///< the room whose view held it at creation
    bool isBusy = false;
    std::int32_t oldLayer = 0;
    bool useGravityOnStart = true;
    float lostSince = -1;   ///< game time it was first seen lost, -1 while it is not
    float nextLostLook = 0; ///< game time of the next look
};
