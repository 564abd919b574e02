#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"

class ChangeTransformOnDrag;
class IDragAndDropEvents;
class IWhileDragAndDropEvents;
class Interactable;

/// Turns one finger's drag on an interactable's touch child into play: the
/// object is lifted onto the top layer, steered by its rigid body towards a
/// point above the finger inside a box in front of the camera, and at
/// release offered to the receivers under it, nearest first, until one takes
/// it; otherwise it falls with a little of its speed or jumps back to its start.
class InteractableDragAndDrop : public engine::Component,
                                public engine::IBeginDragHandler,
                                public engine::IDragHandler,
                                public engine::IEndDragHandler,
                                public engine::IPointerUpHandler {
public:
    static void Fields(engine::FieldTable<InteractableDragAndDrop>& t);

    static constexpr int ReceiverLayer = 13;
    /// How far along x from the camera a drag may carry its object.
    static constexpr float DragHalfWidth = 4.5f;
    static constexpr int MaxReceiverHits = 5;
    static constexpr float ReceiverRayLength = 15.0f;
    /// Drag events below this count make a release a tap: no speed is kept.
    static constexpr int MinFramesForReleaseVelocity = 5;
    /// m/s: what a held object bumps into moves at most this fast, like a
    /// child's push; a swing of the finger shoves, it does not hurl.
    static constexpr float PushSpeed = 3.0f;
    /// Seconds after a release that the object and what it lands on are
    /// still held to PushSpeed, while it settles.
    static constexpr float SettleSeconds = 1.0f;
    /// Per second: how fast a held thing is turned back to standing upright,
    /// as a share of how far it leans; a bump tilts it, it never tumbles.
    static constexpr float UprightPerSecond = 12.0f;
    /// rad/s: the fastest a held thing turns, bumped or righting itself.
    static constexpr float MaxHeldTurnSpeed = 4.0f;
    /// Degrees: the most a held thing turns between two drawn frames, however
    /// hard one contact kicks it inside a physics step.
    static constexpr float MaxHeldTurnPerFrame = 6.0f;

    engine::Ref<::Interactable> Interactable;          ///< the object this drags
    engine::Ref<engine::PhysicMaterial> DraggingMaterial; ///< on the surface collider while dragged
    bool BackToStartingPositionWhenReleased = false;   ///< a release nobody takes jumps back to the start
    bool OverwriteInitialRotation = false;             ///< the start rotation reads as zero
    engine::Ref<engine::GameObject> ReceiverToDeactivateOnDrag; ///< hidden while dragged; none: nothing
    bool IsDragging = false;
    engine::Ref<engine::AudioClip> OnDragClip; ///< none: the shared drag sound
    engine::Ref<engine::AudioClip> OnDropClip; ///< none: the shared drop sound

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    /// Ends an ongoing drag as a release would.
    void CancelDrag();
    /// Ends an ongoing drag without a release: the object is being taken out
    /// of play. Layers, material and separation collider come back, the
    /// listed receivers get their exit; nothing is offered, nothing plays.
    void EndDragQuietly();
    engine::Vector3 GetInitialPosition() const { return initialPosition; }
    engine::Vector3 GetViewInitialScale() const { return initialScale; }
    /// Degrees, each in [0, 360); zero with OverwriteInitialRotation.
    engine::Vector3 GetViewInitialRotation() const;

    /// Hands the finger's ongoing touch to `newTouchObject`: the pressed
    /// object gets a drag end, the new one becomes the drag and press target
    /// and gets a drag start with the same pointer data.
    static void TransferTouch(engine::PointerEventData& eventData, engine::GameObject* newTouchObject);

    /// Receivers under the object at the last drag event, nearest first.
    int receiverCount() const { return static_cast<int>(dragAndDropReceivers.size()); }
    IDragAndDropEvents* receiverAt(int index) const;
    int dragEventCount() const { return frameCount; }

private:
    bool GuardRefuses() const;
    void DragEnd();
    void ReturnToStartingPosition();
    void OnGameStateChanged();
    static void Play(engine::AudioClip* own, bool dragSound);
    /// After a drag: held to the push speed itself until it settles.
    void Settle();
    /// Casts from the camera through the object and rebuilds the receiver
    /// list, telling those left behind.
    void FindReceiversUnder();
    /// Tells the drag-events listeners that the drag began (or, with `drop`, ended).
    void TellWhileDragAndDrop(bool drop);

    engine::Ref<engine::Rigidbody> interactableRigidbody;
    engine::Ref<engine::Transform> interactableTransform;
    float distanceToCamera = 0;
    float minPositionXOnDrag = -DragHalfWidth, maxPositionXOnDrag = DragHalfWidth;
    float minPositionYOnDrag = 0.7f, maxPositionYOnDrag = 3.5f;
    float minPositionZOnDrag = -5.0f, maxPositionZOnDrag = 2.0f;
    float velocityStrength = 20; ///< per second
    static constexpr std::int32_t layerMaskForReceiversRaycast = 1 << ReceiverLayer;
    std::int32_t frameCount = 0;
    engine::Ray rayForReceivers;
    std::array<engine::RaycastHit, MaxReceiverHits> emptyRaycastHits{};
    std::array<engine::RaycastHit, MaxReceiverHits> newRaycastHits{};
    /// Rebuilt on every drag event; reserved once, so it never reallocates.
    std::vector<engine::Ref<engine::Component>> dragAndDropReceivers;
    engine::Ref<engine::PhysicMaterial> oldDraggingMaterial;
    engine::Ref<ChangeTransformOnDrag> changeTransform;
    /// Every drag-events listener on the root, in component order: a fruit's
    /// own listener and a helper that stops it on a plate both hear the drag.
    std::vector<engine::Ref<engine::Component>> whileDragAndDrop;
    engine::Vector3 initialPosition;
    engine::Vector3 initialScale{1, 1, 1};
    engine::Quaternion initialRotation;
    engine::Quaternion heldRotation; ///< upright, facing as it was picked up
    engine::Quaternion drawnRotation; ///< the held body's turn in the last frame drawn
    engine::Vector3 gestureScreenPosition;
    bool ending = false; // a receiver that cancels the drag while it is offered must not end it twice
    float settledAt = -1; // game time the push limit of the last drag ends; -1 when none is on
    bool restingAtStart = false; // back at its start, held still until the next drag
};
