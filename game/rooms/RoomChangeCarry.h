#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Interactable;
class RoomController;

/// Lets a child take a thing to another room: held with one finger while
/// another taps an arrow, it rides along with the camera at its place on the
/// screen. The move still cancels every drag, so the thing is let go as
/// usual first (what a receiver takes stays taken); what is left loose rides
/// untouchable, belongs to the room it rides to, and on arrival is held again
/// by the finger still on it, or else falls into that room.
class RoomChangeCarry : public engine::Component {
public:
    static void Fields(engine::FieldTable<RoomChangeCarry>& t);

    /// Before the move's pause: notes what the fingers hold and where.
    void OnMoveStarting();
    /// After the pause let go of them: the loose ones ride to `room`.
    void OnMoveStarted(RoomController* room);
    /// The camera is in `room`: each rider is held again or let go there.
    void OnMoveEnded(RoomController* room);

    /// Things riding with the camera now.
    int riderCount() const { return static_cast<int>(carried.size()); }

    void LateUpdate() override;

private:
    struct Rider {
        engine::Ref<Interactable> thing;
        engine::Ref<engine::GameObject> touch; ///< the object the finger drags
        int pointerId = 0;
        engine::Vector3 offset; ///< from the camera, kept during the ride
    };
    static bool IsLoose(const Interactable& thing);
    void Land(const Rider& rider, RoomController* room);
    void SyncCarried();

    std::vector<Rider> held;   ///< noted before the pause
    std::vector<Rider> riders; ///< riding with the camera
    std::vector<engine::Ref<Interactable>> carried; ///< the riders' things, for the dump
};
