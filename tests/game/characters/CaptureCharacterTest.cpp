/*
 * Seats characters on a CaptureCharacter and gets them out again, checking physics, colliders,
 * pose and parent at each stage. MakeSeat builds the seat, and the tests drop a character on it by
 * calling OnDragEndedOverThis directly, so no pointer input is needed for the capture. A character
 * leaves by a plain release, by a drag on the seat's touch area, or by being parked in the
 * selection bar, and each way leaves it in a different state. An optional PropProbe on the seat
 * object records the callbacks, so their order can be compared as a list.
 */
#include "engine/input/PointerEventData.h"
#include "game/characters/CaptureCharacterTouch.h"
#include "game/characters/CharacterSelectionButton.h"
#include "game/characters/ICaptureCharacterEvents.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace charactertest;

namespace {

/// A prop that writes every callback into a journal and takes others when told.
class PropProbe : public engine::Component, public ICaptureCharacterEvents {
public:
    void OnCharacterCaptured(Interactable*) override { journal.push_back("captured"); }
    void OnCharacterReleased(Interactable*) override { journal.push_back("released"); }
    // The name is added when an interactable comes along, so the journal also proves which
    // character the tap was reported for.
    void OnTouchDetectorTap(Interactable* i) override { journal.push_back(i ? "tap " + i->gameObject()->name() : "tap"); }
    // The answer given here becomes the seat's own answer to a drop while it is occupied.
    bool OnOtherInteractableCaptured(Interactable*) override {
        journal.push_back("other");
        return takesOthers;
    }
    // Writes nothing, so a journal comparison does not notice such drags.
    void OnDragWithoutCapturedCharacter(Interactable*) override {}
    std::vector<std::string> journal;
    bool takesOthers = false;
};

// Holds the most recent seat's anchor and prop next to the seat that MakeSeat returns; a test that
// builds several seats has to keep these two up to date.
class Capture : public CharacterFixture {
protected:
    // Builds the whole seat inside one batch, so the components wake with their references already
    // set, then runs a frame before handing it out.
    CaptureCharacter* MakeSeat(bool withProp = false) {
        world.BeginBatch();
        GameObject* seat = GameObject::Create("Seat");
        seat->transform()->SetPosition({2, 0.8f, -3});
        seat->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        anchor = GameObject::Create("Anchor", seat->transform())->transform();
        GameObject* touch = GameObject::Create("SeatTouch", seat->transform());
        auto* area = touch->AddComponent<engine::BoxCollider2D>();
        touch->AddComponent<CaptureCharacterTouch>();
        auto* capture = seat->AddComponent<CaptureCharacter>();
        capture->TouchDetector = area;
        capture->ParentAnchorWhenCaptured = anchor;
        // Offset and turn are deliberately not zero: a capture that ignored either field would
        // leave the character at 0 and fail the pose checks.
        capture->CharacterPositionWhenCaptured = {0, 0.1f, 0};
        capture->CharacterLocalRotationWhenCaptured = {0, 20, 0};
        // The touch component is added before the CaptureCharacter exists, so this link can only
        // be made now, still ahead of EndBatch.
        touch->GetComponent<CaptureCharacterTouch>()->CaptureCharacter = capture;
        // Without a prop the member keeps its former value; it is not cleared here.
        if (withProp) prop = seat->AddComponent<PropProbe>();
        world.EndBatch();
        Frames(1);
        return capture;
    }
    engine::Transform* anchor = nullptr;
    PropProbe* prop = nullptr;
};

// The hat goes on first, so the head has something to pull off and its detector a reason to be
// enabled; only then does finding it disabled say something about the seat.
TEST_F(Capture, ASeatedCharacterIsFrozenPosedAndWithoutDetectors) {
    CaptureCharacter* seat = MakeSeat(true);
    EXPECT_FALSE(seat->TouchDetector->enabled()) << "empty";
    Character* c = MakeCharacter();
    Interactable* self = c->interactableValue();
    Wearable hat = MakeWearable("Hat", Hat);
    ASSERT_TRUE(Drop(c, CharacterBodyPart::HEAD, hat.parts.interactable));
    ASSERT_TRUE(seat->OnDragEndedOverThis(self));

    EXPECT_TRUE(seat->IsSomeoneCaptured());
    EXPECT_TRUE(seat->TouchDetector->enabled());
    EXPECT_TRUE(c->IsCaptured);
    EXPECT_EQ(c->characterCaptorValue(), seat);
    EXPECT_FALSE(c->CanCatchInteractables) << "AllowCharacterCatch is off by default";
    EXPECT_FALSE(c->HeadTouchDetector->enabled());
    EXPECT_FALSE(self->TouchCollider->enabled());
    EXPECT_FALSE(self->BetweenInteractablesCollider->enabled());
    EXPECT_TRUE(self->Rigidbody->isKinematic());
    EXPECT_FALSE(self->Rigidbody->useGravity());
    // The anchor is now the parent, so the local position below is the seat's configured offset:
    // 0.1 up from the anchor. The 20 degree turn is applied to the view, not to the character's
    // own transform.
    EXPECT_EQ(c->transform()->parent(), anchor);
    EXPECT_NEAR((c->transform()->localPosition() - Vector3(0, 0.1f, 0)).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(self->View->transform()->localEulerAngles().y, 20.0f, 0.01f);
    CharacterPose* pose = c->CharacterPose();
    EXPECT_EQ(pose->actualAnimationValue(), "SitDown") << "the default pose";
    EXPECT_FALSE(pose->AllowPoseChange);
    EXPECT_TRUE(Shown(pose->EyesSmile));
    EXPECT_TRUE(Shown(pose->Mouth));
    EXPECT_EQ(prop->journal, (std::vector<std::string>{"captured"}));

    pose->ShowSurpriseAnimation(); // the water does not surprise a seated character
    // The reaction marks its character busy as soon as it is accepted, so checking right after the
    // call is enough to show it was refused.
    EXPECT_FALSE(self->GetBusy());
}

TEST_F(Capture, AnOccupiedSeatOffersTheSecondCharacterToItsProp) {
    struct Case {
        bool withProp, takes, result;
    };
    // With no prop, or with one that declines, the drop is refused. With one that accepts, the
    // drop returns true although the second character is not captured: true means the drop was
    // dealt with, not that anyone sat down.
    for (const Case k : {Case{false, false, false}, Case{true, false, false}, Case{true, true, true}}) {
        CaptureCharacter* seat = MakeSeat(k.withProp);
        if (prop) prop->takesOthers = k.takes;
        Character* first = MakeCharacter();
        Character* second = MakeCharacter({-2, 0.02f, -3});
        ASSERT_TRUE(seat->OnDragEndedOverThis(first->interactableValue()));
        EXPECT_EQ(seat->OnDragEndedOverThis(second->interactableValue()), k.result);
        EXPECT_EQ(seat->characterCapturedValue(), first->interactableValue()) << "the first stays";
        EXPECT_FALSE(second->IsCaptured);
        // A cup gets the same answer as a character, so an occupied seat passes on other
        // interactables too.
        Parts cup = MakeInteractable("Cup", {3, 0.5f, 0});
        EXPECT_EQ(seat->OnDragEndedOverThis(cup.interactable), k.result);
        for (GameObject* go : {seat->gameObject(), first->gameObject(), second->gameObject(), cup.interactable->gameObject()})
            engine::Object::DestroyImmediate(go);
        // The probe went with its seat, and a later MakeSeat without a prop would leave this
        // pointer dangling.
        prop = nullptr;
    }
}

// Surprised eyes are set before the drop. With the smile flag off the capture has no eyes to show,
// so it must leave the present set alone instead of falling back to the normal one.
TEST_F(Capture, EyesKeepWhatTheyShowedWhenNoFlagIsSet) {
    CaptureCharacter* seat = MakeSeat();
    seat->CharacterEyesSmileVisible = false;
    seat->CharacterMouthVisible = false;
    // Differs from the default "SitDown", which shows that the seat's field picks the animation.
    seat->CharacterAnimationWhenCaptured = "LieDown";
    Character* c = MakeCharacter();
    c->CharacterPose()->ShowEyesSurprise();
    ASSERT_TRUE(seat->OnDragEndedOverThis(c->interactableValue()));
    EXPECT_TRUE(Shown(c->CharacterPose()->EyesSurprise));
    EXPECT_FALSE(Shown(c->CharacterPose()->Mouth));
    EXPECT_EQ(c->CharacterPose()->actualAnimationValue(), "LieDown");
}

TEST_F(Capture, ReleaseWithoutATouchLeavesTheCharacterFreeAndWeightless) {
    CaptureCharacter* seat = MakeSeat(true);
    Character* c = MakeCharacter();
    Interactable* self = c->interactableValue();
    // Noted before the capture, because seating moves the character under the anchor and the
    // release has to bring it back here.
    engine::Transform* parentBefore = c->transform()->parent();
    ASSERT_TRUE(seat->OnDragEndedOverThis(self));
    seat->OnTouchDetectorTap();
    // Null stands for no touch, so no drag follows the release. That is why gravity stays off
    // below while the body is no longer kinematic; the end of a drag would switch it on.
    seat->ReleaseCapturedCharacter(nullptr);

    EXPECT_FALSE(seat->IsSomeoneCaptured());
    EXPECT_FALSE(seat->TouchDetector->enabled());
    EXPECT_FALSE(c->IsCaptured);
    EXPECT_EQ(c->characterCaptorValue(), nullptr);
    EXPECT_TRUE(c->CanCatchInteractables);
    EXPECT_FALSE(self->Rigidbody->isKinematic());
    EXPECT_FALSE(self->Rigidbody->useGravity());
    EXPECT_EQ(c->transform()->parent(), parentBefore);
    EXPECT_TRUE(self->TouchCollider->enabled());
    EXPECT_TRUE(self->BetweenInteractablesCollider->enabled());
    EXPECT_NEAR(self->View->transform()->localEulerAngles().magnitude(), 0.0f, 1e-3f);
    CharacterPose* pose = c->CharacterPose();
    EXPECT_EQ(pose->actualAnimationValue(), "Idle");
    EXPECT_TRUE(Shown(pose->EyesNormal));
    EXPECT_FALSE(Shown(pose->Mouth));
    EXPECT_TRUE(pose->AllowPoseChange);
    // The tap is reported with the seated character, whose name carries the "(Clone)" that
    // instantiating the template adds.
    EXPECT_EQ(prop->journal, (std::vector<std::string>{"captured", "tap Character (Clone)", "released"}));
    // Half a second of falling would give a speed far above the tolerance.
    Seconds(0.5f);
    EXPECT_NEAR(self->Rigidbody->velocity().y, 0.0f, 1e-3f) << "no gravity until something moves it";
}

TEST_F(Capture, ADragOnTheSeatTouchLiftsTheCharacterOutAndKeepsDragging) {
    CaptureCharacter* seat = MakeSeat();
    Character* c = MakeCharacter();
    Interactable* self = c->interactableValue();
    Wearable hat = MakeWearable("Hat", Hat);
    ASSERT_TRUE(Drop(c, CharacterBodyPart::HEAD, hat.parts.interactable));
    ASSERT_TRUE(seat->OnDragEndedOverThis(self));
    auto* touch = seat->TouchDetector->GetComponent<CaptureCharacterTouch>();
    // Both pointer targets start out as the seat's touch object, as they would when a finger
    // pressed there and began to move.
    engine::PointerEventData e;
    e.pointerPress = touch->gameObject();
    e.pointerDrag = touch->gameObject();
    touch->OnBeginDrag(e);
    EXPECT_FALSE(seat->IsSomeoneCaptured());
    // The event is redirected to the character's own touch object, so the rest of the same gesture
    // reaches the character and the finger need not be lifted.
    EXPECT_EQ(e.pointerDrag.get(), self->TouchCollider->gameObject());
    EXPECT_TRUE(self->DragAndDrop()->IsDragging);
    EXPECT_FALSE(c->HeadTouchDetector->enabled());
    // No input system runs here to follow the redirected target, so the end of the drag is sent to
    // the character by hand. Only this step brings the head detector back, not the release from
    // the seat.
    self->DragAndDrop()->OnEndDrag(e);
    EXPECT_TRUE(c->HeadTouchDetector->enabled()) << "the hat can be pulled off again";
    touch->OnBeginDrag(e); // an empty seat: nothing
    EXPECT_FALSE(self->DragAndDrop()->IsDragging);
}

TEST_F(Capture, ParkingReleasesTheCaptorAndKeepsTheFirstSavedPose) {
    CaptureCharacter* seat = MakeSeat();
    Character* c = MakeCharacter();
    GameObject* button = GameObject::Create("Button");
    auto* selection = button->AddComponent<CharacterSelectionButton>();
    // Parking hangs the character under this view, so a button with nothing else set up is enough.
    selection->view = GameObject::Create("View", button->transform())->transform();
    c->selectionButton = selection;
    ASSERT_TRUE(seat->OnDragEndedOverThis(c->interactableValue()));
    // Relative to the anchor, so it can be compared again once the character is back on the seat.
    const Vector3 seatedAt = c->transform()->localPosition();
    c->SetCharacterInSelectionBar();
    EXPECT_FALSE(seat->IsSomeoneCaptured());
    // The captor is remembered in a second field while the character is parked. Restoring offers
    // the character to it and then clears the field.
    EXPECT_EQ(c->oldCharacterCaptorValue(), seat);
    EXPECT_TRUE(c->isCharacterInDock);
    EXPECT_EQ(c->transform()->parent(), selection->view.get());
    EXPECT_FALSE(c->HeadReceiver->enabled());
    EXPECT_FALSE(c->interactableValue()->TouchCollider->enabled());
    EXPECT_TRUE(c->interactableValue()->Rigidbody->isKinematic());
    // At this point the transform is the parked one; storing it would lose the place to return to.
    c->SaveCharacterTransformValues(); // parked already: the first values stay
    c->RestoreCharacterFromDock();
    EXPECT_FALSE(c->isCharacterInDock);
    EXPECT_TRUE(seat->IsSomeoneCaptured()) << "offered to its old captor again";
    EXPECT_EQ(c->transform()->parent(), anchor);
    EXPECT_NEAR((c->transform()->localPosition() - seatedAt).magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(c->oldCharacterCaptorValue(), nullptr);
}

} // namespace
