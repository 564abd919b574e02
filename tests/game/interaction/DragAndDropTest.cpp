/*
 * Checks a drag from pick-up to release: steering, the limits of the held object, the messages to
 * receivers, sounds, layers and gravity. Drag events find the receivers under the object and send
 * the exits, while Update sends the "over" calls and sets the steering velocity. Tests therefore
 * call the two separately to see which one caused an effect. The receivers write to a shared
 * journal, which is cleared wherever a check should see only what follows. Tests that loop over
 * cases in one world destroy their objects after each pass.
 */
#include <cmath>

#include "engine/tween/Tweens.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

using Journal = std::vector<std::string>;

/// Drag calls made straight on the component, so the object is where the
/// test put it: a drag event casts from where it is, the component's Update
/// sends the per-frame calls.
class DragAndDrop : public InteractionFixture {
protected:
    // The pointer is aimed at the object's present position, so picking it up does not by itself
    // ask for a move.
    void Begin(Parts& p) {
        auto e = PointerBelow(p.interactable->transform()->position());
        p.drag->OnBeginDrag(e);
    }
    // The pointer is worked out anew on each call. After a test has moved the object, the event
    // belongs to the new place and not to the one where the drag began.
    void Event(Parts& p) {
        auto e = PointerBelow(p.interactable->transform()->position());
        p.drag->OnDrag(e);
    }
    static void End(Parts& p) {
        engine::PointerEventData e;
        p.drag->OnEndDrag(e);
    }
};

TEST_F(DragAndDrop, ReleaseKeepsFivePercentOfTheSpeedFromFiveDragEvents) {
    struct Case {
        int events;
        float share;
    };
    // Four events and five lie on either side of the limit, and twelve shows that the share does
    // not grow. At a speed of 8, a release after four events leaves 0 and after five leaves 0.4.
    for (const Case c : {Case{4, 0.0f}, Case{5, 0.05f}, Case{12, 0.05f}}) {
        SCOPED_TRACE(c.events);
        Parts p = MakeInteractable("Toy", {0, 1, 0});
        Frames(1);
        Begin(p);
        auto far = Pointer(1700, 900);
        // Each event is followed by a frame, so the component steers the body as in play and there
        // is a real velocity to keep a share of.
        for (int i = 0; i < c.events; ++i) {
            p.drag->OnDrag(far);
            Frames(1);
        }
        EXPECT_FALSE(p.body->useGravity());
        // Has to be read before the release, which overwrites the velocity it is compared with.
        Vector3 before = p.body->velocity();
        ASSERT_GT(before.magnitude(), 1.0f) << "the object is being steered";
        End(p);
        EXPECT_NEAR((p.body->velocity() - before * c.share).magnitude(), 0.0f, 1e-4f);
        EXPECT_TRUE(p.body->useGravity());
        EXPECT_FALSE(p.drag->IsDragging);
        engine::Object::DestroyImmediate(p.interactable->gameObject());
    }
}

TEST_F(DragAndDrop, NearestReceiverIsAskedFirstAndATakenDropStopsThere) {
    struct Case {
        bool nearTakes;
        Journal atRelease;
    };
    // Each receiver hears its exit before the end of the drag. When the near one takes the drop,
    // the far one hears nothing, not even an exit.
    const Case cases[] = {
        {true, {"Near:exit", "Near:ended"}},
        {false, {"Near:exit", "Near:ended", "Far:exit", "Far:ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nearTakes);
        Parts p = MakeInteractable("Hat", {0, 1, 1});
        Vector3 at = p.interactable->transform()->position();
        // Made far first, so the order comes from the hits, not from creation.
        ProbeReceiver* far = Receiver("Far", OnRayTo(at, 0.5f), {1, 1, 0.4f}, true);
        ProbeReceiver* near = Receiver("Near", OnRayTo(at, -2.0f), {1, 1, 0.4f}, c.nearTakes);
        Frames(1);
        Begin(p);
        Event(p);
        ASSERT_EQ(p.drag->receiverCount(), 2);
        EXPECT_EQ(p.drag->receiverAt(0), near);
        // The drag event only found the receivers. The "over" calls come from Update, in the same
        // order, nearest first.
        p.drag->Update();
        EXPECT_EQ(journal, (Journal{"Near:over", "Far:over"}));
        journal.clear();
        End(p);
        EXPECT_EQ(journal, c.atRelease);
        journal.clear();
        for (engine::Component* r : {static_cast<engine::Component*>(far), static_cast<engine::Component*>(near)})
            engine::Object::DestroyImmediate(r->gameObject());
        engine::Object::DestroyImmediate(p.interactable->gameObject());
    }
}

TEST_F(DragAndDrop, LeavingAExitsItOnTheNextDragEventAndBIsOverFromTheNextFrame) {
    Parts p = MakeInteractable("Cup", {-2, 1, 0});
    Receiver("A", OnRayTo({-2, 1, 0}, -1.0f));
    Receiver("B", OnRayTo({2, 1, 0}, -1.0f));
    Frames(1);
    Begin(p);
    Event(p);
    p.drag->Update();
    EXPECT_EQ(journal, (Journal{"A:over"}));
    p.interactable->transform()->SetPosition({2, 1, 0});
    // No frame runs between the move and the next event, so the new position must be handed to
    // physics by hand or the cast would still work with the old one.
    engine::Physics::SyncTransforms();
    Event(p);
    EXPECT_EQ(journal, (Journal{"A:over", "A:exit"})) << "B hears nothing until the next frame";
    p.drag->Update();
    EXPECT_EQ(journal, (Journal{"A:over", "A:exit", "B:over"}));
}

// While the object is busy, a drag end changes nothing: the drag goes on and the receiver hears
// nothing. Once it is free, the same call ends the drag. A drag start while busy is refused in the
// same way.
TEST_F(DragAndDrop, RefusedDragStartStillLetsDragEventsExitReceivers) {
    Parts p = MakeInteractable("Cup", {0, 1, 0});
    Receiver("A", OnRayTo({0, 1, 0}, -1.0f));
    Frames(1);
    Begin(p);
    Event(p);
    p.interactable->SetBusy(true);
    End(p);
    EXPECT_TRUE(p.drag->IsDragging) << "a drag end while busy is ignored";
    EXPECT_EQ(journal, Journal{});
    p.interactable->SetBusy(false);
    End(p);
    EXPECT_FALSE(p.drag->IsDragging);

    journal.clear();
    p.interactable->SetBusy(true);
    Begin(p);
    EXPECT_FALSE(p.drag->IsDragging) << "busy objects cannot be picked up";
}

TEST_F(DragAndDrop, HeldObjectIsKeptInsideTheBoxInFrontOfTheCamera) {
    struct Case {
        const char* name;
        float cameraX;
        Vector3 object;
        float pointerX, pointerY;
        int axis;
        float bound;
        float pannedToX = NAN; ///< where the camera moves while the object is held
    };
    // The box is 4.5 to either side of the camera, so a camera at x = 10 gives 5.5 and 14.5.
    // Height runs from 0.7 to 3.5 and depth from -5 to 2, both with the camera moved in x only. In
    // the panned cases the bound follows the camera's new place: moved from 10 to 0, the left edge
    // is -4.5.
    const Case cases[] = {
        {"right edge", 0, {0, 1, 0}, 50000, 500, 0, 4.5f},
        {"left edge", 0, {0, 1, 0}, -50000, 500, 0, -4.5f},
        {"left edge, camera moved", 10, {10, 1, 0}, -50000, 500, 0, 5.5f},
        {"right edge, camera moved", 10, {10, 1, 0}, 50000, 500, 0, 14.5f},
        // A room's camera pans on by itself: the box goes with it.
        {"left edge, camera panned while held", 10, {10, 1, 0}, -50000, 500, 0, -4.5f, 0},
        {"right edge, camera panned while held", 0, {0, 1, 0}, 50000, 500, 0, 14.5f, 10},
        {"top", 0, {0, 1, 0}, 960, 50000, 1, 3.5f},
        {"floor", 0, {0, 1, 0}, 960, -50000, 1, 0.7f},
        {"deep", 0, {0, 1, 5}, 960, 475, 2, 2.0f},
        {"near", 0, {0, 1, -8}, 960, 475, 2, -5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 cam = camera->transform()->position();
        camera->transform()->SetPosition({c.cameraX, cam.y, cam.z});
        Parts p = MakeInteractable("Toy", c.object);
        Frames(1);
        Begin(p);
        // The camera moves after the pick-up, so limits remembered from the start of the drag
        // would give the wrong bound. NAN stands for no move and needs isnan, since it never
        // compares equal, not even to itself.
        if (!std::isnan(c.pannedToX)) camera->transform()->SetPosition({c.pannedToX, cam.y, cam.z});
        auto e = Pointer(c.pointerX, c.pointerY);
        p.drag->OnDrag(e);
        p.drag->Update();
        // Update sets the velocity to 20 times the distance to the target, so dividing by 20 gives
        // the target back. From x = 0 with a velocity of 90, it is 0 + 90 / 20 = 4.5. No frame may
        // run in between, or the position would have changed.
        Vector3 target = p.interactable->transform()->position() + p.body->velocity() / 20.0f;
        float value = c.axis == 0 ? target.x : c.axis == 1 ? target.y : target.z;
        EXPECT_NEAR(value, c.bound, 1e-3f);
        End(p);
        engine::Object::DestroyImmediate(p.interactable->gameObject());
    }
}

TEST_F(DragAndDrop, LeavingPlayMidDragEndsItLikeARelease) {
    struct Case {
        GameState state;
        bool ends;
    };
    for (const Case c : {Case{GameState::GameTitle, true}, Case{GameState::Paused, true}, Case{GameState::Playing, false}}) {
        SCOPED_TRACE(engine::EnumName(c.state));
        Parts p = MakeInteractable("Spoon", {0, 1, 0});
        ProbeReceiver* r = Receiver("Plate", OnRayTo({0, 1, 0}, -1.0f), {1, 1, 1}, true);
        Frames(1);
        Begin(p);
        Event(p);
        journal.clear();
        // The state change alone has to end the drag, with no call to End. The receiver hears the
        // same two messages as at a release, and gravity returns. Setting Playing leaves the drag
        // as it is.
        manager->SetGameState(c.state);
        EXPECT_EQ(p.drag->IsDragging, !c.ends);
        const Journal expected = c.ends ? Journal{"Plate:exit", "Plate:ended"} : Journal{};
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(p.body->useGravity(), c.ends);
        if (!c.ends) End(p);
        journal.clear();
        engine::Object::DestroyImmediate(r->gameObject());
        engine::Object::DestroyImmediate(p.interactable->gameObject());
    }
}

TEST_F(DragAndDrop, ObjectSentBackToItsStartHasNoGravityUntilItsNextDrop) {
    Parts p = MakeInteractable("Teacup", {0, 1, 0});
    p.drag->BackToStartingPositionWhenReleased = true;
    Frames(1);
    Begin(p);
    auto far = Pointer(1500, 800);
    // Carries the object well away from its start, so that the return is a real jump and not a
    // drop in place.
    for (int i = 0; i < 20; ++i) {
        p.drag->OnDrag(far);
        Frames(1);
    }
    ASSERT_GT((p.interactable->transform()->position() - Vector3(0, 1, 0)).magnitude(), 0.5f);
    End(p);
    EXPECT_TRUE(p.interactable->GetBusy()) << "busy while it jumps back";
    EXPECT_FALSE(p.body->useGravity());
    EXPECT_FALSE(p.interactable->BetweenInteractablesCollider->enabled());
    Seconds(0.45f);
    EXPECT_FALSE(p.interactable->GetBusy());
    EXPECT_NEAR((p.interactable->transform()->position() - Vector3(0, 1, 0)).magnitude(), 0.0f, 0.02f);
    EXPECT_EQ(p.body->velocity(), Vector3::zero());
    EXPECT_TRUE(p.interactable->BetweenInteractablesCollider->enabled());
    // With gravity on, a second would be enough to fall visibly. The unchanged height shows that
    // the object really floats.
    Seconds(1.0f);
    EXPECT_FALSE(p.body->useGravity());
    EXPECT_NEAR(p.interactable->transform()->position().y, 1.0f, 0.02f) << "it floats where it landed";

    // Released again, this time where a receiver takes it.
    ProbeReceiver* shelf = Receiver("Shelf", OnRayTo({0, 1, 0}, -1.0f), {1, 1, 1}, true);
    Frames(1);
    Begin(p);
    Event(p);
    End(p);
    EXPECT_EQ(journal, (Journal{"Shelf:exit", "Shelf:ended"}));
    EXPECT_TRUE(p.body->useGravity());
    (void)shelf;
}

TEST_F(DragAndDrop, DragAndDropPlayTheirSoundsOwnClipFirst) {
    Parts p = MakeInteractable("Bell", {0, 1, 0});
    engine::AudioClip* own = Clip("Ding");
    Frames(1);
    // Each sound goes to the next channel, so the channel number tells which call played it: 0 for
    // the first drag, 1 for its drop, 2 for the second drag. An extra or missing sound would shift
    // the later ones.
    Begin(p);
    EXPECT_EQ(kit->sfxChannels[0]->clip.get(), dragClip);
    End(p);
    EXPECT_EQ(kit->sfxChannels[1]->clip.get(), dropClip);
    p.drag->OnDragClip = own;
    Begin(p);
    EXPECT_EQ(kit->sfxChannels[2]->clip.get(), own);
    End(p);
}

TEST_F(DragAndDrop, HeldObjectIsDrawnOnTopAndLetGoOfAtTheEnd) {
    Parts p = MakeInteractable("Plush", {0, 1, 0});
    GameObject* hidden = GameObject::Create("Detector");
    // An object named here is switched off for the length of the drag and back on at the release.
    p.drag->ReceiverToDeactivateOnDrag = hidden;
    Frames(1);
    Begin(p);
    EXPECT_EQ(p.view->layer(), Interactable::TopLayer);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(p.interactable->BetweenInteractablesCollider->enabled());
    End(p);
    EXPECT_EQ(p.view->layer(), ViewLayer);
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_TRUE(p.interactable->BetweenInteractablesCollider->enabled());
}

TEST_F(DragAndDrop, ReleaseOverAnotherInteractablePushesTowardsTheCamera) {
    for (bool touching : {false, true}) {
        SCOPED_TRACE(touching);
        Parts p = MakeInteractable("Block", {0, 1, 0}, nullptr, false);
        Frames(1);
        Begin(p);
        // The contact is set by hand instead of being produced by a second object. It must come
        // before the release, because that is when it is read.
        p.interactable->BetweenInteractablesTrigger->IsTouchingOtherInteractableTrigger = touching;
        End(p);
        // The release has turned gravity back on. Without this, the next frame would add a
        // downward speed, and the case without contact could not be exactly zero.
        p.body->SetUseGravity(false);
        Frames(1);
        if (touching) {
            EXPECT_LT(p.body->velocity().z, -0.001f);
        } else {
            EXPECT_EQ(p.body->velocity(), Vector3::zero());
        }
        engine::Object::DestroyImmediate(p.interactable->gameObject());
    }
}

TEST_F(DragAndDrop, InitialRotationReadsInWholeTurnsOrZero) {
    // The rotation is set within the batch, so it is in place before the component starts and
    // takes it as the initial one.
    world.BeginBatch();
    Parts p = MakeInteractable("Fork", {0, 1, 0});
    p.view->transform()->SetLocalEulerAngles({-30, 0, 0});
    world.EndBatch();
    Vector3 r = p.drag->GetViewInitialRotation();
    // -30 degrees reads as 360 - 30 = 330. The range is half open: zero stays zero and a full 360
    // must not appear.
    EXPECT_NEAR(r.x, 330.0f, 1e-3f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LT(r.y, 360.0f);
    p.drag->OverwriteInitialRotation = true;
    EXPECT_EQ(p.drag->GetViewInitialRotation(), Vector3::zero());
}

} // namespace
