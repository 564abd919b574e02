/*
 * Drives the components that accompany an interactable through the shared fixture, with a real
 * world stepped frame by frame and drag events handed straight to the handlers. A test builds its
 * objects, adds the component under test, runs a frame so that it can start, then alternates calls
 * with stretches of simulated time. Tweens and pours are judged by where they stand after those
 * stretches, so the waits are picked to land inside a known phase. The drag component is the usual
 * way in: starting or ending a drag sets off pose changes, throws, cancelled pours and receiver
 * calls in the other components.
 */
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "game/interaction/ChangeTransformOnDrag.h"
#include "game/interaction/InteractableServing.h"
#include "game/interaction/RejectInteractable.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

class InteractionCompanions : public InteractionFixture {};

TEST_F(InteractionCompanions, OverlapTriggerIsSetByAnEnterAndClearedByAnyExit) {
    auto trigger = [&](const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true); // triggers need a body on one side
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return go;
    };
    GameObject* mine = trigger("Mine", {0, 5, 0});
    auto* flag = mine->AddComponent<BetweenInteractablesTrigger>();
    GameObject* a = trigger("A", {0.5f, 5, 0});
    GameObject* b = trigger("B", {-0.5f, 5, 0});
    // Moving or creating a collider is not enough to change the flag: the checks come after two
    // frames, which give the physics time to report the enter or exit.
    Frames(2);
    EXPECT_TRUE(flag->IsTouchingOtherInteractableTrigger);
    a->transform()->SetPosition({10, 5, 0});
    Frames(2);
    EXPECT_FALSE(flag->IsTouchingOtherInteractableTrigger) << "overlaps are not counted: B still touches";
    b->transform()->SetPosition({10, 8, 0});
    Frames(2);
    EXPECT_FALSE(flag->IsTouchingOtherInteractableTrigger);
}

TEST_F(InteractionCompanions, PoseChangesOnDragAndBackAtTheEnd) {
    world.BeginBatch();
    Parts p = MakeInteractable("Duck", {0, 1, 0}, nullptr, false);
    auto* change = p.interactable->gameObject()->AddComponent<ChangeTransformOnDrag>();
    change->ScaleOnStartDrag = {1.5f, 1.5f, 1.5f};
    change->RotationOnStartDrag = {0, 0, 30};
    change->ScaleOnEndDrag = {0.8f, 0.8f, 0.8f};
    world.EndBatch();
    Frames(1);
    // The component was given scales and a rotation but no transform, so a match here can only
    // come from its own fallback.
    ASSERT_EQ(change->InteractableViewTransform.get(), p.view->transform()) << "the View is taken when none is set";
    // The view is pushed off centre so that the zero position checked after the tween proves that
    // starting a drag also brings the view back to its local origin.
    p.view->transform()->SetLocalPosition({0, 0.3f, 0});
    engine::PointerEventData e;
    p.drag->OnBeginDrag(e);
    Seconds(0.25f);
    EXPECT_NEAR(p.view->transform()->localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(p.view->transform()->localEulerAngles().z, 30.0f, 1e-2f);
    EXPECT_NEAR(p.view->transform()->localPosition().magnitude(), 0.0f, 1e-4f);
    // Clearing the velocity makes the z speed of 2 below attributable to OnEndDrag alone.
    p.body->SetVelocity(Vector3::zero());
    p.drag->OnEndDrag(e);
    EXPECT_NEAR(p.body->velocity().z, 2.0f, 1e-4f) << "a free drop is thrown a little into the room";
    Seconds(0.25f);
    EXPECT_NEAR(p.view->transform()->localScale().x, 0.8f, 1e-4f);

    // Taken and held by a receiver: the pose tweens stop where they are.
    ProbeReceiver* hand = Receiver("Hand", OnRayTo({0, 1, 0}, -1.0f), {3, 3, 1}, true);
    // With both flags set the probe marks the object busy before it reports the take, which is the
    // state in which the end pose must not play.
    hand->holds = true;
    // The free drop above threw the object along z for a quarter of a second, so it is put back on
    // the ray that the receiver was placed on.
    p.interactable->transform()->SetPosition({0, 1, 0});
    p.body->SetVelocity(Vector3::zero());
    Frames(1);
    p.drag->OnBeginDrag(e);
    // The finger is placed so that the object held above it stays at (0, 1, 0) on screen, in line
    // with the receiver. Otherwise OnDrag would have no receiver to register.
    e = PointerBelow({0, 1, 0});
    p.drag->OnDrag(e);
    ASSERT_EQ(p.drag->receiverCount(), 1);
    // Three frames are 0.05 s, too short for the scale to get from 0.8 to 1.5. The two strict
    // bounds confirm that the tween really is under way when the object is released.
    Frames(3);
    float mid = p.view->transform()->localScale().x;
    ASSERT_GT(mid, 0.8f);
    ASSERT_LT(mid, 1.5f);
    p.body->SetVelocity(Vector3::zero());
    p.drag->OnEndDrag(e);
    EXPECT_TRUE(p.interactable->GetBusy());
    EXPECT_NEAR(p.body->velocity().z, 0.0f, 1e-4f);
    Frames(3);
    // Compared exactly, without a tolerance: one more tween step, towards either pose, would
    // change the value.
    EXPECT_EQ(p.view->transform()->localScale().x, mid);
}

TEST_F(InteractionCompanions, ServerTipsHoldsAndTurnsBackAndCanBeCancelled) {
    world.BeginBatch();
    Parts p = MakeInteractable("Jug", {0, 1, 0});
    auto* serving = p.interactable->gameObject()->AddComponent<InteractableServing>();
    world.EndBatch();
    ASSERT_EQ(p.interactable->InteractableServing(), serving);
    Frames(1);
    engine::Transform* view = p.view->transform();
    serving->ShowServingTransition();
    EXPECT_TRUE(serving->IsBusy);
    // The tip is complete by 0.2 s, with the view turned to 90 degrees and raised by 0.5.
    Seconds(0.2f);
    EXPECT_NEAR(view->localEulerAngles().z, 90.0f, 0.1f);
    EXPECT_NEAR(view->localPosition().y, 0.5f, 1e-3f);
    Seconds(0.35f);
    EXPECT_NEAR(view->localEulerAngles().z, 90.0f, 0.1f) << "held for 0.4 s";
    serving->ShowServingTransition(); // ignored while busy
    // This ends 1.05 s after the first call. Had the second call, made at 0.55 s, restarted the
    // pour, it would now be only 0.5 s old and still held over, since the first one was still
    // tipped at 0.55 s.
    Seconds(0.5f);
    EXPECT_FALSE(serving->IsBusy);
    EXPECT_NEAR(view->localPosition().magnitude(), 0.0f, 1e-3f);

    serving->ShowServingTransition();
    // At 0.1 s the view is still tipping, so the drop interrupts a running rotation.
    Seconds(0.1f);
    float z = view->localEulerAngles().z;
    serving->OnDrop();
    EXPECT_FALSE(serving->IsBusy);
    EXPECT_EQ(view->localPosition(), Vector3::zero()) << "back at the origin at once";
    // One second outlasts a whole pour, so a rotation tween that survived the drop would show up
    // as a changed angle.
    Seconds(1.0f);
    EXPECT_NEAR(view->localEulerAngles().z, z, 1e-3f) << "the rotation stays where it stopped";
}

// What falls out (a jug's stream) shows only while the server is tipped over
// the container: not while it tips, nor as it turns back, nor once cancelled.
TEST_F(InteractionCompanions, AServersStreamShowsOnlyWhileItIsTipped) {
    world.BeginBatch();
    Parts p = MakeInteractable("Jug", {0, 1, 0});
    auto* serving = p.interactable->gameObject()->AddComponent<InteractableServing>();
    GameObject* stream = GameObject::Create("Stream", p.view->transform());
    serving->PouringView = stream;
    world.EndBatch();
    Frames(1);
    EXPECT_FALSE(stream->activeSelf()) << "nothing falls before a pour";
    serving->ShowServingTransition();
    struct Moment {
        // Relative to the previous moment, so changing one entry shifts all those after it.
        float after; ///< seconds since the last moment
        bool shown;
    };
    float t = 0;
    // The running times are 0.1, 0.25, 0.55, 0.75 and 1.25 s: still tipping, held twice, turning
    // back, and finished.
    for (Moment m : {Moment{0.1f, false}, Moment{0.15f, true}, Moment{0.3f, true}, Moment{0.2f, false},
                     Moment{0.5f, false}}) {
        t += m.after;
        SCOPED_TRACE(t);
        Seconds(m.after);
        EXPECT_EQ(stream->activeSelf(), m.shown);
    }
    // A new pour is accepted here because the last moment lies well past the end of the first; a
    // busy server would ignore the call. The 0.3 s that follow land in the hold, where the stream
    // is visible.
    serving->ShowServingTransition();
    Seconds(0.3f);
    ASSERT_TRUE(stream->activeSelf());
    serving->OnDrop();
    EXPECT_FALSE(stream->activeSelf()) << "a dropped server stops pouring at once";
}

TEST_F(InteractionCompanions, ReturnToStartCancelsAPour) {
    world.BeginBatch();
    Parts p = MakeInteractable("Teapot", {0, 1, 0});
    p.drag->BackToStartingPositionWhenReleased = true;
    auto* serving = p.interactable->gameObject()->AddComponent<InteractableServing>();
    world.EndBatch();
    Frames(1);
    engine::PointerEventData e;
    p.drag->OnBeginDrag(e);
    serving->ShowServingTransition();
    Seconds(0.1f);
    // OnDrop runs after the return starts; the return itself cancels first.
    p.drag->OnEndDrag(e);
    // No frame runs between the release and these checks, so the pour must be cancelled and the
    // view recentred within OnEndDrag itself.
    EXPECT_FALSE(serving->IsBusy);
    EXPECT_EQ(p.view->transform()->localPosition(), Vector3::zero());
}

TEST_F(InteractionCompanions, RejectingReceiverPassesAllowedKindsAndPushesTheRest) {
    GameObject* go = GameObject::Create("Sink");
    auto* reject = go->AddComponent<RejectInteractable>();
    reject->AllowedTypes = {InteractableType::FRUIT};
    reject->RejectionForce = 100;
    reject->RejectionMultiplier = {1, 0, 2};
    struct Case {
        InteractableType type;
        // What OnDragEndedOverThis should return: false lets an allowed kind through untouched,
        // true means the receiver dealt with it by pushing it away.
        bool handled;
    };
    for (const Case c : {Case{InteractableType::FRUIT, false}, Case{InteractableType::SPOON, true}}) {
        SCOPED_TRACE(engine::EnumName(c.type));
        // Gravity is off so that any velocity comes from the push; the allowed kind must end at
        // exactly zero.
        Parts p = MakeInteractable("Thing", {3, 1, 4}, nullptr, false);
        p.interactable->InteractableType = c.type;
        Frames(1);
        EXPECT_EQ(reject->OnDragEndedOverThis(p.interactable), c.handled);
        // The push is read from the velocity only after a frame has passed.
        Frames(1);
        Vector3 v = p.body->velocity();
        if (c.handled) {
            // Back along its own position, weighted per axis: x by 1, y by 0, z by 2.
            EXPECT_LT(v.x, 0.0f);
            EXPECT_NEAR(v.y, 0.0f, 1e-4f);
            // Taking a ratio cancels the strength of the push and the mass. From (3, 1, 4) the
            // weighted direction is (-3, 0, -8), so z / x is 8 / 3, about 2.67.
            EXPECT_NEAR(v.z / v.x, 2.0f * 4.0f / 3.0f, 1e-3f);
        } else {
            EXPECT_EQ(v, Vector3::zero());
        }
        // The next case builds its object at the same spot, and two overlapping bodies would push
        // each other and spoil the velocity.
        engine::Object::DestroyImmediate(p.interactable->gameObject());
    }
    reject->AllowedTypes.clear();
    Parts fruit = MakeInteractable("Fruit", {0, 1, 0});
    fruit.interactable->InteractableType = InteractableType::FRUIT;
    EXPECT_TRUE(reject->OnDragEndedOverThis(fruit.interactable)) << "an empty list rejects everything";
}

TEST_F(InteractionCompanions, TransferTouchHandsTheFingerToAnotherObject) {
    Parts holder = MakeInteractable("Holder", {-1, 1, 0});
    Parts member = MakeInteractable("Member", {1, 1, 0});
    Frames(1);
    engine::PointerEventData e;
    // The event is made to look like a finger already pressing and dragging the holder, since the
    // transfer works on the objects recorded in it.
    e.pointerPress = holder.touch;
    e.pointerDrag = holder.touch;
    holder.drag->OnBeginDrag(e);
    ASSERT_TRUE(holder.drag->IsDragging);
    // The event is changed in place: after the call both its press and drag targets are the
    // member, and whoever keeps using this event now reaches the new object.
    InteractableDragAndDrop::TransferTouch(e, member.touch);
    EXPECT_FALSE(holder.drag->IsDragging) << "the pressed object got its drag end";
    EXPECT_TRUE(member.drag->IsDragging);
    EXPECT_EQ(e.pointerDrag.get(), member.touch);
    EXPECT_EQ(e.pointerPress.get(), member.touch);
    // The finger's release comes as a pointer up to the new object.
    engine::ExecuteEvents::PointerUp(e.pointerPress.get(), e);
    EXPECT_FALSE(member.drag->IsDragging);
}

} // namespace
