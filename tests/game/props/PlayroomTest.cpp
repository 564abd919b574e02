/*
 * Runs the playroom's toys through taps, drags and drops and checks that they settle in the right
 * state, above all when a tap comes while a toy is still moving. Toys come from prefabs or are put
 * together by hand, events go straight to their handlers, and the clock is then moved on by frames
 * or seconds. Two derived fixtures set up a capsule machine with three balls and a dispenser with
 * seven balloons. The last test needs no toy in motion: it feeds scene text to the loader and
 * checks which scenes are refused.
 */
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneLoader.h"
#include "game/interaction/InteractableStorable.h"
#include "game/props/BalloonInteractable.h"
#include "game/props/BalloonReceiver.h"
#include "game/props/Gachapon.h"
#include "game/props/PenguinHatReceiver.h"
#include "game/props/PenguinHatReleaser.h"
#include "game/props/Radio.h"
#include "game/props/Robot.h"
#include "game/props/Theatre.h"
#include "game/props/Toy_Bubbles.h"
#include "game/props/Wand.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "tests/game/characters/CharacterFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

/// The playroom's toys made from the game's own prefabs, beside the
/// characters' template.
class Playroom : public charactertest::CharacterFixture {
protected:
    // The position is in world space whatever the parent is, because it is set after the parent. A
    // missing prefab fails the test and gives null, so a caller that goes on has to check for it.
    GameObject* Make(const std::string& prefab, Vector3 at, engine::Transform* parent = nullptr) {
        auto* source = engine::Resources::Load<GameObject>("Prefabs/Playroom/" + prefab);
        EXPECT_TRUE(source) << prefab;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded above and null is returned by hand.
        if (!source) return nullptr;
        GameObject* go = engine::Instantiate(source);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(at);
        return go;
    }
    // The middle of a 1920 by 1080 screen. The toys here get the event directly, so the point does
    // not choose which of them is hit.
    static engine::PointerEventData Tap() { return Pointer(960, 540); }
};

// Closing takes 0.7 s and opening 1 s, and a tap inside either is dropped, not queued. All cases
// are looked at 1.2 s after the first tap, when a closing is over but an opening begun at 0.8 s is
// only 0.4 s old.
TEST_F(Playroom, TappingTheTheatreWhileItsCurtainsMoveDoesNothing) {
    struct Case {
        const char* name;
        std::vector<float> tapsAt; ///< seconds after the first
        bool open, animating;      ///< 1.2 s after the first tap
        float leftCurtainY;        ///< its local Euler y then
    };
    // The curtain starts at 20 degrees and closes to -45, which reads back as 315. A -1 means that
    // the angle is not checked because the curtain is still moving.
    const Case cases[] = {
        {"one tap closes in 0.7 s", {0}, false, false, 315},
        {"a tap while closing is lost", {0, 0.3f}, false, false, 315},
        {"a tap after closing opens, for 1 s", {0, 0.8f}, true, true, -1},
        {"a mashing toddler closes it once", {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.6f}, false, false, 315},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.BeginBatch();
        GameObject* go = GameObject::Create("Theatre");
        auto* left = GameObject::Create("Left", go->transform())->transform();
        auto* right = GameObject::Create("Right", go->transform())->transform();
        left->SetLocalEulerAngles({0, 20, 0});
        right->SetLocalEulerAngles({0, -20, 0});
        auto* theatre = go->AddComponent<Theatre>();
        theatre->LeftCurtain = left;
        theatre->RightCurtain = right;
        world.EndBatch();
        Frames(1);
        float at = 0;
        for (float tap : c.tapsAt) {
            // The table counts from the first tap, so only the difference is waited: taps at 0 and
            // 0.3 wait 0 and then 0.3 s.
            Seconds(tap - at);
            at = tap;
            auto e = Tap();
            theatre->OnPointerClick(e);
        }
        // Fills up to 1.2 s whatever the last tap was: after a tap at 0.8 s this waits 0.4 s more.
        Seconds(1.2f - at);
        EXPECT_EQ(theatre->IsOpen(), c.open);
        EXPECT_EQ(theatre->IsAnimating(), c.animating);
        if (c.leftCurtainY >= 0) {
            EXPECT_NEAR(left->localEulerAngles().y, c.leftCurtainY, 0.5f);
            EXPECT_NEAR(left->localScale().z, 1.0f, 1e-3f) << "closed, the curtain hangs full";
        } else {
            EXPECT_GT(left->localScale().z, 0.1f) << "still gathering";
        }
        // Gone before the next case builds its own theatre; the frame gives the destruction time
        // to take effect.
        engine::Object::Destroy(go);
        Frames(1);
    }
}

// Follows one robot through falling, landing, walking and stopping, with a stored robot as the
// counterexample that must do none of it. The third case starts near the front, where a straight
// walk would carry it off the visible floor.
TEST_F(Playroom, ARobotWalksOffOnceLandedButNotFromABox) {
    engine::AudioClip* robotClip = Clip("OnRobotEnabled");
    sounds->OnRobotEnabled = robotClip;
    struct Case {
        const char* name;
        bool stored;
        float dropHeight;
        float z; ///< where it is put down; walking, it comes towards the camera
    };
    for (const Case& c : {Case{"dropped on the floor", false, 1.2f, 2}, Case{"put in a box", true, 1.2f, 2},
                          Case{"put down near the front", false, 0.6f, -2.6f}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make("Robot", {0, c.dropHeight, c.z});
        ASSERT_TRUE(go);
        Frames(1);
        auto* robot = go->GetComponent<Robot>();
        auto* storable = go->GetComponent<InteractableStorable>();
        ASSERT_TRUE(robot && storable);
        robot->OnDrag();
        // Stored between the drag and the drop, so that the robot already counts as stored when it
        // hears of the drop.
        if (c.stored) storable->StoreInPosition({0, c.dropHeight, c.z}, false);
        robot->OnDrop();
        // Three frames are too few to land even from 0.6, so a robot that moves by now has started
        // in the air.
        Frames(3);
        EXPECT_FALSE(robot->IsMoving()) << "not while falling";
        // Taken during the fall; the comparison further down leaves out the height, so only the
        // walked distance counts.
        const Vector3 before = go->transform()->position();
        Seconds(1.5f);
        // All the states are checked, including the waiting one, so a stored robot cannot merely
        // be late to start.
        if (c.stored) {
            EXPECT_FALSE(robot->IsBusy());
            EXPECT_FALSE(robot->IsWaitingToMove());
            EXPECT_FALSE(robot->IsMoving());
            EXPECT_FALSE(go->GetComponent<Interactable>()->GetBusy());
        } else {
            EXPECT_TRUE(robot->IsMoving()) << "landed, it walks";
            auto* whirr = go->GetComponent<engine::AudioSource>();
            ASSERT_TRUE(whirr) << "its whirr plays on a source of its own";
            EXPECT_TRUE(whirr->isPlaying() && whirr->loop);
            EXPECT_EQ(whirr->clip.get(), robotClip);
            EXPECT_TRUE(go->GetComponent<Interactable>()->GetBusy()) << "no grabbing a walking robot";
            // Together with the 1.5 s before, this covers the fall and the whole two-second walk,
            // so the robot must have come to rest.
            Seconds(2.0f);
            EXPECT_FALSE(robot->IsMoving());
            EXPECT_FALSE(robot->IsBusy()) << "the walk's end frees it";
            // Only the looping is ended; the clip may still be playing its last round, so
            // isPlaying is not checked.
            EXPECT_FALSE(go->GetComponent<engine::AudioSource>()->loop) << "the whirr runs down";
            EXPECT_FALSE(go->GetComponent<Interactable>()->GetBusy());
            const Vector3 after = go->transform()->position();
            // The robot that starts near the front turns round on its way and may end close to
            // where it began, so the distance is only asked of the others. Two metres are walked,
            // and 1.5 leaves room for the start and the stop.
            if (c.z > 0) {
                EXPECT_GT((Vector3(after.x, 0, after.z) - Vector3(before.x, 0, before.z)).magnitude(), 1.5f)
                    << "two seconds at a metre a second";
            }
            // The limits are fractions of the screen, so they are scaled to 1920 by 1080 pixels,
            // with one pixel allowed for rounding.
            const Vector3 seen = camera->WorldToScreenPoint(after);
            EXPECT_GE(seen.y, Robot::SafeBottom * 1080 - 1) << "it turned round before the dock";
            EXPECT_GE(seen.x, Robot::SafeLeft * 1920 - 1);
            EXPECT_LE(seen.x, Robot::SafeRight * 1920 + 1);
        }
        engine::Object::Destroy(go);
        Frames(1);
    }
}

TEST_F(Playroom, TheWandAndTheBubbleToyShowTheirMagicOnlyWhileCarried) {
    struct Case {
        const char* prefab;
        const char* effect;
    };
    for (const Case& c : {Case{"MagicWand", "View/Sparkles"}, Case{"BubbleToy", "View/Bubbles"}}) {
        SCOPED_TRACE(c.prefab);
        GameObject* go = Make(c.prefab, {0, 0.1f, 1});
        Frames(1);
        GameObject* effect = go->transform()->Find(c.effect)->gameObject();
        // Takes whichever of the two components the prefab carries. Both arms need one common
        // type, hence the cast to Component, and the dynamic cast then crosses over to the drag
        // interface; it gives null when neither is there.
        auto* toy = dynamic_cast<IWhileDragAndDropEvents*>(go->GetComponent<Wand>() ? static_cast<engine::Component*>(go->GetComponent<Wand>())
                                                                                    : go->GetComponent<Toy_Bubbles>());
        ASSERT_TRUE(toy);
        // Shown: the wand's sparkles object is active; the bubbles' emitter plays.
        auto showing = [&] {
            // Asks for an active object and a playing emitter together, so the same check suits
            // both toys, whichever of the two they switch.
            auto* particles = effect->GetComponent<engine::ParticleSystem>();
            return effect->activeInHierarchy() && particles && particles->isPlaying();
        };
        EXPECT_FALSE(showing()) << "at rest";
        toy->OnDrag();
        Frames(2);
        EXPECT_TRUE(showing()) << "carried";
        toy->OnDrop();
        Frames(1);
        EXPECT_FALSE(showing()) << "put down";
        engine::Object::Destroy(go);
        Frames(1);
    }
}

// A machine at z 2 whose group of balls sits one metre in front of it, at z 1. The tests measure
// the throw against that starting depth.
class CapsuleMachine : public Playroom {
protected:
    void SetUp() override {
        // The base has to be set up first, since the world and the prefabs used below come from
        // it.
        Playroom::SetUp();
        world.BeginBatch();
        GameObject* go = GameObject::Create("Gachapon");
        go->transform()->SetPosition({0, 0, 2});
        GameObject* view = GameObject::Create("View", go->transform());
        GameObject* group = GameObject::Create("Balls", go->transform());
        group->transform()->SetLocalPosition({0, 0.1f, -1});
        // The world position given here is just where the group stands, so all three balls start
        // at the group's origin.
        for (int i = 0; i < 3; ++i) balls.push_back(Make("CapsuleBall", {0, 0.1f, 1}, group->transform()));
        machine = go->AddComponent<Gachapon>();
        machine->GachaponView = view->transform();
        machine->GachaponBallsGroup = group->transform();
        world.EndBatch();
        Frames(1);
    }
    // Waits out the machine's busy time, so that the next tap is accepted and not lost.
    void TapAndSettle() {
        auto e = Tap();
        machine->OnTap(e);
        Seconds(0.8f);
    }
    Gachapon* machine = nullptr;
    std::vector<GameObject*> balls;
};

TEST_F(CapsuleMachine, EachTapMakesTheLastBallVanishAndThrowsTheNext) {
    for (GameObject* ball : balls) EXPECT_FALSE(ball->activeSelf()) << "all inside at the start";
    for (int tap = 1; tap <= 5; ++tap) {
        SCOPED_TRACE("tap " + std::to_string(tap));
        TapAndSettle();
        // The balls come out in turn and start again after the third: taps 1 to 5 give 0, 1, 2, 0,
        // 1. Five taps are enough to see balls used a second time.
        const int out = (tap - 1) % 3;
        // Exactly one ball is out at any time, so the previous one must have vanished by now.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(balls[i]->activeSelf(), i == out);
        EXPECT_EQ(machine->ReleasedBall(), balls[out]->GetComponent<Interactable>());
        EXPECT_LT(balls[out]->transform()->position().z, 1.0f) << "thrown out towards the child";
        EXPECT_FALSE(machine->IsBusy());
    }
}

// The ball is handed to a character between two taps, and the second tap must undo the wearing
// from both sides: the hand's slot and the ball's own state. Otherwise the slot would go on
// pointing at a hidden ball.
TEST_F(CapsuleMachine, ATapWhileTheLastBallIsHeldTakesItOutOfTheHandFirst) {
    TapAndSettle();
    Character* mia = MakeCharacter({0, 0.02f, -1});
    ASSERT_TRUE(mia);
    Interactable* ball = balls[0]->GetComponent<Interactable>();
    ASSERT_TRUE(Drop(mia, CharacterBodyPart::RIGHTARM, ball));
    // Makes sure that the ball really is in the hand, or the empty hand checked at the end would
    // prove nothing.
    ASSERT_EQ(mia->Slot(CharacterBodyPart::RIGHTARM)->get(), ball->InteractableWearable());
    TapAndSettle();
    EXPECT_FALSE(balls[0]->activeSelf());
    EXPECT_EQ(mia->Slot(CharacterBodyPart::RIGHTARM)->get(), nullptr) << "the hand holds no vanished ball";
    EXPECT_FALSE(ball->InteractableWearable()->IsWeared());
    EXPECT_FALSE(balls[0]->transform()->IsChildOf(mia->transform())) << "back among the machine's balls";
    EXPECT_TRUE(balls[1]->activeSelf());
}

class Dispenser : public Playroom {
protected:
    void SetUp() override {
        Playroom::SetUp();
        world.BeginBatch();
        GameObject* go = GameObject::Create("BalloonDispenser");
        go->transform()->SetPosition({0, 0, 1});
        GameObject* group = GameObject::Create("Balloons", go->transform());
        group->transform()->SetLocalPosition({0, 1.4f, 0});
        dispenser = go->AddComponent<BalloonReceiver>();
        dispenser->BalloonGroup = group->transform();
        // Seven is the number the loader insists on for a dispenser. Balloons leave from the end
        // of the list, so the last one made is on top.
        for (int i = 0; i < 7; ++i) {
            GameObject* b = Make("BalloonRed", {0, 1.4f, 1}, group->transform());
            b->SetName("Balloon" + std::to_string(i));
            // The way back: a balloon that pops uses this link to return to its dispenser.
            b->GetComponent<BalloonInteractable>()->BalloonDispenser = dispenser;
            balloons.push_back(b->GetComponent<BalloonInteractable>());
        }
        roof = GameObject::Create("Roof");
        roof->transform()->SetPosition({0, 4.7f, 0});
        auto* box = roof->AddComponent<engine::BoxCollider>();
        // A trigger, so the balloon is told of the touch and is not just held up by the roof.
        box->SetIsTrigger(true);
        box->SetSize({20, 1, 20});
        world.EndBatch();
        Frames(1);
    }
    // Looks at the balloon's view and not at the balloon itself, because a balloon waiting in the
    // dispenser is hidden by its view alone.
    static bool Shown(BalloonInteractable* b) { return b->ViewTransform()->gameObject()->activeSelf(); }
    BalloonReceiver* dispenser = nullptr;
    std::vector<BalloonInteractable*> balloons;
    GameObject* roof = nullptr;
};

TEST_F(Dispenser, TakingTheSeventhBalloonLeavesItEmpty) {
    EXPECT_EQ(dispenser->ActualBalloons(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Shown(balloons[i]), i == 6) << "only the top one shows";
    // One pull more than there are balloons, so the last round shows that an empty dispenser stays
    // at 0 and does not count below it.
    for (int taken = 1; taken <= 8; ++taken) {
        SCOPED_TRACE("pull " + std::to_string(taken));
        auto e = Tap();
        dispenser->ReleaseInteractableCluster(e);
        EXPECT_EQ(dispenser->ActualBalloons(), std::max(0, 7 - taken));
        if (taken <= 7) {
            // The first pull gives balloons[6], the seventh balloons[0].
            BalloonInteractable* out = balloons[7 - taken];
            EXPECT_FALSE(out->IsInCluster());
            EXPECT_TRUE(Shown(out));
            EXPECT_FALSE(out->transform()->IsChildOf(dispenser->BalloonGroup.get()));
        }
        // The next balloon appears only after this delay, so it has to pass before the new top can
        // be expected to show.
        Seconds(BalloonReceiver::NextBalloonSeconds + 0.1f);
        // Null once the dispenser is empty, which is the case after the seventh and the eighth
        // pull.
        if (BalloonInteractable* next = dispenser->Top()) {
            EXPECT_TRUE(Shown(next)) << "the next one pops up";
        }
    }
    EXPECT_EQ(dispenser->Top(), nullptr);
}

TEST_F(Dispenser, ABalloonPoppingAtTheCeilingGoesBackHiddenAndComesOutNext) {
    // All seven are pulled without any time in between: a pull does not have to wait for the next
    // balloon to pop up.
    for (int i = 0; i < 7; ++i) {
        auto e = Tap();
        dispenser->ReleaseInteractableCluster(e);
    }
    Seconds(BalloonReceiver::NextBalloonSeconds + 0.2f); // the empty dispenser shows nothing
    BalloonInteractable* first = balloons[6];
    // Put in the open just below the roof, so that it gets there well within the wait.
    first->transform()->SetPosition({0, 3, 0});
    Seconds(2.5f); // it floats up into the roof
    EXPECT_TRUE(first->IsInCluster()) << "popped at y " << first->transform()->position().y;
    // Just this one has come back; the other six are still out.
    EXPECT_EQ(dispenser->ActualBalloons(), 1);
    EXPECT_FALSE(Shown(first));
    // It returns as the group's first child, the bottom of the stack. With nothing else inside it
    // is the top as well, so the next pull gives it out again.
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(dispenser->Top(), first);
    auto e = Tap();
    dispenser->ReleaseInteractableCluster(e);
    EXPECT_FALSE(first->IsInCluster());
    EXPECT_TRUE(Shown(first));
}

// The receiver puts caps on and the releaser, a child object with its own touch, takes them off,
// so each holds a pointer to the other. The releaser's object is active only while a cap is worn.
TEST_F(Playroom, APenguinWearsOneSleepingCapAtATime) {
    world.BeginBatch();
    GameObject* penguin = GameObject::Create("Penguin");
    penguin->transform()->SetPosition({0, 0, 1});
    GameObject* head = GameObject::Create("Head", penguin->transform());
    head->transform()->SetLocalPosition({0, 1, 0});
    GameObject* releaser = GameObject::Create("CapTouch", penguin->transform());
    auto* release = releaser->AddComponent<PenguinHatReleaser>();
    auto* receiver = penguin->AddComponent<PenguinHatReceiver>();
    release->PenguinHatReceiver = receiver;
    receiver->PenguinView = head->transform();
    receiver->PenguinHatReleaser = release;
    GameObject* cap = Make("SleepCap", {2, 0.1f, 1});
    GameObject* second = Make("SleepCap", {3, 0.1f, 1});
    GameObject* drum = Make("Drum", {4, 0.1f, 1});
    // Has to be set before the first frame, in which the receiver puts this cap on.
    receiver->HatWearedOnStart = cap->GetComponent<Interactable>();
    world.EndBatch();
    Frames(1);
    ASSERT_EQ(receiver->Hat(), cap->GetComponent<Interactable>()) << "worn from the start";
    EXPECT_TRUE(releaser->activeSelf());
    EXPECT_NEAR(cap->transform()->localPosition().y, 0.396f, 1e-4f);

    struct Case {
        const char* name;
        GameObject* offered;
        bool taken;
    };
    // Both are refused while a cap is worn. The drum is offered again to the bare head further
    // down, which shows that it is refused for its kind too and not only because the place is
    // taken.
    for (const Case& c : {Case{"a second cap", second, false}, Case{"a drum", drum, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(receiver->OnDragEndedOverThis(c.offered->GetComponent<Interactable>()), c.taken);
        EXPECT_EQ(receiver->Hat(), cap->GetComponent<Interactable>());
    }
    auto e = Tap();
    // Beginning a drag on the releaser is what takes the cap off, and the cap must come away free:
    // not busy and no longer under the head.
    release->OnBeginDrag(e);
    EXPECT_EQ(receiver->Hat(), nullptr);
    EXPECT_FALSE(releaser->activeSelf());
    EXPECT_FALSE(cap->GetComponent<Interactable>()->GetBusy());
    EXPECT_FALSE(cap->transform()->IsChildOf(head->transform()));
    EXPECT_FALSE(receiver->OnDragEndedOverThis(drum->GetComponent<Interactable>())) << "only a sleeping cap";
    EXPECT_TRUE(receiver->OnDragEndedOverThis(second->GetComponent<Interactable>())) << "bare-headed, it takes one";
}

// Taps come one a frame and the radio is busy after the first, so a whole burst counts as a single
// change. The same radio goes through all the cases, so each starts from the song the last one
// left.
TEST_F(Playroom, MashingTheRadioChangesTheSongOnce) {
    world.BeginBatch();
    GameObject* go = GameObject::Create("Radio");
    GameObject* view = GameObject::Create("Body", go->transform());
    GameObject* eyes = GameObject::Create("Eyes", view->transform());
    auto* radio = go->AddComponent<Radio>();
    radio->RadioView = view->transform();
    radio->RadioEye = eyes->transform();
    // One eye position for each song, picked by the song's number.
    radio->EyesRotation = {{0, 0, 0}, {0, 0, 22}, {0, 0, -22}};
    world.EndBatch();
    Frames(1);
    struct Case {
        int taps;       ///< one a frame
        int musicAfter; ///< once settled
    };
    int expected = 0;
    // The songs run 0, 1, 2 and back to 0: one tap gives 1, six quick taps only 2, and two more
    // wrap round to 0.
    for (const Case& c : {Case{1, 1}, Case{6, 2}, Case{2, 0}}) {
        SCOPED_TRACE(std::to_string(c.taps) + " taps");
        for (int i = 0; i < c.taps; ++i) {
            auto e = Tap();
            radio->OnPointerClick(e);
            Frames(1);
        }
        EXPECT_TRUE(radio->IsBusy());
        Seconds(0.8f);
        expected = c.musicAfter;
        EXPECT_EQ(radio->MusicNumber(), expected);
        EXPECT_FALSE(radio->IsBusy());
        // Song 2 turns the eyes to -22 degrees, which reads back as 338; songs 0 and 1 give 0 and
        // 22.
        EXPECT_NEAR(eyes->transform()->localRotation().eulerAngles().z, expected == 2 ? 338 : expected * 22.0f, 0.5f);
        EXPECT_NEAR(view->transform()->localScale().y, 1.0f, 1e-3f);
    }
}

// Wrong counts and indexes must be caught while the scene loads, with a message that names the
// number found, before a toy can use them.
TEST_F(Playroom, TheLoaderRefusesToysThatWouldIndexPastTheirParts) {
    struct Case {
        const char* name;
        const char* text;
        const char* error; ///< empty: it loads
    };
    // Writes a scene with one dispenser and n balloons in its group; the group is named by its
    // path, D/G.
    auto balloons = [](int n) {
        std::string kids;
        for (int i = 0; i < n; ++i)
            kids += std::string(i ? ", " : "") + R"({"name": "B)" + std::to_string(i) +
                    R"(", "components": [{"type": "BalloonInteractable"}]})";
        return R"({"objects": [{"name": "D", "components": [{"type": "BalloonReceiver", "fields": {"BalloonGroup": "D/G"}}],
                   "children": [{"name": "G", "children": [)" + kids + "]}]}]}";
    };
    const std::string seven = balloons(7), six = balloons(6), eight = balloons(8);
    // A template with three decorations, where the @ marks the place of the chosen number. Valid
    // numbers are 0 to 2.
    const std::string wall = R"({"objects": [{"name": "W", "components": [{"type": "WallDecoration", "fields":
        {"Decorations": ["W/A", "W/B", "W/C"], "DecorationNumber": @}}], "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})";
    // Works on a copy, so the template keeps its mark for the next number.
    auto withNumber = [&](const char* n) {
        std::string t = wall;
        t.replace(t.find('@'), 1, n);
        return t;
    };
    // Kept as named strings because the cases below hold only pointers into them; a temporary
    // would be gone before the loop reads it.
    const std::string wallOk = withNumber("2"), wallPast = withNumber("3"), wallNegative = withNumber("-1");
    const Case cases[] = {
        {"seven balloons", seven.c_str(), ""},
        {"six balloons", six.c_str(), "holds 6 balloons, not 7"},
        {"eight balloons", eight.c_str(), "holds 8 balloons, not 7"},
        {"the third decoration", wallOk.c_str(), ""},
        {"a fourth decoration", wallPast.c_str(), "3 is not one of the 3 decorations"},
        {"decoration -1", wallNegative.c_str(), "-1 is not one of the 3 decorations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* scene = world.CreateScene(std::string("Room ") + c.name);
        // Begins before the load and lasts for one case, so an error line of an earlier case
        // cannot satisfy this one.
        engine::LogCapture log;
        const bool ok = engine::SceneLoader::LoadInto(scene, engine::Json::parse(c.text), "room.json");
        EXPECT_EQ(ok, std::string(c.error).empty());
        if (!ok) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error))
                << (log.Records().empty() ? "" : log.Records()[0].message);
        }
    }
}

} // namespace
