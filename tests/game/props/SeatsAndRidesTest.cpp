/*
 * Seats characters on the playground props and follows what each prop does over time. MakeSeat
 * builds a capture point with the prop on it, Seat drops a character there, and a tap or a release
 * goes through the same capture point. After that the tests advance the clock and read angles,
 * velocities, path distances and playing sounds. The capture field refers to the seat built last,
 * so a test with several seats has to keep its own list.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/PointerEventData.h"
#include "engine/physics/Physics.h"
#include "game/characters/CaptureCharacter.h"
#include "game/characters/CaptureCharacterTouch.h"
#include "game/props/PlaygroundChair.h"
#include "game/props/Ride.h"
#include "game/props/Rocker.h"
#include "game/props/Skate.h"
#include "game/props/Swing.h"
#include "game/props/Train.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace charactertest;

namespace {

// Maps an angle from 0 to 360 onto the range around zero: 320 becomes -40, while 40 and 180 stay
// as they are.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

/// Seats built as the back yard builds them: a capture point on layer 13 with
/// its touch area, anchor and the prop's component on the same object.
class SeatsAndRides : public CharacterFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since the lines below write into the sounds it provides.
        CharacterFixture::SetUp();
        sounds->OnTapSound = tapSound = Clip("OnTapSound");
        // 48000 samples on one channel at 48000 a second make one second of sound, so the clip is
        // still playing when a test looks for it right after a tap. The clips list owns it; happy
        // is a plain pointer into that.
        clips.push_back(engine::AudioClip::FromSamples("KidHappy", std::vector<float>(48000, 0.2f), 1, 48000));
        sounds->KidHappy = happy = clips.back().get();
        sounds->OnSkateRolling = rolling = Clip("OnSkateRolling");
        sounds->OnTrainStarted = started = Clip("OnTrainStarted");
    }

    /// A capture point under `parent` (or at the top) with `Prop` set up by `configure` before it wakes.
    template <class Prop>
    Prop* MakeSeat(const std::string& name, const std::function<void(GameObject*, Prop*)>& configure = {},
                   engine::Transform* parent = nullptr) {
        // The batch stays open until configure has run, so the prop finds its fields filled in
        // when it wakes. An exit before EndBatch would leave the batch open.
        world.BeginBatch();
        GameObject* spot = GameObject::Create(name, parent);
        spot->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        auto* trigger = spot->AddComponent<engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        GameObject* touch = GameObject::Create(name + "Touch", spot->transform());
        auto* area = touch->AddComponent<engine::BoxCollider2D>();
        capture = spot->AddComponent<CaptureCharacter>();
        capture->TouchDetector = area;
        // The spot is its own anchor, so whatever a test parents the spot to carries the rider
        // along.
        capture->ParentAnchorWhenCaptured = spot->transform();
        touch->AddComponent<CaptureCharacterTouch>()->CaptureCharacter = capture;
        Prop* prop = spot->AddComponent<Prop>();
        if (configure) configure(spot, prop);
        world.EndBatch();
        Frames(1);
        return prop;
    }
    // Skips the pointer and calls the drop callback directly; the result says whether the seat
    // took the character.
    bool Seat(CaptureCharacter* at, Character* c) { return at->OnDragEndedOverThis(c->interactableValue()); }
    // Compares clip pointers, not names, and passes over empty channels.
    bool PlayingOnSfx(engine::AudioClip* clip) const {
        for (const auto& s : kit->sfxChannels)
            if (s && s->isPlaying() && s->clip.get() == clip) return true;
        return false;
    }

    engine::AudioClip *tapSound = nullptr, *happy = nullptr, *rolling = nullptr, *started = nullptr;
    // Overwritten by every MakeSeat call.
    CaptureCharacter* capture = nullptr;
};

// None of the seats takes anything but a character: a cup falls back, and so
// does a second child while the seat is taken.
TEST_F(SeatsAndRides, EverySeatTakesOneCharacterAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Declared outside the table because the chair's lambda captures it by reference and runs
    // later, in the loop.
    Ride* ride = nullptr;
    const Case cases[] = {
        {"swing", [&] { MakeSeat<Swing>("Swing"); }},
        {"rocker", [&] { MakeSeat<Rocker>("Rocker"); }},
        {"skateboard", [&] { MakeSeat<Skate>("Skate", [](GameObject* go, Skate*) {
             // The skateboard's seat is given a body here, without gravity so that the board does
             // not drop while the seat is tried.
             go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
         }); }},
        {"train", [&] { MakeSeat<Train>("Wagon"); }},
        {"ride's chair", [&] {
             world.BeginBatch();
             ride = GameObject::Create("Ride")->AddComponent<Ride>();
             world.EndBatch();
             PlaygroundChair* chair = MakeSeat<PlaygroundChair>("Chair", [&](GameObject*, PlaygroundChair* c) {
                 c->ride = ride;
             });
             // The ride and its chair refer to each other. The chair gets its ride before waking,
             // but can enter the list only once MakeSeat has returned it.
             ride->chairs = {chair};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        Parts cup = MakeInteractable(std::string("Cup by the ") + c.name, {1, 0.8f, -1});
        EXPECT_FALSE(capture->OnDragEndedOverThis(cup.interactable)) << "a cup falls back";
        EXPECT_FALSE(capture->IsSomeoneCaptured());
        Character* first = MakeCharacter({-1, 0.02f, -3});
        Character* second = MakeCharacter({1, 0.02f, -3});
        ASSERT_TRUE(Seat(capture, first));
        EXPECT_FALSE(Seat(capture, second)) << "taken: the second child falls back";
        EXPECT_EQ(capture->characterCapturedValue(), first->interactableValue());
        // A refused child must not be attached on the way: it still has no parent.
        EXPECT_EQ(second->transform()->parent(), nullptr);
        capture->ReleaseCapturedCharacter(nullptr);
        Frames(2);
    }
}

// The swing is timed from the tap, so nothing may advance the clock between the tap and the first
// mark.
TEST_F(SeatsAndRides, TheSwingSwingsItsSevenStepsAndIgnoresTapsWhileSwinging) {
    engine::Transform* seat = nullptr;
    Swing* swing = MakeSeat<Swing>("SwingSpot", [&](GameObject* spot, Swing* s) {
        seat = GameObject::Create("SwingSeat")->transform();
        // The spot goes under the moving seat, keeping its local position, so the rider swings
        // with it.
        spot->transform()->SetParent(seat, false);
        s->SwingSeat = seat;
    });
    Character* child = MakeCharacter();
    ASSERT_TRUE(Seat(capture, child));
    capture->OnTouchDetectorTap();
    EXPECT_TRUE(swing->IsBalancing());
    EXPECT_TRUE(PlayingOnSfx(happy));
    EXPECT_TRUE(PlayingOnSfx(tapSound));
    EXPECT_TRUE(child->CharacterPose()->Mouth->activeSelf()) << "a happy face while it swings";
    // The seat's x angle at the end of each step: out, back and forth, dying down.
    const struct {
        // Seconds since the tap and degrees about x. The steps last 0.5, then four times 1, then
        // 0.8 and 0.7 seconds, six in all.
        float at, angle;
    } marks[] = {{0.5f, -40}, {1.5f, 40}, {2.5f, -40}, {3.5f, 40}, {4.5f, -20}, {5.3f, 20}, {6.0f, 0}};
    float now = 0;
    for (const auto& m : marks) {
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        // Advances only by the gap to the next mark: from 1.5 to 2.5 this is one second.
        Seconds(m.at - now);
        now = m.at;
        EXPECT_NEAR(Signed(seat->localEulerAngles().x), m.angle, 2.5f);
        // The exact comparison holds because both sides are the same literal. The marks after this
        // one also prove that neither the refused call nor the tap restarted the swing.
        if (m.at == 2.5f) {
            EXPECT_FALSE(swing->Balance()) << "a second tap while it swings is ignored";
            capture->OnTouchDetectorTap();
        }
    }
    // Summed float times may end just short of six seconds; two more frames carry the swing past
    // its end.
    Frames(2);
    EXPECT_FALSE(swing->IsBalancing()) << "six seconds and done";
    EXPECT_FALSE(child->CharacterPose()->Mouth->activeSelf()) << "back to the seated face";
    capture->ReleaseCapturedCharacter(nullptr);
    EXPECT_TRUE(swing->Balance()) << "an empty seat swings too";
    // Three seconds is halfway through; with the 3.1 that follow, the total of 6.1 is just past
    // the end.
    Seconds(3.0f);
    EXPECT_TRUE(swing->IsBalancing());
    Seconds(3.1f);
    EXPECT_FALSE(swing->IsBalancing());
}

// The animal changes in two ways here: a click on the rocker itself shows the zebra, and a tap on
// the seated child brings the giraffe back.
TEST_F(SeatsAndRides, TheRockerRocksWhileTakenSettlesUprightAndSwitchesAnimalOnATap) {
    engine::Transform* view = nullptr;
    GameObject *giraffe = nullptr, *zebra = nullptr;
    Rocker* rocker = MakeSeat<Rocker>("RockerSpot", [&](GameObject*, Rocker* r) {
        view = GameObject::Create("RockerView")->transform();
        // The view starts turned about y, so the last check can tell whether rocking about z left
        // that turn alone.
        view->SetLocalEulerAngles({0, 330, 0});
        giraffe = GameObject::Create("Giraffe", view);
        zebra = GameObject::Create("Zebra", view);
        r->RockerView = view;
        r->RockerGiraffe = giraffe;
        r->RockerZebra = zebra;
    });
    EXPECT_TRUE(giraffe->activeSelf());
    EXPECT_FALSE(zebra->activeSelf()) << "the giraffe at start";
    engine::PointerEventData tap;
    rocker->OnPointerClick(tap);
    EXPECT_FALSE(rocker->IsShowingGiraffe());
    EXPECT_FALSE(giraffe->activeSelf());
    EXPECT_TRUE(zebra->activeSelf());

    Character* child = MakeCharacter();
    ASSERT_TRUE(Seat(capture, child));
    capture->OnTouchDetectorTap();
    EXPECT_TRUE(giraffe->activeSelf()) << "a tap on the rider switches the animal too";
    float low = 0, high = 0;
    // Records the extremes over 150 frames instead of sampling at set moments, so the test does
    // not depend on when the rocker turns round. Both start at 0, the upright position.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const float z = Signed(view->localEulerAngles().z);
        low = std::min(low, z), high = std::max(high, z);
    }
    EXPECT_NEAR(high, 10, 0.5f);
    EXPECT_NEAR(low, -10, 0.5f);
    EXPECT_TRUE(rocker->IsRocking()) << "for as long as someone sits on it";
    capture->ReleaseCapturedCharacter(nullptr);
    Seconds(0.47f);
    EXPECT_FALSE(rocker->IsRocking()) << "stopped within one half swing";
    // Rocking is reported as over before the view need be upright; the angle is checked only after
    // this further half second.
    Seconds(0.55f);
    EXPECT_NEAR(Signed(view->localEulerAngles().z), 0, 0.1f);
    EXPECT_NEAR(view->localEulerAngles().y, 330, 0.1f) << "settled at (0, 330, 0)";
}

TEST_F(SeatsAndRides, TheSkateboardRollsOffLeftThenRightAndBouncesBack) {
    engine::Rigidbody* body = nullptr;
    Skate* skate = MakeSeat<Skate>("Skate", [&](GameObject* go, Skate*) {
        go->transform()->SetPosition({0, 0.2f, 0});
        body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    });
    // The third ride goes left again, which shows that the direction alternates and does not stay
    // right after the first change.
    for (float expected : {-1.0f, 1.0f, -1.0f}) {
        SCOPED_TRACE(expected < 0 ? "to the left" : "to the right");
        // Clears what the last ride left, so the sign read below comes from the new push alone.
        body->SetVelocity(engine::Vector3::zero());
        Character* child = MakeCharacter();
        ASSERT_TRUE(Seat(capture, child));
        EXPECT_TRUE(PlayingOnSfx(rolling));
        Frames(2);
        // Multiplying by the expected sign lets one check serve both ways: a velocity of -3 with
        // -1 gives 3, while a push the wrong way comes out negative.
        EXPECT_GT(body->velocity().x * expected, 1.0f) << body->velocity().x;
        capture->ReleaseCapturedCharacter(nullptr);
        Frames(1);
    }
    // No real contact takes place. The frame lets the skateboard see a speed of 2, the next line
    // takes the speed away, and the handler is called by hand. The -2 can therefore come only from
    // the speed it remembered, so the order of these lines matters.
    body->SetVelocity({2, 0, 0});
    Frames(1);
    body->SetVelocity({0, 0, 0}); // what the contact left of it
    skate->OnCollisionEnter(engine::Collision{});
    EXPECT_NEAR(body->velocity().x, -2, 1e-4f) << "it bounces back from what it hits at the speed it came";
}

TEST_F(SeatsAndRides, TheTrainRunsWithARiderAndRunsOnWhenItsRoomIsShownAgain) {
    engine::PathFollower *engineOnTrack = nullptr, *wagon = nullptr;
    GameObject* room = GameObject::Create("Room5");
    Train* train = MakeSeat<Train>("Seat", [&](GameObject* spot, Train* t) {
        // Loops over the addresses of the two pointers, so each pass fills in one of them;
        // comparing with &wagon picks the name. Both cars get the same closed square, 4 units a
        // side and 16 round.
        for (auto** follower : {&engineOnTrack, &wagon}) {
            GameObject* car = GameObject::Create(follower == &wagon ? "Wagon" : "Engine", room->transform());
            *follower = car->AddComponent<engine::PathFollower>();
            (*follower)->points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
            (*follower)->closed = true;
            (*follower)->playOnAwake = true; // the train decides, not the path
        }
        // The seat rides under the wagon, and the wagon under the room, so hiding the room also
        // hides the seat and its rider.
        spot->transform()->SetParent(wagon->transform(), false);
        t->TrainPathAnimator = engineOnTrack;
        t->WagonPathAnimator = wagon;
    });
    Frames(2);
    EXPECT_FALSE(engineOnTrack->isPlaying()) << "stands still without a rider";
    EXPECT_FALSE(wagon->isPlaying());
    Character* child = MakeCharacter();
    ASSERT_TRUE(Seat(capture, child));
    EXPECT_TRUE(PlayingOnSfx(started));
    Seconds(1.0f);
    EXPECT_TRUE(train->IsRunning());
    EXPECT_GT(engineOnTrack->distance(), 0.5f);
    EXPECT_GT(wagon->distance(), 0.5f);

    room->SetActive(false); // the camera went to another room
    Frames(5);
    room->SetActive(true);
    Frames(2);
    EXPECT_TRUE(engineOnTrack->isPlaying()) << "a seated train starts again by itself";
    EXPECT_TRUE(wagon->isPlaying());
    // Taken just before the release. The small tolerance below leaves room for a little movement
    // as the train stops, but not for a second of travel.
    const float before = engineOnTrack->distance();
    capture->ReleaseCapturedCharacter(nullptr);
    Seconds(1.0f);
    EXPECT_FALSE(train->IsRunning());
    EXPECT_NEAR(engineOnTrack->distance(), before, 0.05f) << "stopped where it was";
    // The same hiding and showing as before, now with an empty seat: being shown again must not be
    // enough to start the train.
    room->SetActive(false);
    room->SetActive(true);
    Frames(3);
    EXPECT_FALSE(engineOnTrack->isPlaying()) << "no rider: it stays";
}

// Chairs are built under the view, so they turn with it.
TEST_F(SeatsAndRides, TheRideTurnsWhileAnyChairIsTaken) {
    world.BeginBatch();
    GameObject* rideObject = GameObject::Create("Ride");
    engine::Transform* view = GameObject::Create("View", rideObject->transform())->transform();
    Ride* ride = rideObject->AddComponent<Ride>();
    ride->view = view;
    world.EndBatch();
    std::vector<CaptureCharacter*> spots;
    for (int i = 0; i < 2; ++i) {
        PlaygroundChair* chair = MakeSeat<PlaygroundChair>("Chair" + std::to_string(i), [&](GameObject*, PlaygroundChair* c) {
            c->ride = ride;
        }, view);
        ride->chairs.push_back(chair);
        // The next MakeSeat replaces capture, so each chair's capture point is saved here.
        spots.push_back(capture);
    }
    Seconds(1.0f);
    EXPECT_NEAR(view->localEulerAngles().y, 0, 0.01f) << "empty: still";
    Character* first = MakeCharacter({-1, 0.02f, -3});
    Character* second = MakeCharacter({1, 0.02f, -3});
    ASSERT_TRUE(Seat(spots[0], first));
    ASSERT_TRUE(Seat(spots[1], second));
    EXPECT_TRUE(ride->IsRideOn());
    Seconds(1.0f);
    // Two riders give 10 degrees in a second, and the single rider left later adds another 10: the
    // speed does not depend on how many are aboard.
    EXPECT_NEAR(view->localEulerAngles().y, 10, 0.5f) << "10 degrees a second";
    // Opened before the release, because that is the call expected to log "Out".
    engine::LogCapture log;
    spots[0]->ReleaseCapturedCharacter(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Out"));
    EXPECT_TRUE(ride->IsRideOn()) << "one child still aboard";
    Seconds(1.0f);
    EXPECT_NEAR(view->localEulerAngles().y, 20, 0.5f);
    spots[1]->ReleaseCapturedCharacter(nullptr);
    EXPECT_FALSE(ride->IsRideOn());
    // The resting angle is whatever the ride had reached; only its staying the same for a second
    // matters.
    const float stopped = view->localEulerAngles().y;
    Seconds(1.0f);
    EXPECT_NEAR(view->localEulerAngles().y, stopped, 0.01f);
}

} // namespace
