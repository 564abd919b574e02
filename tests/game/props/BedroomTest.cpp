/*
 * Exercises the bedroom props by calling their handlers directly and stepping time with Seconds or
 * Frames. The Bedroom fixture builds a bed with its spreads, decorations and first pillow, and the
 * tests for the curtains, wardrobe, clock and mobile add their own objects to the same world. Most
 * checks compare the state right after a call with the state after a known wait, so the waits are
 * part of what is tested. The last test goes through the scene loader instead and checks which bed
 * data it accepts.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameComponents.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/AlarmClock.h"
#include "game/props/Bed.h"
#include "game/props/BedPlush.h"
#include "game/props/Curtains.h"
#include "game/props/Mobile.h"
#include "game/props/Pillow.h"
#include "game/props/WardrobeDoorAnimation.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

/// A bed as the bedroom builds it: two bedspread designs, two decorations,
/// the sleep symbol and a starting pillow of design 0.
class Bedroom : public InteractionFixture {
protected:
    // GoogleTest constructs a new fixture for each test, so every test starts with this bed
    // untouched.
    Bedroom() {
        sleepClip = Clip("KidSleeping");
        sounds->KidSleeping = sleepClip;
        world.BeginBatch();
        GameObject* root = GameObject::Create("Bed");
        root->transform()->SetPosition({0, 0, 2});
        view = GameObject::Create("BedView", root->transform())->transform();
        spreads = GameObject::Create("BedSpreads", view)->transform();
        // Child order is the design number: Sunny is 0 and Sky is 1, and a pillow's BedSpreadNum
        // picks by that index.
        for (const char* n : {"Sunny", "Sky"}) GameObject::Create(n, spreads);
        decorations = GameObject::Create("Decorations", view)->transform();
        for (const char* n : {"Star", "Moon"}) GameObject::Create(n, decorations);
        zzz = GameObject::Create("ZZZ", view);
        bed = root->AddComponent<Bed>();
        bed->BedView = view;
        bed->BedSpreadGroup = spreads;
        bed->BedDecorationsGroup = decorations;
        bed->SleepingZZZ = zzz;
        world.EndBatch();
        Parts pillow = PillowOf("Pillow0", 0);
        // Assigned before the first frame runs; once that frame is over, the pillow is expected to
        // lie in the bed with its touch collider off.
        bed->StartingPillow = pillow.interactable->GetComponent<Pillow>();
        startingPillow = pillow;
        Frames(1);
    }
    // Unlike Plush, this runs no frame, so the constructor can attach the pillow first. Tests that
    // make a pillow step one frame themselves before dropping it.
    Parts PillowOf(const std::string& name, int design) {
        world.BeginBatch();
        Parts p = MakeInteractable(name, {3, 1, 0});
        p.interactable->InteractableType = InteractableType::BEDPILLOW;
        p.interactable->gameObject()->AddComponent<Pillow>()->BedSpreadNum = design;
        world.EndBatch();
        return p;
    }
    Parts Plush(const std::string& name) {
        world.BeginBatch();
        Parts p = MakeInteractable(name, {-3, 1, 0});
        p.interactable->InteractableType = InteractableType::PLUSH;
        p.interactable->gameObject()->AddComponent<BedPlush>();
        world.EndBatch();
        Frames(1);
        return p;
    }
    /// A vertical blanket drag of `pixels` from the middle of the screen.
    void PullBlanket(float pixels) {
        // One event object is reused, with only its y changed. A pull of 4000 goes from 400 to
        // 800, 1200 and so on up to 4400 in ten steps, and the end call sees the last position.
        engine::PointerEventData e = Pointer(960, 400);
        bed->OnBedSpreadTouchBegin(e);
        for (int i = 1; i <= 10; ++i) {
            e.position.y = 400 + pixels * static_cast<float>(i) / 10;
            bed->OnBedSpreadTouch(e);
        }
        bed->OnBedSpreadTouchEnd(e);
    }
    // Matches by clip on the pooled effect channels and passes over empty slots.
    bool Playing(engine::AudioClip* clip) const {
        return std::any_of(kit->sfxChannels.begin(), kit->sfxChannels.end(),
                           [&](const auto& s) { return s && s->isPlaying() && s->clip.get() == clip; });
    }

    Bed* bed = nullptr;
    engine::Transform* view = nullptr;
    engine::Transform* spreads = nullptr;
    engine::Transform* decorations = nullptr;
    GameObject* zzz = nullptr;
    Parts startingPillow{};
    engine::AudioClip* sleepClip = nullptr;
};

TEST_F(Bedroom, TheBlanketStaysBetweenDownAndTheChinAndSleepComesOnlyAboveNinetyFive) {
    Parts sleeper = MakeInteractable("Mia", {0, 1, 2});
    bed->OnCharacterCaptured(sleeper.interactable);
    EXPECT_FLOAT_EQ(bed->BlanketHeight(), 0.3f) << "a character goes to bed with the blanket down";
    struct Case {
        float pixels;
        float height;
        bool asleep;
    };
    // The cases share one bed, so each starts where the last left the blanket: a pull below the
    // lower limit stays at 0.3, a long pull up stops at 1.0 and brings sleep, and a long pull down
    // wakes the sleeper at 0.3 again.
    for (Case c : {Case{-2000, 0.3f, false}, Case{4000, 1.0f, true}, Case{-4000, 0.3f, false}}) {
        SCOPED_TRACE(c.pixels);
        PullBlanket(c.pixels);
        EXPECT_FLOAT_EQ(bed->BlanketHeight(), c.height);
        for (int i = 0; i < spreads->childCount(); ++i)
            EXPECT_FLOAT_EQ(spreads->GetChild(i)->localScale().z, c.height) << "every design follows";
        EXPECT_EQ(bed->IsAsleep(), c.asleep);
        EXPECT_EQ(Playing(sleepClip), c.asleep);
        Seconds(3.0f); // the sleeping sound fades before the next case
    }
    bed->OnCharacterReleased(sleeper.interactable);
    EXPECT_FALSE(bed->IsAsleep());
}

TEST_F(Bedroom, APillowOfAnotherDesignSwapsTheSpreadAndTheOldPillowJumpsOff) {
    EXPECT_TRUE(spreads->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(startingPillow.interactable->transform()->parent(), view) << "the starting pillow lies in the bed";
    EXPECT_FALSE(startingPillow.interactable->TouchCollider->enabled());
    // Design 1 stands for the second child, Sky, so the spreads must change over and the first
    // pillow must leave.
    Parts sky = PillowOf("Pillow1", 1);
    Frames(1);
    EXPECT_TRUE(bed->OnOtherInteractableCaptured(sky.interactable));
    EXPECT_EQ(bed->ActualBedSpread(), 1);
    EXPECT_FALSE(spreads->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(spreads->GetChild(1)->gameObject()->activeSelf());
    EXPECT_NE(startingPillow.interactable->transform()->parent(), view);
    EXPECT_TRUE(startingPillow.interactable->TouchCollider->enabled()) << "it can be picked up again";
    // The old pillow can be touched from the start of its jump but stays busy until it has landed,
    // hence the wait.
    Seconds(0.5f);
    EXPECT_FALSE(startingPillow.interactable->GetBusy());

    // With two spreads only 0 and 1 exist. The refusal must also leave the current design at 1.
    Parts broken = PillowOf("Pillow9", 9);
    Frames(1);
    EXPECT_FALSE(bed->OnOtherInteractableCaptured(broken.interactable)) << "a design the bed has not is refused";
    EXPECT_EQ(bed->ActualBedSpread(), 1);
}

TEST_F(Bedroom, TwoPlushesLieBesideTheSleeperAThirdIsThrownOffButTaken) {
    Parts teddy = Plush("Teddy");
    Parts bunny = Plush("Bunny");
    Parts third = Plush("Duck");
    Parts sleeper = MakeInteractable("Mia", {0, 1, 2});
    // The first plush goes in before the sleeper and the second after, so both orders are covered;
    // places fill Left first, then Right.
    EXPECT_TRUE(bed->OnOtherInteractableCaptured(teddy.interactable));
    bed->OnCharacterCaptured(sleeper.interactable);
    EXPECT_TRUE(bed->OnOtherInteractableCaptured(bunny.interactable));
    EXPECT_EQ(bed->PlushOn("Left"), teddy.interactable);
    EXPECT_EQ(bed->PlushOn("Right"), bunny.interactable);
    for (Parts* p : {&teddy, &bunny}) EXPECT_FALSE(p->interactable->TouchCollider->enabled()) << "not while she sleeps";
    // Taken does not mean kept: with both places full the drop still returns true, unlike the
    // spoon below, which the bed refuses with false.
    EXPECT_TRUE(bed->OnOtherInteractableCaptured(third.interactable)) << "the drop counts as taken";
    EXPECT_FALSE(third.interactable->GetComponent<BedPlush>()->IsInBed());
    EXPECT_FALSE(third.body->isKinematic()) << "thrown off under gravity";

    bed->OnCharacterReleased(sleeper.interactable);
    // The plushes become touchable again only a short while after the sleeper leaves.
    Seconds(0.2f);
    for (Parts* p : {&teddy, &bunny}) EXPECT_TRUE(p->interactable->TouchCollider->enabled());
    teddy.interactable->GetComponent<BedPlush>()->OnDrag();
    EXPECT_EQ(bed->PlushOn("Left"), nullptr) << "picked up, its place is free";
    EXPECT_FALSE(bed->OnOtherInteractableCaptured(MakeInteractable("Spoon", {1, 1, 0}).interactable));
}

TEST_F(Bedroom, ATapRocksTheBedOnceForAboutSixSeconds) {
    bed->OnBedSpreadTap();
    EXPECT_TRUE(bed->IsBalancing());
    Seconds(0.5f);
    EXPECT_NEAR(view->localEulerAngles().z, 10.0f, 0.5f);
    // Half a second in. The rock lasts more than 6.2 s, so if this tap restarted it, the bed would
    // still be moving at 6.7 s and the last check, at 0.5 + 5.7 + 0.3 = 6.5 s, would fail.
    bed->OnTouchDetectorTap(nullptr); // ignored while rocking
    Seconds(5.7f);
    EXPECT_TRUE(bed->IsBalancing());
    Seconds(0.3f);
    EXPECT_FALSE(bed->IsBalancing());
    EXPECT_NEAR(view->localEulerAngles().z, 0.0f, 0.01f);
}

TEST_F(Bedroom, ADecorationTapShowsTheNextAndWrapsAround) {
    // Two decorations, starting from 0: the first tap shows 1, the second wraps to 0, the third
    // shows 1 again. Exactly one may be active each time.
    for (int expected : {1, 0, 1}) {
        bed->OnBedDecorationTap();
        for (int i = 0; i < decorations->childCount(); ++i)
            EXPECT_EQ(decorations->GetChild(i)->gameObject()->activeSelf(), i == expected);
    }
}

TEST_F(Bedroom, CurtainsDimTheRoomAsTheyCloseWithinTheirLimits) {
    world.BeginBatch();
    GameObject* window = GameObject::Create("Window");
    auto* left = GameObject::Create("Left", window->transform())->transform();
    auto* right = GameObject::Create("Right", window->transform())->transform();
    auto* behind = GameObject::Create("Behind", window->transform())->AddComponent<engine::Light>();
    behind->SetEnabled(false);
    GameObject* glow = GameObject::Create("Glow", window->transform());
    // The curtains' effect on the glow is read from this renderer's material, so the object needs
    // one.
    glow->AddComponent<engine::MeshRenderer>();
    Curtains* curtains = window->AddComponent<Curtains>();
    curtains->LeftCurtainView = left;
    curtains->RightCurtainView = right;
    curtains->LightBehindCurtains = behind;
    curtains->Glow = glow;
    world.EndBatch();
    Frames(1);
    EXPECT_FLOAT_EQ(left->localScale().x, 0.2f) << "open when the room starts";
    EXPECT_FLOAT_EQ(curtains->RoomLight(), 0.9f);
    struct Case {
        const char* name;
        float leftDelta, rightDelta;
        float light;
    };
    // Both shut: room light 0.5, the light behind them 1.2, the glow's alpha 0.48.
    for (Case c : {Case{"left half shut", 0.8f, 0.0f, 0.8f}, Case{"both shut", 1.6f, -1.6f, 0.5f},
                   Case{"pushed past shut", 5.0f, -5.0f, 0.5f}, Case{"pulled past open", -9.0f, 9.0f, 0.9f}}) {
        SCOPED_TRACE(c.name);
        curtains->OnLeftCurtainTouchDown(c.leftDelta);
        curtains->OnRightCurtainTouchDown(c.rightDelta);
        EXPECT_NEAR(curtains->RoomLight(), c.light, 1e-5f);
        // At a room light of 0.8 this is (2 - 1.6) * 1.2 = 0.48, and it grows as the room darkens.
        EXPECT_NEAR(behind->intensity, (2 - 2 * c.light) * 1.2f, 1e-5f);
        // The glow's own copy: the white default stays untouched.
        const engine::Material* m = glow->GetComponent<engine::MeshRenderer>()->material();
        // Zero with the curtains open, and (0.9 - 0.8) * 1.2 = 0.12 with the left one half shut.
        EXPECT_NEAR(m->GetColor("_TintColor").a, (0.9f - c.light) * 1.2f, 1e-5f);
        EXPECT_EQ(engine::Material::Default().GetColor("_TintColor").a, 1.0f) << "the shared white is left alone";
        // Movements add up from one case to the next, so both curtains are pulled well past open
        // to give the next case the same start.
        curtains->OnLeftCurtainTouchDown(-9.0f);
        curtains->OnRightCurtainTouchDown(9.0f);
    }
}

TEST_F(Bedroom, TheWardrobeDoorRollsUpAndItsRailComesDown) {
    world.BeginBatch();
    GameObject* w = GameObject::Create("Wardrobe");
    auto* door = GameObject::Create("Door", w->transform())->transform();
    auto* rod = GameObject::Create("Rod", w->transform())->transform();
    auto* eyes = GameObject::Create("Eyes", w->transform())->transform();
    auto* anim = w->AddComponent<WardrobeDoorAnimation>();
    anim->WardrobeDoor = door;
    anim->WardrobeRod = rod;
    anim->WardrobeEyes = eyes;
    world.EndBatch();
    struct Case {
        bool open;
        float doorY, rodY, eyesY;
    };
    // Opening comes first because the closing case starts from the pose it leaves. The eyes' scale
    // of -1 turns them upside down while the door is up.
    for (Case c : {Case{true, 0.05f, 0.573f, -1.0f}, Case{false, 1.0f, 2.437732f, 1.0f}}) {
        SCOPED_TRACE(c.open);
        anim->OnDoorChanged(c.open);
        Seconds(0.1f);
        anim->OnDoorChanged(c.open); // again mid-way: it goes on from where it is
        // 0.1 s and 0.4 s make half a second in all, by which time the repeated call must have
        // reached the same end pose.
        Seconds(0.4f);
        EXPECT_NEAR(door->localScale().y, c.doorY, 1e-4f);
        EXPECT_NEAR(rod->localPosition().y, c.rodY, 1e-4f);
        EXPECT_NEAR(eyes->localScale().y, c.eyesY, 1e-4f);
    }
}

} // namespace

namespace {

TEST_F(Bedroom, TheClockRingsOnceAndTheMobileTogglesWithATwoSecondLock) {
    world.BeginBatch();
    GameObject* clockObject = GameObject::Create("ClockTouch");
    auto* clock = clockObject->AddComponent<AlarmClock>();
    GameObject* mobileObject = GameObject::Create("MobileTouch");
    auto* turning = GameObject::Create("Turning", mobileObject->transform())->transform();
    GameObject* nightLight = GameObject::Create("NightLight");
    auto* mobile = mobileObject->AddComponent<Mobile>();
    mobile->MobileView = turning;
    mobile->LightProjector = nightLight;
    world.EndBatch();
    Frames(1);
    EXPECT_FALSE(nightLight->activeSelf()) << "the night light starts off";

    engine::PointerEventData tap = Pointer(900, 700);
    // The handler is called directly, so the event's position does not have to lie over the clock;
    // the same event serves the mobile too.
    clock->OnPointerClick(tap);
    EXPECT_TRUE(clock->IsBusy());
    Seconds(2.1f);
    EXPECT_TRUE(clock->IsBusy()) << "rings for 0.2 s + 2 s";
    // The checks at 2.1 s and 2.3 s enclose the end of the ringing at 2.2 s.
    Seconds(0.2f);
    EXPECT_FALSE(clock->IsBusy());

    mobile->OnPointerClick(tap);
    EXPECT_TRUE(mobile->IsActive());
    EXPECT_TRUE(nightLight->activeSelf());
    Seconds(1.0f);
    // 60 frames of half a degree make 30; the tolerance of 1 allows for two frames more or less.
    EXPECT_NEAR(turning->localEulerAngles().y, 30.0f, 1.0f) << "half a degree a frame";
    mobile->OnPointerClick(tap);
    EXPECT_TRUE(mobile->IsActive()) << "locked for 2 s after a change";
    // Now 2.1 s after the first change. The ignored click at 1 s must not have renewed the lock,
    // or it would hold until 3 s and this click would be lost too.
    Seconds(1.1f);
    mobile->OnPointerClick(tap);
    EXPECT_FALSE(mobile->IsActive());
    EXPECT_FALSE(nightLight->activeSelf());
}

} // namespace

namespace {

// Scene data naming a decoration or a starting spread the bed has not is
// refused when the scene loads, not found out at the first tap.
TEST_F(Bedroom, TheLoaderRefusesABedThatNamesDesignsItHasNot) {
    // The scene text names Pillow and Bed only as strings, so their types are registered before
    // anything is loaded.
    game::RegisterGameComponents();
    struct Case {
        const char* name;
        int decoration;
        int pillowSpread;
        bool loads;
    };
    // Two spreads and two decorations make 0 and 1 the valid numbers, so 2 is the first one past
    // the end.
    for (Case c : {Case{"both there", 1, 1, true}, Case{"decoration past the last", 2, 0, false},
                   Case{"negative decoration", -1, 0, false}, Case{"pillow of a spread past the last", 0, 2, false}}) {
        SCOPED_TRACE(c.name);
        // Only the two numbers differ between the cases. The first case shows that the rest of the
        // scene loads, so a refusal in the others comes from the number put in.
        const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
          {"name": "Pillow", "components": [{"type": "Pillow", "fields": {"BedSpreadNum": )" +
                                                         std::to_string(c.pillowSpread) + R"(}}]},
          {"name": "Bed", "children": [
            {"name": "View", "children": [
              {"name": "Spreads", "children": [{"name": "A"}, {"name": "B"}]},
              {"name": "Decorations", "children": [{"name": "Star"}, {"name": "Moon"}]}]}],
           "components": [{"type": "Bed", "fields": {"StartingPillow": "Pillow", "BedView": "Bed/View",
             "BedSpreadGroup": "Bed/View/Spreads", "BedDecorationsGroup": "Bed/View/Decorations",
             "ActualDecoration": )" + std::to_string(c.decoration) +
                                                         R"(}}]}]})");
        // Each case loads into a scene of its own, so objects named Bed and Pillow from an earlier
        // case are not in the same scene.
        EXPECT_EQ(engine::SceneLoader::LoadInto(world.CreateScene(c.name), doc, c.name), c.loads);
    }
}

} // namespace
