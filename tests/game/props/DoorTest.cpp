/*
 * Builds a small cupboard, drives its Door through clicks and forced closes, and reads back the
 * open flag, the leaf's pose, the detector's active state, the touch area's placement and the
 * clips now sounding. MakeDoor keeps the leaf, detector and listener in the fixture, so they refer
 * to the cupboard built last. Assertions placed straight after a tap check the immediate effects,
 * while those after a wait check where the animation ended.
 */
#include <string>
#include <vector>

#include "game/props/Door.h"
#include "game/props/IDoorEvents.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

// Keeps the reported states in order, so one vector comparison checks the values, their order and
// that no extra call came.
class DoorListener : public engine::Component, public IDoorEvents {
public:
    void OnDoorChanged(bool isDoorOpen) override { calls.push_back(isDoorOpen); }
    std::vector<bool> calls;
};

/// A cupboard door: the touch area carries the Door, the leaf is a sibling,
/// and one detector stands for the contents behind it.
class Doors : public InteractionFixture {
protected:
    // All fields are set inside the batch, so the door is fully wired when the batch ends. Nothing
    // here hides the detector or places the touch area: the case without taps relies on the door
    // doing both at start.
    Door* MakeDoor(bool isDrawer, bool outBack, bool withListener = false) {
        world.BeginBatch();
        GameObject* cupboard = GameObject::Create("Cupboard");
        leaf = GameObject::Create("Leaf", cupboard->transform())->transform();
        detector = GameObject::Create("Detector", cupboard->transform());
        GameObject* touch = GameObject::Create("DoorTouch", cupboard->transform());
        touch->AddComponent<engine::BoxCollider2D>();
        Door* door = touch->AddComponent<Door>();
        door->DoorTransform = leaf;
        door->DetectorsActivatedWhenOpened = {detector};
        door->IsDrawer = isDrawer;
        door->OutBack = outBack;
        // Open and closed differ in x position and x scale, so a touch area left in the wrong
        // state is off by 1.2 in position and 0.7 in scale.
        door->ColliderPositionClosed = {0, 1, -0.5f};
        door->ColliderPositionOpen = {1.2f, 1, -0.5f};
        door->ColliderScaleClosed = {1, 1, 1};
        door->ColliderScaleOpen = {0.3f, 1, 1};
        door->DrawerPositionClosed = {0, 0.5f, 0};
        door->DrawerPositionOpened = {0, 0.5f, -0.8f};
        if (withListener) listener = touch->AddComponent<DoorListener>();
        world.EndBatch();
        Frames(1);
        return door;
    }
    // Calls the click handler directly with a default event, so neither screen position nor
    // collider plays a part in these tests.
    static void Tap(Door* door) {
        engine::PointerEventData e;
        door->OnPointerClick(e);
    }
    /// The clips of the effects channels now playing.
    std::vector<engine::AudioClip*> Playing() const {
        // Clips come out in channel order and null channels are skipped. Tests compare the whole
        // vector, which also shows that no other effects clip is sounding.
        std::vector<engine::AudioClip*> out;
        for (const auto& s : kit->sfxChannels)
            if (s && s->isPlaying()) out.push_back(s->clip.get());
        return out;
    }
    engine::Transform* leaf = nullptr;
    GameObject* detector = nullptr;
    DoorListener* listener = nullptr;
};

TEST_F(Doors, TapsToggleLeafDrawerDetectorsAndTouchArea) {
    struct Case {
        const char* name;
        bool isDrawer, outBack;
        int taps;
        bool open;
        float angleY;
        Vector3 leafPosition;
    };
    // An odd number of taps must end open and an even number closed.
    const Case cases[] = {
        {"closed at start", false, true, 0, false, 0, {0, 0, 0}},
        {"hinged door opens with overshoot", false, true, 1, true, 90, {0, 0, 0}},
        {"hinged door opens without overshoot", false, false, 1, true, 90, {0, 0, 0}},
        {"hinged door closes again", false, true, 2, false, 0, {0, 0, 0}},
        {"drawer turns and slides out", true, true, 1, true, 90, {0, 0.5f, -0.8f}},
        {"drawer slides back in", true, false, 2, false, 0, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Door* door = MakeDoor(c.isDrawer, c.outBack);
        for (int i = 0; i < c.taps; ++i) {
            Tap(door);
            // The wait lets each movement finish, so this table covers completed movements;
            // interrupting one has its own test.
            Seconds(0.7f);
        }
        EXPECT_EQ(door->IsDoorOpen, c.open);
        EXPECT_EQ(door->GetIfDoorOpen(), c.open);
        EXPECT_EQ(detector->activeSelf(), c.open);
        EXPECT_NEAR(leaf->localEulerAngles().y, c.angleY, 0.05f);
        // The leaf's position is compared for drawers only; hinged rows are judged by the angle.
        if (c.isDrawer) {
            EXPECT_NEAR((leaf->localPosition() - c.leafPosition).magnitude(), 0.0f, 1e-3f);
        }
        Vector3 touchAt = c.open ? door->ColliderPositionOpen : door->ColliderPositionClosed;
        Vector3 touchScale = c.open ? door->ColliderScaleOpen : door->ColliderScaleClosed;
        EXPECT_NEAR((door->transform()->localPosition() - touchAt).magnitude(), 0.0f, 1e-5f);
        EXPECT_NEAR((door->transform()->localScale() - touchScale).magnitude(), 0.0f, 1e-5f);
        // The touch area's parent is the cupboard root, so destroying it takes the leaf and
        // detector along before the next case builds its own.
        engine::Object::DestroyImmediate(door->transform()->parent()->gameObject());
    }
}

TEST_F(Doors, TapWhileOpeningTurnsBackFromWhereItIs) {
    Door* door = MakeDoor(false, true);
    Tap(door);
    Seconds(0.05f);
    float midway = leaf->localEulerAngles().y;
    // These bounds make sure that the second tap really interrupts a turn in progress; a leaf at 0
    // or 90 would prove nothing.
    ASSERT_GT(midway, 5.0f);
    ASSERT_LT(midway, 89.0f);
    Tap(door);
    EXPECT_FALSE(door->IsDoorOpen);
    EXPECT_FALSE(detector->activeSelf()) << "the contents are out of reach at once";
    Frames(1);
    EXPECT_LT(leaf->localEulerAngles().y, midway + 0.5f) << "no jump: the close starts where the open stopped";
    Seconds(0.5f);
    EXPECT_NEAR(leaf->localEulerAngles().y, 0.0f, 0.05f);
}

TEST_F(Doors, SoundsOwnClipsFirstElseTheSceneDoorSounds) {
    engine::AudioClip* sceneOpen = Clip("OpenDoor");
    engine::AudioClip* sceneClose = Clip("CloseDoor");
    sounds->OpenDoor = sceneOpen;
    sounds->CloseDoor = sceneClose;
    Door* door = MakeDoor(false, true);
    Tap(door);
    EXPECT_EQ(Playing(), (std::vector<engine::AudioClip*>{sceneOpen}));
    // The exact comparison after the next tap only holds if the opening clip has stopped by then.
    Seconds(0.7f);
    Tap(door);
    EXPECT_EQ(Playing(), (std::vector<engine::AudioClip*>{sceneClose}));
    Seconds(0.7f);
    // Set on a door already in use, so the door must look up its own clips when it is tapped.
    door->OnDoorOpenClip = Clip("Creak");
    door->OnDoorClosedClip = Clip("Thud");
    Tap(door);
    EXPECT_EQ(Playing(), (std::vector<engine::AudioClip*>{door->OnDoorOpenClip.get()}));
    Seconds(0.7f);
    door->ForceCloseDoor();
    EXPECT_EQ(Playing(), (std::vector<engine::AudioClip*>{door->OnDoorClosedClip.get()}));
}

TEST_F(Doors, ListenerTakesOverTheAnimation) {
    Door* door = MakeDoor(false, true, true);
    Tap(door);
    Seconds(0.7f);
    Tap(door);
    EXPECT_EQ(listener->calls, (std::vector<bool>{true, false}));
    EXPECT_NEAR(leaf->localEulerAngles().y, 0.0f, 1e-3f) << "the door leaves the leaf to its listener";
    // The third tap adds the last true. The forced close adds no false, yet the detector must
    // still be hidden.
    Tap(door);
    door->ForceCloseDoor();
    EXPECT_EQ(listener->calls, (std::vector<bool>{true, false, true})) << "a forced close tells nobody";
    EXPECT_FALSE(detector->activeSelf());
}

TEST_F(Doors, ForcedCloseTurnsTheLeafButLeavesADrawerOut) {
    Door* door = MakeDoor(true, true);
    Tap(door);
    Seconds(0.7f);
    door->ForceCloseDoor();
    EXPECT_FALSE(door->IsDoorOpen);
    EXPECT_FALSE(detector->activeSelf());
    Seconds(0.5f);
    EXPECT_NEAR(leaf->localEulerAngles().y, 0.0f, 0.05f);
    // The leaf stays at the z of DrawerPositionOpened, although its angle has returned to 0: a
    // forced close undoes the turn but not the slide.
    EXPECT_NEAR(leaf->localPosition().z, -0.8f, 1e-3f);
}

} // namespace
