/*
 * Drives storage containers through their own calls and checks which slot an object gets, what
 * state it is left in and when it may leave again. The fixtures fill in slot lists, sizes and
 * start entries inside a world batch, then run frames or seconds so that start-up and moves can
 * finish. Drops go straight to the container and clicks straight to the door, with no pointer
 * search in between. The cases build up from plain slots to a cupboard door that locks its
 * contents and a drawer that carries and hides its container, and one case loads its objects from
 * JSON text.
 */
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneLoader.h"
#include "game/interaction/IReceiverStorableEvents.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/ReceiverStorable.h"
#include "game/props/Door.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

/// Hears a container's contents come and go.
class StorageListener : public engine::Component, public IReceiverStorableEvents {
public:
    void OnStoredInteractable(Interactable* i) override { notes.push_back("stored " + i->gameObject()->name()); }
    void OnReleasedInteractable(Interactable* i) override { notes.push_back("released " + i->gameObject()->name()); }
    std::vector<std::string> notes;
};

// Slot counts for one container. Extra large has no count of its own because it uses the big
// slots, so {0, 0, 2, true} means two slots that take extra large objects as well as big ones.
struct Slots {
    int small = 0, medium = 0, big = 0;
    bool allowExtraLarge = false;
};

/// Containers with slots laid out along x, and storable interactables.
class Storage : public InteractionFixture {
protected:
    // Keeps the storable facet beside the parts it was added to, so a test can check body, view
    // and collider against the stored state.
    struct Item {
        Parts parts;
        InteractableStorable* storable;
    };

    // Keep every field write between BeginBatch and EndBatch: the receiver is to find its slot
    // lists complete when the batch ends. Batches nest, so a caller that has more to set, such as
    // the start list, opens its own batch around this call.
    ReceiverStorable* Container(const Slots& s, Vector3 at = {0, 1, 0}) {
        world.BeginBatch();
        GameObject* go = GameObject::Create("Container");
        go->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        go->transform()->SetPosition(at);
        auto* receiver = go->AddComponent<ReceiverStorable>();
        receiver->AllowExtraLarge = s.allowExtraLarge;
        // The list parameter is auto& so that one lambda can fill all three destination lists. The
        // order of insertion is the slot index the tests later read as OrderInReceiver.
        auto row = [&](const char* name, int count, float y, auto& list) {
            for (int i = 0; i < count; ++i) {
                GameObject* slot = GameObject::Create(std::string(name) + std::to_string(i), go->transform());
                // Slots are placed relative to the container. With the default position (0, 1, 0),
                // the third medium slot has local position (1.2, 0.5, 0) and so stands at (1.2,
                // 1.5, 0).
                slot->transform()->SetLocalPosition({0.6f * static_cast<float>(i), y, 0});
                list.emplace_back(slot->transform());
            }
        };
        row("Small", s.small, 0.0f, receiver->DestinationsSmall);
        row("Medium", s.medium, 0.5f, receiver->DestinationsMedium);
        row("Big", s.big, 1.0f, receiver->DestinationsBig);
        world.EndBatch();
        return receiver;
    }

    // The facet goes on the interactable's own object, and its size is set before the batch ends.
    // The default position is three units to the side of the default container, so an item that
    // ends up in a slot must have been moved there.
    Item Storable(const std::string& name, StorableSize size, Vector3 at = {-3, 1, 0}) {
        world.BeginBatch();
        Parts p = MakeInteractable(name, at);
        auto* storable = p.interactable->gameObject()->AddComponent<InteractableStorable>();
        storable->Size = size;
        world.EndBatch();
        return {p, storable};
    }

    // Makes the call that ends a drag over the container without any drag having taken place. The
    // answer is whether the container took the item.
    static bool Drop(ReceiverStorable* container, const Item& item) {
        return container->OnDragEndedOverThis(item.parts.interactable);
    }
};

// Each case is a short script of puts and removals against a fresh container. It shows two rules
// together: the lowest free slot of the right size is used, and while anything is stored only its
// own size class gets in.
TEST_F(Storage, SlotsBySizeAndOneSizeClassAtATime) {
    enum Op { Put, TakeOut };
    struct Step {
        Op op;
        StorableSize size; // Drop: a new item of this size
        // Counts earlier Put steps from zero, refused ones included, while TakeOut steps do not
        // count. After Put, Put, refused Put, TakeOut, the next Put therefore makes item 3.
        int item;          // TakeOut: which earlier item
        bool accepted;     // Drop: the answer
        int slot;          // Drop: OrderInReceiver when accepted
    };
    struct Case {
        const char* name;
        Slots slots;
        std::vector<Step> steps;
    };
    using S = StorableSize;
    // TakeOut rows leave out the last two values, which become false and 0 and are not read. In
    // the first case the medium bowl is refused with two cups inside, refused again with one left,
    // and gets slot 0 once the count is zero, although both medium slots were free all along.
    const Case cases[] = {
        {"two small cups keep a medium bowl out until both are gone",
         {3, 2, 0},
         {{Put, S::SMALL, 0, true, 0}, {Put, S::SMALL, 0, true, 1}, {Put, S::MEDIUM, 0, false, 0},
          {TakeOut, S::SMALL, 0}, {Put, S::MEDIUM, 0, false, 0}, {TakeOut, S::SMALL, 1},
          {Put, S::MEDIUM, 0, true, 0}}},
        {"a freed first slot is taken again", {3, 0, 0},
         {{Put, S::SMALL, 0, true, 0}, {Put, S::SMALL, 0, true, 1}, {TakeOut, S::SMALL, 0},
          {Put, S::SMALL, 0, true, 0}}},
        {"two big slots fill in order and refill from the lowest", {0, 0, 2},
         {{Put, S::BIG, 0, true, 0}, {Put, S::BIG, 0, true, 1}, {Put, S::BIG, 0, false, 0},
          {TakeOut, S::BIG, 0}, {Put, S::BIG, 0, true, 0}}},
        {"extra large is refused without AllowExtraLarge", {3, 3, 3},
         {{Put, S::EXTRA_LARGE, 0, false, 0}, {Put, S::BIG, 0, true, 0}, {Put, S::EXTRA_LARGE, 0, false, 0}}},
        {"extra large takes the big slots and keeps big ones out", {0, 0, 2, true},
         {{Put, S::EXTRA_LARGE, 0, true, 0}, {Put, S::BIG, 0, false, 0}, {Put, S::EXTRA_LARGE, 0, true, 1}}},
        {"a size without slots and the NULL size are refused", {2, 0, 0},
         {{Put, S::MEDIUM, 0, false, 0}, {Put, S::NULL_, 0, false, 0}, {Put, S::SMALL, 0, true, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiverStorable* container = Container(c.slots);
        Frames(1);
        std::vector<Item> items;
        // A tally kept apart from the container's own count, so that the comparison at the end
        // catches a refusal that was counted or a release that was not.
        int stored = 0;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            if (s.op == TakeOut) {
                items[static_cast<std::size_t>(s.item)].storable->ReleaseFromStoring();
                // -1 marks an item that is in no slot, since 0 is a valid slot index.
                EXPECT_EQ(items[static_cast<std::size_t>(s.item)].storable->OrderInReceiver, -1);
                --stored;
                continue;
            }
            Item item = Storable("Item" + std::to_string(i), s.size);
            Frames(1);
            // A wrong answer ends the whole test here, because the later steps of the case depend
            // on which slots are taken.
            ASSERT_EQ(Drop(container, item), s.accepted);
            EXPECT_EQ(item.storable->IsStored(), s.accepted);
            if (s.accepted) {
                ++stored;
                EXPECT_EQ(item.storable->OrderInReceiver, s.slot);
            }
            // Refused items are kept too. Dropping them from the list would shift the indices that
            // TakeOut steps use.
            items.push_back(item);
        }
        EXPECT_EQ(container->numInteractablesStoredValue(), stored);
        // Clears the world between cases, since all of them put their container at the same place.
        engine::Object::DestroyImmediate(container->gameObject());
        for (Item& item : items) engine::Object::DestroyImmediate(item.parts.interactable->gameObject());
    }
}

// Follows one cup through the whole cycle. The drop freezes it and marks it busy, the end of the
// move clears only the busy mark, and the release gives back physics and the slot but leaves the
// view as it was posed.
TEST_F(Storage, StoredObjectSnapsIntoItsSlotFrozenAndFreeAfterTheMove) {
    ReceiverStorable* container = Container({2, 0, 0});
    auto* listener = container->gameObject()->AddComponent<StorageListener>();
    container->SetEventsReceiver(listener);
    Item cup = Storable("Cup", StorableSize::SMALL);
    // The position offset applies to the interactable, while scale and rotation apply to its view,
    // which is why the checks below read two different transforms.
    cup.storable->PositionOnStored = {0, 0.1f, 0};
    cup.storable->ScaleOnStored = {0.5f, 0.5f, 0.5f};
    cup.storable->RotationOnStored = {0, 90, 0};
    Frames(1);
    ASSERT_TRUE(Drop(container, cup));
    EXPECT_TRUE(cup.parts.interactable->GetBusy()) << "busy while it moves in";
    EXPECT_TRUE(cup.parts.body->isKinematic());
    EXPECT_TRUE(cup.parts.interactable->SurfaceCollider->isTrigger());
    // Long enough for the move into the slot to finish. The position, scale and rotation checks
    // hold only after that.
    Seconds(0.2f);
    EXPECT_FALSE(cup.parts.interactable->GetBusy());
    // Slot 0 stands at (0, 1, 0), so with the offset the cup should rest at (0, 1.1, 0).
    Vector3 slot = container->DestinationsSmall[0]->position() + Vector3(0, 0.1f, 0);
    EXPECT_NEAR((cup.parts.interactable->transform()->position() - slot).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR((cup.parts.view->transform()->localScale() - Vector3(0.5f, 0.5f, 0.5f)).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(cup.parts.view->transform()->localEulerAngles().y, 90.0f, 0.1f);
    // True means free: the cup took slot 0 and slot 1 is still open.
    EXPECT_EQ(container->AvailableSpacesSmall, (std::vector<bool>{false, true}));
    EXPECT_EQ(container->storedInteractableSizeValue(), StorableSize::SMALL);

    cup.storable->ReleaseFromStoring();
    EXPECT_FALSE(cup.parts.body->isKinematic());
    EXPECT_FALSE(cup.parts.interactable->SurfaceCollider->isTrigger());
    EXPECT_NEAR((cup.parts.view->transform()->localScale() - Vector3(0.5f, 0.5f, 0.5f)).magnitude(), 0.0f, 1e-3f)
        << "the view keeps its stored pose";
    EXPECT_EQ(container->AvailableSpacesSmall, (std::vector<bool>{true, true}));
    // An empty container goes back to the NULL size, which lets an object of another size class be
    // the next one in.
    EXPECT_EQ(container->storedInteractableSizeValue(), StorableSize::NULL_);
    // One note for each event also proves that neither was sent twice.
    EXPECT_EQ(listener->notes, (std::vector<std::string>{"stored Cup", "released Cup"}));
}

TEST_F(Storage, ObjectWithoutStorableFacetIsRefused) {
    // Every size has free slots and extra large is allowed, so lack of room cannot be the reason
    // for the refusals below.
    ReceiverStorable* container = Container({3, 3, 3, true});
    Parts plain = MakeInteractable("Ball", {-3, 1, 0});
    Frames(1);
    EXPECT_FALSE(container->OnDragEndedOverThis(plain.interactable));
    EXPECT_FALSE(container->OnDragEndedOverThis(nullptr));
}

/// A cupboard: a door on its touch area and a container behind it holding
/// a cup from the start, and the drag component driven directly.
class StorageBehindDoor : public Storage {
protected:
    void SetUp() override {
        world.BeginBatch();
        container = Container({3, 0, 0}, {0, 1, 1});
        // A shift along z given to an object as it leaves. It is not zero, so that the release
        // position in the first door test can show that it was applied.
        container->ReleasePositionInZ = -0.5f;
        // The same point as slot 1: the container's x of 0 plus 0.6. The cup thus already lies
        // where its start entry will put it.
        cup = Storable("Cup", StorableSize::SMALL, {0.6f, 1, 1});
        GameObject* doorObject = GameObject::Create("Door");
        doorObject->AddComponent<engine::BoxCollider2D>();
        door = doorObject->AddComponent<Door>();
        door->ColliderScaleOpen = door->ColliderScaleClosed = {1, 1, 1};
        container->OwnerDoor = door;
        // The index in this list is the slot, so the null entry leaves slot 0 empty and sends the
        // cup to slot 1.
        container->InteractablesStoredOnStart = {nullptr, cup.storable};
        world.EndBatch();
        Frames(1);
    }
    // Calls the drag component directly with a pointer event made for the cup's current position.
    // A refused drag shows as IsDragging staying false.
    void BeginDrag() {
        auto e = PointerBelow(cup.parts.interactable->transform()->position());
        cup.parts.drag->OnBeginDrag(e);
    }
    // Sends the click without letting time pass, so tests can look at the door at the very start
    // of its movement.
    void Tap() {
        engine::PointerEventData e;
        door->OnPointerClick(e);
    }
    ReceiverStorable* container = nullptr;
    Item cup{};
    Door* door = nullptr;
};

// The same drag is tried twice, first against the closed door, where it must change nothing, and
// then with the door open, where it must empty the slot and clear both owners.
TEST_F(StorageBehindDoor, StoredOnStartStaysAndCannotLeaveUntilTheDoorOpens) {
    EXPECT_TRUE(cup.storable->IsStored());
    EXPECT_EQ(cup.storable->OrderInReceiver, 1) << "the start index is the slot";
    EXPECT_EQ(container->AvailableSpacesSmall, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(cup.parts.interactable->GetBusy()) << "free at once";
    EXPECT_NEAR((cup.parts.interactable->transform()->position() - Vector3(0.6f, 1, 1)).magnitude(), 0.0f, 1e-4f)
        << "it stays where the scene put it";
    EXPECT_FALSE(cup.storable->CanBeDragged());

    BeginDrag();
    EXPECT_FALSE(cup.parts.drag->IsDragging);
    EXPECT_TRUE(cup.storable->IsStored());

    Tap();
    ASSERT_TRUE(door->IsDoorOpen);
    EXPECT_TRUE(cup.storable->CanBeDragged());
    Vector3 before = cup.parts.interactable->transform()->position();
    // Taking the cup out first brings it two units nearer the camera and then adds the container's
    // z shift. The value is worked out before the drag starts because the drag moves the cup.
    Vector3 expected = Vector3::MoveTowards(before, camera->transform()->position(), 2.0f) + Vector3(0, 0, -0.5f);
    BeginDrag();
    EXPECT_TRUE(cup.parts.drag->IsDragging);
    EXPECT_FALSE(cup.storable->IsStored());
    EXPECT_NEAR((cup.parts.interactable->transform()->position() - expected).magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(container->numInteractablesStoredValue(), 0);
    EXPECT_EQ(container->AvailableSpacesSmall, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(cup.storable->receiverOwnerValue(), nullptr);
    EXPECT_EQ(cup.storable->doorOwnerValue(), nullptr);
}

// The cup started in slot 1 but comes back to slot 0: the start index counts only at the start,
// and a later drop takes the lowest free slot.
TEST_F(StorageBehindDoor, ClosingTheDoorLocksWhatWasPutBack) {
    Tap();
    BeginDrag();
    engine::PointerEventData none;
    // Ends the drag away from the container, so the cup is loose when the next line drops it in.
    cup.parts.drag->OnEndDrag(none);
    ASSERT_TRUE(Drop(container, cup));
    Seconds(0.2f);
    EXPECT_EQ(cup.storable->OrderInReceiver, 0);
    EXPECT_TRUE(cup.storable->CanBeDragged());
    Tap();
    EXPECT_FALSE(cup.storable->CanBeDragged()) << "locked the moment the door starts closing";
}

TEST_F(Storage, StartEntryBeyondTheSlotsOfItsSizeIsLeftOutWithAnError) {
    // This outer batch stays open across the batches inside Container and Storable, which leaves
    // time to fill the start list before the container starts.
    world.BeginBatch();
    ReceiverStorable* container = Container({1, 3, 0});
    Item a = Storable("A", StorableSize::SMALL);
    Item b = Storable("B", StorableSize::SMALL);
    container->InteractablesStoredOnStart = {a.storable, b.storable};
    // The capture has to exist before the batch ends, or an error logged at that moment would be
    // missed.
    engine::LogCapture log;
    world.EndBatch();
    Frames(1);
    EXPECT_TRUE(a.storable->IsStored());
    EXPECT_FALSE(b.storable->IsStored());
    EXPECT_EQ(container->numInteractablesStoredValue(), 1);
    // A takes slot 0, the only small one. B would need slot 1, and the three free medium slots do
    // not help because a start entry uses slots of its own size only.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "stored-on-start entry 1 has no slot 1 of size SMALL"));
}

// The loader makes the same check on a scene file, but more strictly: one bad start entry makes
// the whole load fail instead of leaving out that entry.
TEST_F(Storage, SceneFileWithAStartEntryBeyondItsSlotsFailsToLoad) {
    struct Case {
        const char* name;
        const char* size;
        int smallSlots;
        const char* error; // empty: loads
    };
    const Case cases[] = {
        {"fits", "SMALL", 2, ""},
        {"beyond the small slots", "SMALL", 1,
         "room.json: object 'Box', component ReceiverStorable, field 'InteractablesStoredOnStart': [1] takes slot 1 "
         "of its size SMALL, which has 1 slots"},
        {"a size the box has no slots for", "BIG", 2, "[1] takes slot 1 of its size BIG, which has 0 slots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string slots;
        // Lists the first smallSlots children as destinations, so 2 gives "Box/S0", "Box/S1". Both
        // children exist in every case, and only the number of listed slots changes.
        for (int i = 0; i < c.smallSlots; ++i) slots += std::string(i ? ", " : "") + "\"Box/S" + std::to_string(i) + "\"";
        // The null entry puts Toy at index 1. It therefore needs a second slot of its size: two
        // small slots are enough, one is not, and a BIG toy finds none at all.
        std::string text = R"({"objects": [
            {"name": "Box", "components": [{"type": "ReceiverStorable", "fields": {
                "DestinationsSmall": [)" + slots + R"(], "InteractablesStoredOnStart": [null, "Toy"]}}],
             "children": [{"name": "S0"}, {"name": "S1"}]},
            {"name": "Toy", "components": [{"type": "InteractableStorable", "fields": {"Size": ")" +
                           std::string(c.size) + R"("}}]}]})";
        // The text names its components by type string, so both types have to be registered before
        // the load.
        engine::ComponentRegistry::Register<ReceiverStorable>("ReceiverStorable");
        engine::ComponentRegistry::Register<InteractableStorable>("InteractableStorable");
        engine::Scene* scene = world.CreateScene(std::string("Room ") + c.name);
        engine::LogCapture log;
        bool ok = engine::SceneLoader::LoadInto(scene, engine::Json::parse(text), "room.json");
        EXPECT_EQ(ok, std::string(c.error).empty());
        if (!ok) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error))
                << (log.Records().empty() ? "" : log.Records()[0].message);
            // A failed load leaves no half-built objects in the scene.
            EXPECT_EQ(scene->rootCount(), 0);
        }
    }
}

} // namespace

namespace {

/// A drawer: the sliding part carries the container's slots and a cup stored
/// in it from the start, and a door that opens it; the container shows only
/// while the drawer is open.
class DrawerStorage : public Storage {
protected:
    // The argument decides whether the door component is added before or after the container and
    // the cup. The results must not depend on that order, since a closed door switches off the
    // very object that has to store the cup.
    void Make(bool doorFirst) {
        world.BeginBatch();
        drawer = GameObject::Create("Drawer")->transform();
        drawer->SetPosition({0, 1, 1});
        GameObject* doorObject = GameObject::Create("DrawerTouch");
        doorObject->AddComponent<engine::BoxCollider2D>();
        auto addDoor = [&] {
            door = doorObject->AddComponent<Door>();
            door->IsDrawer = true;
            door->DoorTransform = drawer;
            door->DrawerPositionClosed = {0, 1, 1};
            door->DrawerPositionOpened = {0, 1, 0.1f};
            door->ColliderScaleOpen = door->ColliderScaleClosed = {1, 1, 1};
        };
        if (doorFirst) addDoor();
        container = Container({3, 0, 0}, {0, 1, 1});
        // True keeps the world position, so the container stays at (0, 1, 1) as it becomes a child
        // of the drawer. From then on it slides along.
        container->transform()->SetParent(drawer, true);
        cup = Storable("Cup", StorableSize::SMALL, {0, 1, 1});
        cup.parts.interactable->transform()->SetParent(drawer, true);
        if (!doorFirst) addDoor();
        // The container's object is active only while the drawer is open.
        door->DetectorsActivatedWhenOpened = {container->gameObject()};
        container->OwnerDoor = door;
        container->InteractablesStoredOnStart = {cup.storable};
        world.EndBatch();
        Frames(1);
    }
    // Also waits for the slide to finish, so that positions can be checked straight after a tap.
    void Tap() {
        engine::PointerEventData e;
        door->OnPointerClick(e);
        Seconds(0.4f);
    }
    engine::Transform* drawer = nullptr;
    ReceiverStorable* container = nullptr;
    Item cup{};
    Door* door = nullptr;
};

TEST_F(DrawerStorage, StoredOnStartWhicheverComesFirstTheDoorOrTheContainer) {
    for (const bool doorFirst : {false, true}) {
        SCOPED_TRACE(doorFirst ? "door first" : "container first");
        Make(doorFirst);
        EXPECT_FALSE(container->gameObject()->activeSelf()) << "hidden behind the closed drawer";
        EXPECT_TRUE(cup.storable->IsStored());
        EXPECT_EQ(container->numInteractablesStoredValue(), 1);
        EXPECT_EQ(container->AvailableSpacesSmall, (std::vector<bool>{false, true, true}));
        EXPECT_TRUE(cup.parts.body->isKinematic());
        EXPECT_FALSE(cup.parts.interactable->GetBusy());
        EXPECT_FALSE(cup.storable->CanBeDragged()) << "locked in the closed drawer";
        // The door's touch object is not a child of the drawer and has to be destroyed separately
        // before the next round builds both again.
        for (GameObject* go : {drawer->gameObject(), door->gameObject()}) engine::Object::DestroyImmediate(go);
        Frames(1);
    }
}

TEST_F(DrawerStorage, WhatIsTakenOutNoLongerSlidesWithTheDrawerAndWhatIsPutBackDoes) {
    Make(false);
    Tap();
    ASSERT_TRUE(door->IsDoorOpen);
    EXPECT_NEAR(cup.parts.interactable->transform()->position().z, 0.1f, 1e-3f) << "out with the drawer";

    auto e = PointerBelow(cup.parts.interactable->transform()->position());
    cup.parts.drag->OnBeginDrag(e);
    ASSERT_TRUE(cup.parts.drag->IsDragging);
    engine::PointerEventData none;
    cup.parts.drag->OnEndDrag(none);
    EXPECT_FALSE(cup.parts.interactable->transform()->IsChildOf(drawer));
    // The place where the cup was let go, used as the reference while the drawer closes and opens
    // once without it.
    const float z = cup.parts.interactable->transform()->position().z;
    Tap();
    Tap();
    EXPECT_NEAR(cup.parts.interactable->transform()->position().z, z, 1e-3f) << "the drawer went in and out without it";

    ASSERT_TRUE(door->IsDoorOpen);
    ASSERT_TRUE(Drop(container, cup));
    Seconds(0.2f);
    // Closing slides the drawer from z 0.1 to 1.0. The cup arrives at 1.0 only if the drop tied it
    // to the drawer again.
    Tap();
    EXPECT_NEAR(cup.parts.interactable->transform()->position().z, 1.0f, 1e-3f) << "put back, it goes in with the drawer";
}

} // namespace
