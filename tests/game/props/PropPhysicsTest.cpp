/*
 * Drives two small prop components through the engine's own frames and judges them by what the
 * rigid bodies then do. Hanging objects get UseGravityOnCollision and are either struck or
 * dragged; food gets SetVelocityIfOnPlate and is dragged at speed, then released. Objects are put
 * together inside a batch and given a frame before the checks read their state. Drags are made by
 * calling the handler's begin, drag and end methods directly, in that order.
 */
#include "game/props/SetVelocityIfOnPlate.h"
#include "game/props/UseGravityOnCollision.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

/// Takes the object and holds it without gravity, as a plate does.
class PlateProbe : public engine::Component, public IDragAndDropEvents {
public:
    void OnDraggingOver(Interactable*) override {}
    void OnDragExit(Interactable*) override {}
    bool OnDragEndedOverThis(Interactable* i) override {
        // With gravity off, the only thing left to move the object is the velocity it kept from
        // the drag, which is what the plate test measures. Returning true tells the drag that this
        // receiver took the object.
        i->Rigidbody->SetUseGravity(false);
        return true;
    }
};

/// A drag listener of the object's own, as a fruit's is, counting what it hears.
class OwnListener : public engine::Component, public IWhileDragAndDropEvents {
public:
    void OnDrag() override { ++drags; }
    void OnDrop() override { ++drops; }
    int drags = 0, drops = 0;
};

// Adds one builder to the shared fixture, for the two tests that start from a hanging lantern; the
// plate test builds its own objects.
class PropPhysics : public InteractionFixture {
protected:
    /// A hanging interactable with a collider of its own (the hook it hangs
    /// by) besides the surface and separation colliders the component turns off.
    Parts Hanging(Vector3 at) {
        // The component and the hook join the lantern in one batch, so it never lives through a
        // frame half-built. The frame that follows comes first because callers read gravity and
        // the disabled colliders at once.
        world.BeginBatch();
        Parts p = MakeInteractable("Lantern", at);
        p.interactable->gameObject()->AddComponent<UseGravityOnCollision>();
        GameObject* hook = GameObject::Create("Hook", p.interactable->transform());
        hook->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        world.EndBatch();
        Frames(1);
        return p;
    }
};

TEST_F(PropPhysics, HangingObjectFallsOnlyWhenAnInteractableHitsIt) {
    struct Case {
        const char* name;
        bool hitterIsInteractable;
        bool falls;
    };
    for (const Case c : {Case{"a thrown ball", true, true}, Case{"a wall", false, false}}) {
        SCOPED_TRACE(c.name);
        Parts lantern = Hanging({0, 2, 0});
        EXPECT_FALSE(lantern.body->useGravity());
        EXPECT_FALSE(lantern.interactable->SurfaceCollider->enabled());
        EXPECT_FALSE(lantern.interactable->BetweenInteractablesCollider->enabled());
        GameObject* other = nullptr;
        if (c.hitterIsInteractable) {
            Parts ball = MakeInteractable("Ball", {-2, 2, 0}, nullptr, false);
            // Two units apart at 6 units a second, the centres would meet after a third of a
            // second, which leaves the greater part of the one-second wait for the fall.
            ball.body->SetVelocity({6, 0, 0});
            other = ball.interactable->gameObject();
        } else {
            other = GameObject::Create("Wall");
            other->transform()->SetPosition({1.5f, 2, 0});
            // The wall is 1 wide and centred on x = 1.5, so its near face stands at x = 1. At 3
            // units a second the lantern gets there well inside the second; its hook is the
            // collider that can touch, as the other two are off.
            other->AddComponent<engine::BoxCollider>()->SetSize({1, 4, 4});
            lantern.body->SetVelocity({3, 0, 0}); // swings into the wall
        }
        Seconds(1.0f);
        EXPECT_EQ(lantern.body->useGravity(), c.falls);
        if (c.falls) {
            EXPECT_LT(lantern.interactable->transform()->position().y, 1.5f);
        } else {
            EXPECT_NEAR(lantern.interactable->transform()->position().y, 2.0f, 0.05f);
        }
        // The next case hangs its lantern at the same point, so the old pair must be gone before
        // it is built.
        engine::Object::DestroyImmediate(lantern.interactable->gameObject());
        engine::Object::DestroyImmediate(other);
    }
}

// Here nothing hits the lantern: the drag alone has to end its hanging. The surface collider is
// checked as soon as the drag begins, the separation collider and gravity after the release.
TEST_F(PropPhysics, DraggingAHangingObjectGivesItItsCollidersAndGravityAtTheEnd) {
    Parts lantern = Hanging({0, 2, 0});
    engine::PointerEventData e = PointerBelow(lantern.interactable->transform()->position());
    lantern.drag->OnBeginDrag(e);
    EXPECT_TRUE(lantern.interactable->SurfaceCollider->enabled());
    EXPECT_FALSE(lantern.body->useGravity()) << "held: no gravity until the release";
    lantern.drag->OnEndDrag(e);
    EXPECT_TRUE(lantern.body->useGravity());
    EXPECT_TRUE(lantern.interactable->BetweenInteractablesCollider->enabled());
}

TEST_F(PropPhysics, ObjectPutDownOnAPlateStopsDead) {
    struct Case {
        const char* name;
        bool overPlate;
        bool ownListener; ///< another drag listener comes first on the object
        bool stopped;
    };
    for (const Case c : {Case{"on a plate", true, false, true}, Case{"on the floor", false, false, false},
                         Case{"on a plate, with a listener of its own first", true, true, true}}) {
        SCOPED_TRACE(c.name);
        world.BeginBatch();
        Parts food = MakeInteractable("Cake", {0, 1, 0});
        // The listener is added before SetVelocityIfOnPlate, which makes it the earlier component
        // on the object. Swapping the two lines would empty the third case of its meaning.
        OwnListener* own = c.ownListener ? food.interactable->gameObject()->AddComponent<OwnListener>() : nullptr;
        food.interactable->gameObject()->AddComponent<SetVelocityIfOnPlate>();
        world.EndBatch();
        GameObject* plate = GameObject::Create("Plate");
        if (c.overPlate) {
            // The receiver layer, trigger box and probe are set up only for the plate cases. On
            // the floor the plate stays a bare object, so the receiver count is expected to be 0.
            plate->SetLayer(InteractableDragAndDrop::ReceiverLayer);
            // A wide board between the camera and the object: under it wherever it is steered.
            plate->transform()->SetPosition({0, 2, -3});
            auto* box = plate->AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({40, 40, 0.5f});
            plate->AddComponent<PlateProbe>();
        }
        Frames(1);
        engine::PointerEventData far = Pointer(1500, 800);
        food.drag->OnBeginDrag(far);
        // Steering towards a distant pointer for six frames builds up the speed that the release
        // has to cancel or keep.
        for (int i = 0; i < 6; ++i) {
            food.drag->OnDrag(far);
            Frames(1);
        }
        // Both asserts guard the final check: a cake that was already slow, or a plate that was
        // not under it, would make the outcome say nothing about the component.
        ASSERT_GT(food.body->velocity().magnitude(), 1.0f);
        ASSERT_EQ(food.drag->receiverCount(), c.overPlate ? 1 : 0);
        food.drag->OnEndDrag(far);
        // Compares two truths: on a plate the speed must be practically zero, on the floor it must
        // not be.
        EXPECT_EQ(food.body->velocity().magnitude() < 1e-6f, c.stopped);
        if (own) {
            // OnDrag was called six times on the handler, yet the listener counts 1: it hears of a
            // drag once, not once a frame.
            EXPECT_EQ(own->drags, 1) << "both listeners hear the drag";
            EXPECT_EQ(own->drops, 1);
        }
        engine::Object::DestroyImmediate(food.interactable->gameObject());
        engine::Object::DestroyImmediate(plate);
    }
}

} // namespace
