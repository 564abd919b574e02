#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

class IDoorEvents;

/// The door of a piece of furniture, on its touch area: a tap opens or
/// closes it (a hinged leaf, or a drawer that also slides). Only while it is
/// open are the things behind it reachable: the detectors are active and
/// storage lets its contents be dragged. A tap also shows the room's tap
/// sparkles at the finger.
class Door : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Door>& t);

    engine::Ref<engine::Transform> DoorTransform;                        ///< the leaf or drawer that moves
    std::vector<engine::Ref<engine::GameObject>> DetectorsActivatedWhenOpened; ///< active exactly while open
    engine::Vector3 ColliderScaleOpen, ColliderScaleClosed;              ///< the touch area's local scale
    engine::Vector3 ColliderPositionOpen, ColliderPositionClosed;        ///< the touch area's local position
    engine::Vector3 DoorOpenedAngle{0, 90, 0};                           ///< local Euler degrees
    engine::Vector3 DoorClosedAngle;
    bool IsDrawer = false;
    engine::Vector3 DrawerPositionOpened, DrawerPositionClosed;          ///< local positions of a drawer
    bool OutBack = true;                                                 ///< opening overshoots
    engine::Ref<engine::AudioClip> OnDoorOpenClip;   ///< none: the shared OpenDoor sound
    engine::Ref<engine::AudioClip> OnDoorClosedClip; ///< none: the shared CloseDoor sound
    bool IsDoorOpen = false;

    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    /// Closes from code (the oven): no listener call, no drawer move.
    void ForceCloseDoor();
    bool GetIfDoorOpen() const { return IsDoorOpen; }

private:
    void ApplyState();
    void PlayDoorSound(bool opening) const;

    engine::TweenHandle doorTweener, drawerTweener;
    engine::Ref<engine::Component> doorEventsOwner;
    IDoorEvents* doorEvents = nullptr; // valid while its owner lives
};
