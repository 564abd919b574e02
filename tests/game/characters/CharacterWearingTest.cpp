/*
 * Checks what happens when an item is dropped on a character's head, hands or body: which slot
 * takes it, how it is posed and how it comes off again. A drop goes through the slot's receiver.
 * Once taken, the item sits under a pivot with its own touch collider off, and the slot's touch
 * detector is switched on so that a finger can still pull it off; the detector then hands the
 * running drag over to the item. The last test adds rooms, because an item may come off in another
 * room than the one it was taken from.
 */
#include "engine/input/PointerEventData.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/InteractableWithCharacter.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace charactertest;
using P = CharacterBodyPart;

namespace {

/// Food-like facet: records what the head receiver tells it.
class HeadTreat : public InteractableWithCharacter {
public:
    void OnDraggingOverCharacter(Character*) override { ++over; }
    void OnDraggingExitCharacter(Character*) override { ++exits; }
    void OnReleasedOnCharacter(Character* c) override { releasedOn = c; }
    int over = 0, exits = 0;
    Character* releasedOn = nullptr;
};

class CharacterWearing : public CharacterFixture {};

TEST_F(CharacterWearing, ReceiversTakeWhatFitsTheirSlot) {
    struct Case {
        const char* name;
        P receiver;
        bool head, hand, body;
        bool canCatch;
        bool taken;
    };
    // With canCatch false the hand item and the body item are refused, while items marked for the
    // head still go on, even on a hand if the hand flag is set as well.
    const Case cases[] = {
        {"hand item on the head", P::HEAD, false, true, false, true, false},
        {"hat on a hand", P::LEFTARM, true, false, false, true, false},
        {"hat that may be held, on a hand", P::RIGHTARM, true, true, false, true, true},
        {"hat on the head", P::HEAD, true, false, false, true, true},
        {"body item on the body", P::BODY, false, false, true, true, true},
        {"hand item on the body", P::BODY, false, true, false, true, false},
        {"captured: hand item on a hand", P::LEFTARM, false, true, false, false, false},
        {"captured: body item on the body", P::BODY, false, false, true, false, false},
        {"captured: hat on the head", P::HEAD, true, false, false, false, true},
        {"captured: hat that may be held, on a hand", P::LEFTARM, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character* character = MakeCharacter();
        character->CanCatchInteractables = c.canCatch;
        // All three flags are written here because a fresh wearable already goes on a hand: the
        // cap and hair tests below leave IsWearableOnHand alone and still drop on hands.
        Wearable item = MakeWearable("Item", [&](InteractableWearable& w) {
            w.IsWearableOnHead = c.head;
            w.IsWearableOnHand = c.hand;
            w.IsWearableOnBody = c.body;
        });
        EXPECT_EQ(Drop(character, c.receiver, item.parts.interactable), c.taken);
        EXPECT_EQ(item.wearable->IsWeared(), c.taken);
        EXPECT_EQ(character->Slot(c.receiver)->get(), c.taken ? item.wearable : nullptr);
        engine::Object::DestroyImmediate(character->gameObject());
        engine::Object::DestroyImmediate(item.parts.interactable->gameObject());
    }
}

TEST_F(CharacterWearing, BusyTweeningOrFacetlessItemsAreRefused) {
    Character* character = MakeCharacter();
    Wearable hat = MakeWearable("Hat", Hat);
    hat.parts.interactable->SetBusy(true);
    EXPECT_FALSE(Drop(character, P::HEAD, hat.parts.interactable)) << "busy";
    hat.parts.interactable->SetBusy(false);
    // A running tween on the view leads to a refusal just as the busy flag does, though busy is
    // false by now. The tween lasts 1 s, so after 1.1 s the same drop is taken.
    engine::Tweens::DOScale(hat.parts.view->transform(), 2.0f, 1.0f);
    EXPECT_FALSE(Drop(character, P::HEAD, hat.parts.interactable)) << "flying back";
    Seconds(1.1f);
    EXPECT_TRUE(Drop(character, P::HEAD, hat.parts.interactable));

    // The cup is an interactable with neither a wearable nor a food facet, so none of the slots
    // has a use for it.
    Parts cup = MakeInteractable("Cup", {2, 0.5f, 0});
    for (P part : {P::LEFTARM, P::BODY, P::HEAD}) EXPECT_FALSE(Drop(character, part, cup.interactable));
}

TEST_F(CharacterWearing, FoodActsOnlyThroughTheHead) {
    Character* character = MakeCharacter();
    world.BeginBatch();
    Parts food = MakeInteractable("Apple", {2, 0.5f, 0});
    auto* treat = food.interactable->gameObject()->AddComponent<HeadTreat>();
    world.EndBatch();
    Frames(1);
    for (P part : {P::LEFTARM, P::RIGHTARM, P::BODY}) {
        EXPECT_FALSE(Drop(character, part, food.interactable));
        ReceiverOf(character, part)->OnDraggingOver(food.interactable);
    }
    EXPECT_EQ(treat->over, 0) << "only the head tells the facet";
    ReceiverOf(character, P::HEAD)->OnDraggingOver(food.interactable);
    ReceiverOf(character, P::HEAD)->OnDragExit(food.interactable);
    EXPECT_EQ(treat->over, 1);
    EXPECT_EQ(treat->exits, 1);
    character->CanCatchInteractables = false; // a seated character still eats
    EXPECT_TRUE(Drop(character, P::HEAD, food.interactable));
    EXPECT_EQ(treat->releasedOn, character);
}

TEST_F(CharacterWearing, HandPoseIsMirroredOnTheRightUnlessRotationIsIgnored) {
    struct Case {
        bool ignoreRotation;
        P hand;
        Vector3 position, rotation;
    };
    // On the right hand the x of the position changes sign, 0.1 to -0.1, and so do the x and z
    // angles; 360 about y is a full turn and equals 0. With the rotation ignored, both hands use
    // the pose as written.
    const Case cases[] = {
        {false, P::LEFTARM, {0.1f, 0.2f, 0}, {10, 30, 40}},
        {false, P::RIGHTARM, {-0.1f, 0.2f, 0}, {-10, 360, -40}},
        {true, P::LEFTARM, {0.1f, 0.2f, 0}, {10, 30, 40}},
        {true, P::RIGHTARM, {0.1f, 0.2f, 0}, {10, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ignoreRotation ? "ignoring rotation, " : "") + engine::EnumName(c.hand));
        Character* character = MakeCharacter();
        Wearable cap = MakeWearable("Cap", [&](InteractableWearable& w) {
            w.PositionOnWearingHand = {0.1f, 0.2f, 0};
            w.RotationOnWearingHand = {10, 30, 40};
            w.IgnoreHandRotation = c.ignoreRotation;
        });
        ASSERT_TRUE(Drop(character, c.hand, cap.parts.interactable));
        engine::Transform* expected = c.hand == P::LEFTARM
                                          ? (c.ignoreRotation ? character->LeftHandNoRotationPivot : character->LeftHandPivot)
                                          : (c.ignoreRotation ? character->RightHandNoRotationPivot : character->RightHandPivot);
        engine::Transform* root = cap.parts.interactable->transform();
        EXPECT_EQ(root->parent(), expected);
        // The offset goes on the item's root, the rotation and the 0.6 scale on its view.
        // Comparing by angle makes 360 and 0 degrees count as equal.
        EXPECT_NEAR((root->localPosition() - c.position).magnitude(), 0.0f, 1e-5f);
        EXPECT_NEAR(engine::Quaternion::Angle(cap.parts.view->transform()->localRotation(), engine::Quaternion::Euler(c.rotation)),
                    0.0f, 0.01f);
        EXPECT_NEAR(cap.parts.view->transform()->localScale().x, 0.6f, 1e-5f);
        // While worn, the body is not moved by physics, the surface only triggers, and busy is
        // set, which also makes receivers refuse the item, as the busy test shows.
        EXPECT_TRUE(cap.parts.body->isKinematic());
        EXPECT_TRUE(cap.parts.interactable->SurfaceCollider->isTrigger());
        EXPECT_FALSE(cap.parts.interactable->TouchCollider->enabled()) << "worn items are reached through the detector";
        EXPECT_TRUE(cap.parts.interactable->GetBusy());
        engine::Object::DestroyImmediate(character->gameObject());
    }
}

TEST_F(CharacterWearing, ASecondHatPushesTheFirstOffWithForce) {
    Character* character = MakeCharacter();
    Wearable first = MakeWearable("First", Hat);
    Wearable second = MakeWearable("Second", Hat, {4, 0.5f, 0});
    ASSERT_TRUE(Drop(character, P::HEAD, first.parts.interactable));
    // The slot holds one item, so taking the second has to undo the whole worn state of the first:
    // parent, kinematic body, busy flag and touch collider.
    ASSERT_TRUE(Drop(character, P::HEAD, second.parts.interactable));
    EXPECT_EQ(character->HeadInteractable.get(), second.wearable);
    EXPECT_TRUE(second.wearable->IsWeared());
    EXPECT_TRUE(character->HeadTouchDetector->enabled());
    EXPECT_FALSE(first.wearable->IsWeared());
    EXPECT_EQ(first.parts.interactable->transform()->parent(), nullptr) << "back under its old parent";
    EXPECT_FALSE(first.parts.body->isKinematic());
    EXPECT_FALSE(first.parts.interactable->GetBusy());
    EXPECT_TRUE(first.parts.interactable->TouchCollider->enabled());
    Frames(2);
    EXPECT_GT(first.parts.body->velocity().magnitude(), 1.0f) << "it flies off";
}

TEST_F(CharacterWearing, HairHidesOnlyUnderAHatThatAsksOnTheHead) {
    struct Case {
        bool hideHair;
        P part;
        bool hairWhileWorn;
    };
    // The hair goes only if both conditions meet: a hat without HideHair leaves it shown, and so
    // does a hiding hat held in the hand.
    for (const Case c : {Case{true, P::HEAD, false}, Case{false, P::HEAD, true}, Case{true, P::LEFTARM, true}}) {
        SCOPED_TRACE(std::to_string(c.hideHair) + engine::EnumName(c.part));
        Character* character = MakeCharacter();
        CharacterPose* pose = character->CharacterPose();
        Wearable hat = MakeWearable("Hat", [&](InteractableWearable& w) {
            w.IsWearableOnHead = true;
            w.HideHair = c.hideHair;
        });
        ASSERT_TRUE(Drop(character, c.part, hat.parts.interactable));
        EXPECT_EQ(Shown(pose->TopHair), c.hairWhileWorn);
        // Taking the item off has to bring the hair back and leave the slot empty with its
        // detector off, or touches on the bare spot would go on reaching the detector.
        hat.wearable->ReleaseFromWearing(false);
        EXPECT_TRUE(Shown(pose->TopHair));
        EXPECT_EQ(character->Slot(c.part)->get(), nullptr);
        EXPECT_FALSE(character->TouchDetector(c.part)->enabled());
        engine::Object::DestroyImmediate(character->gameObject());
    }
}

TEST_F(CharacterWearing, DraggingFromADetectorHandsTheWornItemToTheFinger) {
    Character* character = MakeCharacter();
    Interactable* self = character->interactableValue();
    auto* headDetector = character->HeadTouchDetector->GetComponent<ReleaseWearable>();
    Seconds(0.5f); // standing on the floor
    const Vector3 before = character->transform()->position();

    // The press names the detector, as a real touch on it would, but the slot is empty; the
    // character must not be picked up in place of the missing hat.
    engine::PointerEventData empty;
    empty.pointerPress = headDetector->gameObject();
    headDetector->OnBeginDrag(empty);
    EXPECT_TRUE(self->TouchCollider->enabled()) << "nothing worn: nothing happens";
    EXPECT_FALSE(self->DragAndDrop()->IsDragging);
    Frames(5);
    EXPECT_NEAR((character->transform()->position() - before).magnitude(), 0.0f, 1e-3f);

    Wearable hat = MakeWearable("Hat", Hat);
    ASSERT_TRUE(Drop(character, P::HEAD, hat.parts.interactable));
    // pointerDrag starts at the detector and is rewritten by OnBeginDrag to the hat's touch
    // object, so that the later events of this finger go to the hat.
    engine::PointerEventData e;
    e.pointerPress = headDetector->gameObject();
    e.pointerDrag = headDetector->gameObject();
    headDetector->OnBeginDrag(e);
    EXPECT_FALSE(hat.wearable->IsWeared());
    EXPECT_EQ(character->HeadInteractable.get(), nullptr);
    EXPECT_FALSE(character->HeadTouchDetector->enabled());
    EXPECT_EQ(e.pointerDrag.get(), hat.parts.touch) << "the same finger now drags the hat";
    EXPECT_TRUE(hat.parts.drag->IsDragging);
    EXPECT_FALSE(self->TouchCollider->enabled());
    // Checks at 0.45 s and 0.55 s bracket the half second in which the character cannot be grabbed
    // after its hat has been pulled off.
    Seconds(0.45f);
    EXPECT_FALSE(self->TouchCollider->enabled());
    Seconds(0.1f);
    EXPECT_TRUE(self->TouchCollider->enabled()) << "back after half a second";
}

TEST_F(CharacterWearing, DetectorsFollowTheSlotsAndTheCharactersDrag) {
    Character* character = MakeCharacter();
    for (P part : {P::LEFTARM, P::RIGHTARM, P::HEAD, P::BODY}) EXPECT_FALSE(character->TouchDetector(part)->enabled());
    Wearable hat = MakeWearable("Hat", Hat);
    ASSERT_TRUE(Drop(character, P::HEAD, hat.parts.interactable));
    EXPECT_TRUE(character->HeadTouchDetector->enabled());

    InteractableDragAndDrop* drag = character->interactableValue()->DragAndDrop();
    engine::PointerEventData e;
    // The start of the character's own drag switches detectors and receivers off together.
    // OnEndDrag brings back all four receivers, but only the detector of the occupied slot.
    drag->OnBeginDrag(e);
    EXPECT_TRUE(drag->IsDragging);
    EXPECT_TRUE(hat.wearable->IsWeared()) << "the character's drag leaves its items on";
    for (P part : {P::LEFTARM, P::RIGHTARM, P::HEAD, P::BODY}) {
        EXPECT_FALSE(character->TouchDetector(part)->enabled());
        EXPECT_FALSE(character->Receiver(part)->gameObject()->activeSelf()) << "it cannot receive its own drop";
    }
    drag->OnEndDrag(e);
    EXPECT_TRUE(character->HeadTouchDetector->enabled());
    EXPECT_FALSE(character->BodyTouchDetector->enabled()) << "empty slots stay off";
    for (P part : {P::LEFTARM, P::RIGHTARM, P::HEAD, P::BODY})
        EXPECT_TRUE(character->Receiver(part)->gameObject()->activeSelf());

    // NONE names no slot, so the call must leave the worn hat and its detector alone.
    character->OnReleasedWearable(P::NONE);
    EXPECT_EQ(character->HeadInteractable.get(), hat.wearable);
    EXPECT_TRUE(character->HeadTouchDetector->enabled());
    character->SetTouchDetectorsState(false);
    EXPECT_FALSE(character->HeadTouchDetector->enabled());
    // Passing true does not switch all of them on: a detector comes on only if its slot holds
    // something.
    character->SetTouchDetectorsState(true);
    EXPECT_TRUE(character->HeadTouchDetector->enabled());
    EXPECT_FALSE(character->LeftHandTouchDetector->enabled());

    // A worn hat dragged directly comes off without force.
    character->ReleaseWearables(true);
    EXPECT_FALSE(hat.wearable->IsWeared());
    EXPECT_EQ(character->HeadInteractable.get(), nullptr);
}

} // namespace

namespace charactertest {
namespace {

/// Two rooms of a house: the one the camera shows (0) and a hidden one (3)
/// whose hat the character wears into room 0.
class WornIntoAnotherRoom : public CharacterFixture {
protected:
    // The room's root stays active and only its View child is switched, so hiding a room hides
    // what hangs under RoomView. The number is also the index into RoomList and has to lie within
    // that list's size.
    RoomController* MakeRoom(SceneController* scene, int number, bool shown) {
        GameObject* go = GameObject::Create("Room" + std::to_string(number));
        auto* room = go->AddComponent<RoomController>();
        room->RoomNumber = number;
        GameObject* view = GameObject::Create("View", go->transform());
        room->RoomView = view->transform();
        scene->RoomList[static_cast<std::size_t>(number)] = room;
        view->SetActive(shown);
        return room;
    }
};

TEST_F(WornIntoAnotherRoom, ItsHatStaysInTheRoomWhereItComesOffAndGoesHomeWhenLost) {
    for (const bool byFinger : {true, false}) {
        SCOPED_TRACE(byFinger ? "pulled off by the finger" : "thrown off as it goes into the dock");
        SceneController::ResetForTests();
        auto* scene = GameObject::Create("SceneController")->AddComponent<SceneController>();
        RoomController* here = MakeRoom(scene, 0, true);
        // Shown at first, so that the hat is set up and put on while active. The room is hidden
        // later, when the hat is on the head and no longer under its view.
        RoomController* theatre = MakeRoom(scene, 3, true);
        Character* character = MakeCharacter();
        character->transform()->SetParent(here->transform(), true);
        world.BeginBatch(); // set in the theatre, as the scene sets its hats
        // Put together by hand because the hat needs the theatre's view as its parent: that is the
        // home RespawnImmediately must bring it back to.
        Wearable hat{MakeInteractable("Hat", {3, 0.5f, 0}, theatre->RoomView.get()), nullptr};
        hat.wearable = hat.parts.interactable->gameObject()->AddComponent<InteractableWearable>();
        Hat(*hat.wearable);
        world.EndBatch();
        Frames(1);
        ASSERT_TRUE(Drop(character, CharacterBodyPart::HEAD, hat.parts.interactable));
        theatre->RoomView->gameObject()->SetActive(false);
        Frames(1);

        if (byFinger) {
            auto* headDetector = character->HeadTouchDetector->GetComponent<ReleaseWearable>();
            engine::PointerEventData e;
            e.pointerPress = headDetector->gameObject();
            e.pointerDrag = headDetector->gameObject();
            headDetector->OnBeginDrag(e);
            EXPECT_EQ(e.pointerDrag.get(), hat.parts.touch);
            EXPECT_TRUE(hat.parts.drag->IsDragging) << "the same finger drags it";
        } else {
            character->ReleaseWearables(true);
        }
        // The old parent is now in an inactive room, and going back there would make the hat
        // vanish from under the finger. It has to end up under the view of room 0 instead.
        engine::Transform* root = hat.parts.interactable->transform();
        EXPECT_TRUE(hat.parts.interactable->gameObject()->activeInHierarchy()) << "not in the hidden room";
        EXPECT_TRUE(root->IsChildOf(here->RoomView.get()));

        // In the finger case the hat is still being dragged at this point, so the drag is ended
        // before it is sent home.
        hat.parts.drag->CancelDrag();
        hat.parts.interactable->RespawnImmediately();
        EXPECT_TRUE(root->IsChildOf(theatre->RoomView.get())) << "at its start it is in its own room again";
        // The hat needs no entry here: it hangs under the theatre's view again and is destroyed
        // with that room.
        for (GameObject* go : {character->gameObject(), here->gameObject(), theatre->gameObject(), scene->gameObject()})
            engine::Object::DestroyImmediate(go);
        Frames(1);
    }
}

} // namespace
} // namespace charactertest
