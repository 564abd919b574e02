/*
 * Checks how a single interactable changes layer, dies, respawns and finds its way home when lost.
 * Each case builds things with MakeInteractable, puts them into an awkward state such as frozen,
 * busy, moved or scaled, triggers one operation and steps frames to watch the result. The start
 * pose, layer and gravity are recorded when a thing is created, so whatever a test wants recorded
 * has to be set before that. The last case adds a RoomController, which sends lost things back
 * when its view hides and while it stays hidden.
 */
#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

class InteractableCore : public InteractionFixture {};

TEST_F(InteractableCore, HeldCharacterTakesItsCupOnTopAndEachGetsItsOwnLayerBack) {
    Parts character = MakeInteractable("Character", {0, 1, 0});
    GameObject* hand = GameObject::Create("HandPivot", character.view->transform());
    hand->SetLayer(ViewLayer);
    // The cup's layer 9 has to differ from ViewLayer, or the restore could not show that each
    // thing gets its own value back and not its holder's.
    Parts cup = MakeInteractable("Cup", {0, 1.5f, 0}, hand->transform(), true, 9);
    ASSERT_EQ(cup.interactable->oldLayerValue(), 9);

    character.interactable->SetViewLayerOnTop(character.view);
    EXPECT_EQ(character.view->layer(), Interactable::TopLayer);
    EXPECT_EQ(character.view->transform()->GetChild(0)->gameObject()->layer(), Interactable::TopLayer);
    EXPECT_EQ(hand->layer(), Interactable::TopLayer);
    EXPECT_EQ(cup.interactable->gameObject()->layer(), 0) << "a child interactable's root keeps its layer";
    EXPECT_EQ(cup.view->layer(), Interactable::TopLayer);
    EXPECT_EQ(cup.view->transform()->GetChild(0)->gameObject()->layer(), Interactable::TopLayer);
    EXPECT_EQ(cup.touch->layer(), 0) << "only the child's View tree goes on top";

    character.interactable->SetViewLayerOriginal(character.view);
    EXPECT_EQ(character.view->layer(), ViewLayer);
    EXPECT_EQ(hand->layer(), ViewLayer);
    EXPECT_EQ(cup.view->layer(), 9);
    EXPECT_EQ(cup.view->transform()->GetChild(0)->gameObject()->layer(), 9);
}

TEST_F(InteractableCore, RespawnEndsAtUnitScaleAtTheStart) {
    // A start scale below 1 and one above it both have to end at 1: the recorded initial scale is
    // not what the pop-in grows to.
    for (float startScale : {0.5f, 2.0f}) {
        SCOPED_TRACE(startScale);
        world.BeginBatch(); // the scale is set before the start pose is recorded, as a scene sets it
        Parts p = MakeInteractable("Toy", {1, 1, 0});
        p.view->transform()->SetLocalScale(Vector3::one() * startScale);
        world.EndBatch();
        ASSERT_EQ(p.drag->GetViewInitialScale(), Vector3::one() * startScale);
        Frames(1);
        p.interactable->transform()->SetPosition({3, 2, 1});
        p.interactable->SetBusy(true);
        p.interactable->Respawn();
        // The move home happens inside Respawn; only the showing and growing take time.
        EXPECT_EQ(p.interactable->transform()->position(), Vector3(1, 1, 0));
        EXPECT_FALSE(p.view->activeSelf()) << "hidden until the pop-in starts";
        EXPECT_EQ(p.view->transform()->localScale(), Vector3(0.4f, 0.8f, 0.4f));
        // The pop-in waits up to 0.5 s and lasts 0.5 s, so 1.1 s covers the longest case.
        Seconds(1.1f);
        EXPECT_TRUE(p.view->activeSelf());
        EXPECT_NEAR((p.view->transform()->localScale() - Vector3::one()).magnitude(), 0.0f, 1e-4f);
        EXPECT_FALSE(p.interactable->GetBusy());
        EXPECT_FALSE(p.body->isKinematic());
        EXPECT_FALSE(p.interactable->SurfaceCollider->isTrigger());
        // The next round's toy starts at the same place, so this one has to be gone first.
        engine::Object::DestroyImmediate(p.interactable->gameObject());
    }
}

TEST_F(InteractableCore, DieAndRespawnStaysBusyUntilThePopInEnds) {
    Parts p = MakeInteractable("Apple", {0, 1, 0});
    Frames(1);
    p.interactable->DieAndRespawn();
    EXPECT_TRUE(p.interactable->GetBusy());
    EXPECT_TRUE(p.interactable->gameObject()->activeSelf());
    EXPECT_TRUE(p.body->isKinematic());
    EXPECT_TRUE(p.interactable->SurfaceCollider->isTrigger());
    int frames = 0;
    bool sawPopIn = false;
    // The limit of 120 frames turns a busy flag that never clears into a failed count below
    // instead of an endless loop.
    while (p.interactable->GetBusy() && frames < 120) {
        Frames(1);
        ++frames;
        sawPopIn = sawPopIn || p.view->transform()->localScale().y > 0.8f;
        // Busy can clear in the frame just stepped, and the body is let go along with it, so the
        // flag is read again before the check.
        if (p.interactable->GetBusy()) {
            EXPECT_TRUE(p.body->isKinematic()) << "frame " << frames;
        }
    }
    // 0.2 s shrink + up to 0.5 s delay + 0.5 s pop-in.
    EXPECT_GE(frames, 42);
    // Without a delay the sequence takes 0.7 s, which is 42 frames; with the longest delay it
    // takes 1.2 s, which is 72, and two more are allowed.
    EXPECT_LE(frames, 74);
    EXPECT_TRUE(sawPopIn);
    EXPECT_NEAR(p.view->transform()->localScale().y, 1.0f, 1e-4f);
    EXPECT_FALSE(p.body->isKinematic());
}

TEST_F(InteractableCore, GravityComesBackAsItWasWhenTheSceneStarted) {
    struct Case {
        bool gravityAtStart;
        bool immediately;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.gravityAtStart ? "gravity" : "no gravity") + (c.immediately ? ", at once" : ", popped"));
        Parts p = MakeInteractable("Ball", {2, 1, 0}, nullptr, c.gravityAtStart);
        Frames(1);
        EXPECT_EQ(p.interactable->useGravityOnStartValue(), c.gravityAtStart);
        // With the opposite value set, the final check cannot pass merely because nothing touched
        // gravity.
        p.body->SetUseGravity(!c.gravityAtStart); // as a drag or a return would leave it
        p.body->SetIsKinematic(true);
        if (c.immediately) {
            // The immediate form is complete when it returns, so no frames are stepped in this
            // branch.
            p.interactable->RespawnImmediately();
        } else {
            p.interactable->Respawn();
            Seconds(1.1f);
        }
        EXPECT_EQ(p.body->useGravity(), c.gravityAtStart);
        EXPECT_FALSE(p.body->isKinematic());
        engine::Object::DestroyImmediate(p.interactable->gameObject());
    }
}

TEST_F(InteractableCore, DieTakesTheObjectOutOfPlay) {
    Parts p = MakeInteractable("Cookie", {0, 1, 0});
    Frames(1);
    p.body->SetVelocity({1, 2, 3});
    // Die has to end this tween: left alive, it would pull the thing towards (5, 5, 5) again after
    // the respawn.
    engine::Tweens::DOMove(p.interactable->transform(), {5, 5, 5}, 1.0f);
    p.interactable->Die();
    EXPECT_TRUE(p.interactable->GetBusy());
    EXPECT_FALSE(p.interactable->gameObject()->activeSelf());
    EXPECT_TRUE(p.body->isKinematic());
    EXPECT_EQ(p.body->velocity(), Vector3::zero());
    EXPECT_FALSE(engine::Tweens::IsTweening(p.interactable->transform()));
    p.interactable->RespawnImmediately();
    EXPECT_TRUE(p.interactable->gameObject()->activeSelf());
    EXPECT_FALSE(p.interactable->GetBusy());
    EXPECT_EQ(p.interactable->transform()->position(), Vector3(0, 1, 0));
}

TEST_F(InteractableCore, FacetsAreFoundOnceAtCreation) {
    Parts p = MakeInteractable("Jug", {0, 1, 0});
    EXPECT_EQ(p.interactable->DragAndDrop(), p.drag);
    // A facet the thing does not have reads as null, so code that uses one has to test for it.
    EXPECT_EQ(p.interactable->InteractableServing(), nullptr);
    EXPECT_EQ(p.interactable->InteractableWithCharacter(), nullptr);
}

// A toy flung out of the open front of a room fell for ever, out of the
// child's reach for the rest of the game.
TEST_F(InteractableCore, AnObjectFallenOutOfTheHouseComesBackToItsStart) {
    struct Case {
        const char* name;
        Vector3 at;
        bool busy;
        bool comesBack;
    };
    // The rows bracket the limits: y -4 is still in play and -30 is lost, z -8 is in play and -9.5
    // is lost. Being busy overrides the place, as the last row shares its position with the first.
    const Case cases[] = {
        {"fell below every floor", {5, -30, 0}, false, true},
        {"just under the floor's edge", {5, -4, 0}, false, false},
        {"drifted above the rooms", {5, 14, 0}, false, true},
        {"lying under the camera", {5, 0, -9.5f}, false, true},
        {"behind the back wall", {5, 1, 11}, false, true},
        {"at the front of the floor", {5, 0, -8}, false, false},
        {"held by something", {5, -30, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts p = MakeInteractable("Toy", {2, 1, 0});
        Frames(1);
        p.body->SetIsKinematic(true); // stays where it is put, as if still falling
        p.interactable->transform()->SetPosition(c.at);
        p.interactable->SetBusy(c.busy);
        Seconds(Interactable::LostSeconds - 0.1f);
        EXPECT_EQ(p.interactable->transform()->position(), c.at) << "not before its time";
        // The 0.1 s still missing plus at most 1 s of delay and pop-in fit into 1.5 s.
        Seconds(1.5f); // the pop back in
        // Each row puts the toy at x 5 while it starts at x 2, so x alone tells a return from
        // staying put; y may be anything above 0 up to 1.
        const Vector3 at = p.interactable->transform()->position();
        // Back at its start it settles on the floor below.
        const bool back = std::abs(at.x - 2) < 0.01f && std::abs(at.z) < 0.01f && at.y > 0 && at.y <= 1;
        EXPECT_EQ(back, c.comesBack) << at.x << ", " << at.y << ", " << at.z;
        if (c.comesBack) {
            EXPECT_FALSE(p.interactable->GetBusy());
            EXPECT_FALSE(p.body->isKinematic());
            EXPECT_TRUE(p.view->activeSelf());
        }
        engine::Object::DestroyImmediate(p.interactable->gameObject());
    }
}

// A cookie thrown past the end of the house while the child changed rooms was
// hidden with its room before its lost-object rule could bring it back, and
// stayed out there, hidden, for as long as the child stayed away.
TEST_F(InteractableCore, ARoomThatHidesSendsItsLostThingsBackToTheirStarts) {
    world.BeginBatch();
    GameObject* roomObject = GameObject::Create("Room");
    auto* room = roomObject->AddComponent<RoomController>();
    room->RoomNumber = 0; // the camera's place at x 0: things belong within a drag's reach of it
    room->RoomView = GameObject::Create("View", roomObject->transform())->transform();
    world.EndBatch();
    engine::Transform* view = room->RoomView.get();
    struct Case {
        const char* name;
        Vector3 at;
        bool dragged, busy, comesBack;
    };
    // For a room that hides, lying inside the house is not enough: z -6 at floor height is sent
    // back here, although the case above leaves a thing at z -8 alone.
    const Case cases[] = {
        {"fallen out of the house", {-9, -20, 2}, false, false, true},
        {"dragged under the camera", {3, 1, -9.5f}, true, false, true},
        {"in the next room's part", {12, 0.5f, 1}, false, false, true},
        {"at the left of the picture", {-5, 0.5f, 1}, false, false, false},
        {"off the bottom of the picture", {0, 0, -6}, false, false, true},
        {"held by something", {2, -20, 0}, false, true, false},
    };
    // Starts lie one unit apart, from x -2 for the first to x 3 for the sixth, so a thing sent to
    // another's start would be noticed.
    auto start = [](std::size_t i) { return Vector3(-2.0f + static_cast<float>(i), 1, 0); };
    std::vector<Parts> things;
    for (std::size_t i = 0; i < std::size(cases); ++i) things.push_back(MakeInteractable(cases[i].name, start(i), view));
    Frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Parts& p = things[i];
        p.body->SetIsKinematic(true); // frozen where put
        p.interactable->transform()->SetPosition(cases[i].at);
        p.interactable->SetBusy(cases[i].busy);
        engine::PointerEventData finger;
        if (cases[i].dragged) p.drag->OnBeginDrag(finger);
    }

    // The checks below run with no frame stepped: the room sends lost things home within this
    // call, without a pop-in to wait for.
    room->OnRoomExited();
    EXPECT_FALSE(view->gameObject()->activeSelf());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Parts& p = things[i];
        EXPECT_EQ(p.interactable->transform()->position(), cases[i].comesBack ? start(i) : cases[i].at);
        EXPECT_FALSE(p.drag->IsDragging) << "the drag of a hidden thing ends";
        if (cases[i].comesBack) {
            EXPECT_FALSE(p.interactable->GetBusy());
        }
    }

    // Let go of in another room's part while its own room is hidden (a
    // character carried it there): back within a moment, though hidden.
    Parts& carried = things[2];
    carried.interactable->transform()->SetPosition({30, 0.5f, 1});
    // The room component sits on the parent of the hidden View, so hiding View does not switch it
    // off and the thing itself need not be active to be brought back.
    Seconds(RoomController::HiddenCheckSeconds + 0.05f);
    EXPECT_EQ(carried.interactable->transform()->position(), start(2));

    room->OnRoomEntered();
    Frames(1);
    // A frame has run since the room showed, and the freed body may have begun to fall, hence the
    // tolerance.
    EXPECT_NEAR((things[0].interactable->transform()->position() - start(0)).magnitude(), 0.0f, 0.05f)
        << "and is there when the room shows";

    // In sight, one thrown out of the room's part pops back after a while.
    carried.body->SetIsKinematic(true);
    // The respawn let the body move freely again, so it is frozen anew before being placed. With
    // the room showing, the thing waits for LostSeconds and not for the hidden check.
    carried.interactable->transform()->SetPosition({20, 0.5f, 1});
    Seconds(Interactable::LostSeconds - 0.1f);
    EXPECT_EQ(carried.interactable->transform()->position(), Vector3(20, 0.5f, 1)) << "not before its time";
    Seconds(1.5f);
    EXPECT_NEAR(carried.interactable->transform()->position().x, start(2).x, 0.01f);
}

} // namespace
