/*
 * Builds a small bathroom out of the game's components and drives it by direct calls, stepping
 * time with Frames. SetUp fills in the sound clips and builds the tub; the toilet, soap and
 * washbasin are added by the tests that use them. A drop goes in through
 * CaptureCharacter::OnDragEndedOverThis, and its effect is read back from the Bathtub or Toilet,
 * the scene objects and the audio sources. Frame counts matter throughout, because checks fall
 * before, during or after timed movements.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/PointerEventData.h"
#include "game/characters/CaptureCharacter.h"
#include "game/characters/CaptureCharacterTouch.h"
#include "game/props/BathToy.h"
#include "game/props/Bathroom_Tap.h"
#include "game/props/Bathtub.h"
#include "game/props/Soap.h"
#include "game/props/Toilet.h"
#include "game/props/ToiletCaptureCharacter.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace charactertest;

namespace {

// Compares axis by axis, so each coordinate must differ by less than eps; it is not a distance.
bool Near(const Vector3& a, const Vector3& b, float eps = 0.01f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

/// One bathroom: the tub with its capture point, water, tap and the two
/// clothes sets; the toilet with its doors; the washbasin tap; the soap.
class Bathroom : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        sounds->OnFaucetTap = faucet = Clip("OnFaucetTap");
        sounds->OnWateringPlants = running = Clip("OnWateringPlants");
        sounds->OnTapSoap = Clip("OnTapSoap");
        // The clips list owns this sound and the two pointers below only borrow it. 48000 mono
        // samples at 48000 Hz give the one second.
        clips.push_back(engine::AudioClip::FromSamples("ToiletFlush", std::vector<float>(48000, 0.2f), 1, 48000));
        sounds->ToiletFlush = flush = clips.back().get(); // a second long, so it still plays a frame later
        sounds->OpenDoor = Clip("OpenDoor");
        sounds->CloseDoor = Clip("CloseDoor");
        // Comes last, so the clip slots are filled before the components that play them exist.
        MakeTub();
    }
    // May be called again within a test: it overwrites the fixture's pointers, so the helpers then
    // act on the newest tub. The earlier tub is not destroyed here and stays in the world.
    void MakeTub() {
        boyClothes = MakeInteractable("BoyShirt", {-3, 0.3f, 0});
        girlClothes = MakeInteractable("GirlDress", {-2, 0.3f, 0});
        // Every reference is wired before EndBatch and before the first frame, so nothing that
        // runs in that frame finds a field half set up.
        world.BeginBatch();
        GameObject* tub = GameObject::Create("Bathtub");
        tub->transform()->SetPosition({2, 0, 0});
        water = GameObject::Create("Water", tub->transform())->transform();
        // This height and the scale below are the empty level. The tests expect y 0.8 and scale 1
        // when full, and exactly these starting values again after draining.
        water->SetLocalPosition({0.05f, 0.262f, 0});
        water->SetLocalScale({0.3f, 1, 0.3f});
        waterView = GameObject::Create("WaterView", tub->transform())->transform();
        tap = GameObject::Create("Tap", tub->transform());
        stream = GameObject::Create("Stream", tub->transform());
        GameObject* spot = GameObject::Create("BathSpot", tub->transform());
        spot->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        anchor = GameObject::Create("Anchor", tub->transform())->transform();
        GameObject* touch = GameObject::Create("BatherTouch", tub->transform());
        auto* area = touch->AddComponent<engine::BoxCollider2D>();
        auto* relay = touch->AddComponent<CaptureCharacterTouch>();
        // CaptureCharacter and Bathtub share the BathSpot object: the tests drop things on the
        // first and read the result from the second.
        capture = spot->AddComponent<CaptureCharacter>();
        capture->TouchDetector = area;
        capture->ParentAnchorWhenCaptured = anchor;
        // The link runs both ways: the capture point knows the touch area, and the relay on that
        // area knows the capture point.
        relay->CaptureCharacter = capture;
        bathtub = spot->AddComponent<Bathtub>();
        bathtub->WaterEffect = stream;
        bathtub->BathtubWater = water;
        bathtub->WaterView = waterView;
        bathtub->Tap = tap;
        bathtub->BoyClothes = {boyClothes.interactable};
        bathtub->GirlClothes = {girlClothes.interactable};
        world.EndBatch();
        Frames(1);
    }
    // Needs an empty, idle tub, because Fill returns false while filling or once full. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void FillUp() {
        ASSERT_TRUE(bathtub->Fill());
        Frames(100); // 0.5 s wait and 1.01 s of water
        ASSERT_TRUE(bathtub->IsFull());
    }
    Character* Bather(bool boy) {
        Character* c = MakeCharacter();
        c->IsBoy = boy;
        return c;
    }
    // Searches the pooled effect channels only, skipping empty slots and matching the clip by
    // identity. The tub's and basin's water loops play on sources of their own, so they are looked
    // up through Playing instead.
    bool PlayingOnSfx(engine::AudioClip* clip) const {
        for (const auto& s : kit->sfxChannels)
            if (s && s->isPlaying() && s->clip.get() == clip) return true;
        return false;
    }
    // A null source counts as not playing, so the lookup result can be passed in unchecked.
    static bool Playing(const engine::Ref<engine::AudioSource>& s, engine::AudioClip* clip) {
        return s && s->isPlaying() && s->clip.get() == clip;
    }
    engine::AudioSource* TubLoop() const { return bathtub->gameObject()->GetComponent<engine::AudioSource>(); }

    engine::AudioClip *faucet = nullptr, *running = nullptr, *flush = nullptr;
    Parts boyClothes{}, girlClothes{};
    engine::Transform *water = nullptr, *waterView = nullptr, *anchor = nullptr;
    GameObject *tap = nullptr, *stream = nullptr;
    CaptureCharacter* capture = nullptr;
    Bathtub* bathtub = nullptr;
};

TEST_F(Bathroom, TheTubFillsOnceFromItsTapAndItsRunningWaterStopsAtTheLevel) {
    EXPECT_FALSE(stream->activeSelf()) << "no running water at start";
    EXPECT_FALSE(boyClothes.interactable->gameObject()->activeSelf()) << "clothes wait for a bath";
    EXPECT_FALSE(girlClothes.interactable->gameObject()->activeSelf());
    ASSERT_TRUE(bathtub->Fill());
    EXPECT_TRUE(bathtub->IsBusy());
    EXPECT_TRUE(stream->activeSelf());
    EXPECT_TRUE(PlayingOnSfx(faucet));
    ASSERT_TRUE(TubLoop());
    EXPECT_TRUE(Playing(TubLoop(), running)) << "the running water loops on the tub's own source";
    EXPECT_TRUE(TubLoop()->loop);
    // Together with the 70 frames below this makes the 100 of FillUp. Had the second tap begun the
    // fill again at frame 30, 70 frames at 60 a second would give about 1.17 s, short of the 1.51
    // s it takes, and IsFull would fail.
    Frames(30);
    EXPECT_FALSE(bathtub->Fill()) << "a second tap while it fills does nothing";
    Frames(70);
    EXPECT_TRUE(bathtub->IsFull());
    EXPECT_FALSE(bathtub->IsBusy());
    EXPECT_FALSE(stream->activeSelf());
    EXPECT_FALSE(Playing(TubLoop(), running)) << "the loop stops when the water is up";
    EXPECT_TRUE(Near(water->localPosition(), {0.05f, 0.8f, 0}));
    EXPECT_TRUE(Near(water->localScale(), {1, 1, 1}));
    EXPECT_NEAR(waterView->localPosition().y, 0.508f, 0.01f);
    // The sign is dropped because 180 and -180 degrees are the same turn.
    EXPECT_NEAR(std::fabs(tap->transform()->localEulerAngles().z), 180, 1) << "the tap turned half round";
    EXPECT_FALSE(bathtub->Fill()) << "full: taps are ignored";
    EXPECT_FALSE(boyClothes.interactable->gameObject()->activeSelf()) << "nobody bathes: no clothes";
}

TEST_F(Bathroom, TheBatherGetsTheCleanClothesOfItsKindOnceTheTubIsFull) {
    struct Case {
        const char* name;
        bool boy;
        bool fillFirst;
    };
    // Two orders for each kind of bather: the clothes need both a bather and a full tub, and
    // either may come first.
    const Case cases[] = {
        {"a boy in a full tub", true, true},
        {"a girl in a full tub", false, true},
        {"a boy in an empty tub, then the water", true, false},
        {"a girl in an empty tub, then the water", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTub(); // a fresh tub each case
        if (c.fillFirst) FillUp();
        Character* bather = Bather(c.boy);
        ASSERT_TRUE(capture->OnDragEndedOverThis(bather->interactableValue()));
        EXPECT_EQ(bathtub->Bather(), bather->interactableValue());
        // Here the bather is already in when the water rises, so it is the end of the fill that
        // has to bring the clothes out, not the drop.
        if (!c.fillFirst) {
            Frames(2);
            EXPECT_FALSE(boyClothes.interactable->gameObject()->activeSelf()) << "not before the water is up";
            EXPECT_FALSE(girlClothes.interactable->gameObject()->activeSelf());
            FillUp();
        }
        Frames(60);
        // The flag doubles as the expected result: for a boy the shirt must be out and the dress
        // hidden, for a girl the reverse. Checking both sets catches the wrong one appearing as
        // well as the right one missing.
        EXPECT_EQ(boyClothes.interactable->gameObject()->activeSelf(), c.boy);
        EXPECT_EQ(girlClothes.interactable->gameObject()->activeSelf(), !c.boy);
    }
}

TEST_F(Bathroom, ClothesAlreadyOutAreNotBroughtBackAgain) {
    FillUp();
    Character* first = Bather(true);
    ASSERT_TRUE(capture->OnDragEndedOverThis(first->interactableValue()));
    Frames(60);
    ASSERT_TRUE(boyClothes.interactable->gameObject()->activeSelf());
    boyClothes.interactable->transform()->SetPosition({5, 0.3f, 0}); // the child took it away
    capture->ReleaseCapturedCharacter(nullptr);
    // Long enough for the tub to drain; until it has, the Fill inside the next FillUp could not
    // succeed.
    Frames(80);
    EXPECT_FALSE(bathtub->IsFull()) << "the water ran out when the bather left";
    EXPECT_TRUE(Near(water->localPosition(), {0.05f, 0.262f, 0}));
    EXPECT_TRUE(Near(water->localScale(), {0.3f, 1, 0.3f}));
    FillUp();
    Character* second = Bather(true);
    second->transform()->SetPosition({-1, 0.02f, -3});
    ASSERT_TRUE(capture->OnDragEndedOverThis(second->interactableValue()));
    Frames(60);
    // Accepts x from 4.7 to 5.3, far from the shirt's first place at x -3.
    EXPECT_NEAR(boyClothes.interactable->transform()->position().x, 5, 0.3f) << "left where the child put it";
}

TEST_F(Bathroom, ANonToyDroppedOnTheTubIsThrownBackAwayFromIt) {
    // Made a child of the tub, so that the cup has a position local to it, which decides the
    // direction of the throw.
    Parts cup = MakeInteractable("Cup", {0, 0.8f, -1.5f}, bathtub->transform()->parent());
    Frames(1);
    // Puts the cup in a held state by hand: kinematic, weightless and a trigger. The refused drop
    // has to undo all three, or the cup would hang in the air instead of being thrown.
    cup.body->SetIsKinematic(true);
    cup.body->SetUseGravity(false);
    cup.interactable->SurfaceCollider->SetIsTrigger(true);
    EXPECT_FALSE(capture->OnDragEndedOverThis(cup.interactable));
    EXPECT_FALSE(cup.body->isKinematic());
    EXPECT_TRUE(cup.body->useGravity());
    EXPECT_FALSE(cup.interactable->SurfaceCollider->isTrigger());
    Frames(3);
    EXPECT_GT(cup.body->velocity().z, 0.0f) << "its local z was negative: pushed the other way";
}

TEST_F(Bathroom, FloatingToysBobAndCannotBeGrabbedWhileSomeoneBathes) {
    Parts duck = MakeInteractable("Duck", {-1, 0.3f, -1});
    // The type is what sets the duck apart from the cup in the test above, which the tub refuses.
    duck.interactable->InteractableType = InteractableType::BATH_TOY;
    world.BeginBatch();
    auto* toy = duck.interactable->gameObject()->AddComponent<BathToy>();
    world.EndBatch();
    Frames(1);
    FillUp();
    ASSERT_TRUE(capture->OnDragEndedOverThis(duck.interactable));
    // Under waterView the toy moves with the water surface, since its own position is now local to
    // it.
    EXPECT_EQ(duck.interactable->transform()->parent(), waterView);
    EXPECT_TRUE(duck.body->isKinematic());
    EXPECT_TRUE(duck.interactable->SurfaceCollider->isTrigger());
    EXPECT_FALSE(duck.interactable->BetweenInteractablesCollider->gameObject()->activeSelf());
    EXPECT_TRUE(duck.interactable->GetBusy()) << "busy while it swims to its place";
    // The swim must be over before the position and scale are compared, and before the bobbing is
    // sampled.
    Frames(25);
    EXPECT_FALSE(duck.interactable->GetBusy());
    EXPECT_TRUE(Near(duck.interactable->transform()->localPosition(), toy->ToyPositionInBath));
    EXPECT_TRUE(Near(duck.view->transform()->localScale(), toy->toyScaleInBath));
    std::vector<float> heights;
    // The bobbing moves the view inside the toy, not the toy itself, so the heights are read from
    // the view's local position.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        heights.push_back(duck.view->transform()->localPosition().y);
    }
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    // The bounds allow a swing of 0.02 either way, 0.04 from end to end, and only half of that is
    // demanded. Samples from -0.015 to 0.02, for example, span 0.035 and pass.
    EXPECT_GT(*hi - *lo, 0.02f) << "it bobs";
    EXPECT_LE(*hi, 0.0201f);
    EXPECT_GE(*lo, -0.0201f);

    Character* bather = Bather(false);
    ASSERT_TRUE(capture->OnDragEndedOverThis(bather->interactableValue()));
    EXPECT_FALSE(duck.interactable->TouchCollider->enabled()) << "touches go to the bather";
    capture->ReleaseCapturedCharacter(nullptr);
    // Three frames and then six more put the two checks on either side of the delay: at 60 frames
    // a second, about 0.05 s and 0.15 s after the release.
    Frames(3);
    EXPECT_FALSE(duck.interactable->TouchCollider->enabled()) << "not before 0.1 s";
    Frames(6);
    EXPECT_TRUE(duck.interactable->TouchCollider->enabled());

    // Picking the toy up has to reverse everything the bath did to it: parent, kinematic body,
    // trigger and switched-off collider. The view also returns to zero, or the duck would keep
    // whatever bobbing offset it had at that moment.
    toy->OnDrag();
    EXPECT_FALSE(toy->IsInBath());
    EXPECT_NE(duck.interactable->transform()->parent(), waterView);
    EXPECT_FALSE(duck.body->isKinematic());
    EXPECT_FALSE(duck.interactable->SurfaceCollider->isTrigger());
    EXPECT_TRUE(duck.interactable->BetweenInteractablesCollider->gameObject()->activeSelf());
    EXPECT_TRUE(Near(duck.view->transform()->localPosition(), {0, 0, 0}));
}

// Adds a toilet to the bathroom. The tub comes from the inherited SetUp, but the toilet exists
// only after a test calls MakeToilet, and its pointers are null until then.
class Toilets : public Bathroom {
protected:
    void MakeToilet() {
        world.BeginBatch();
        GameObject* root = GameObject::Create("Toilet");
        root->transform()->SetPosition({-2, 0, 1});
        left = GameObject::Create("LeftDoor", root->transform())->transform();
        right = GameObject::Create("RightDoor", root->transform())->transform();
        GameObject* doors = GameObject::Create("DoorTouch", root->transform());
        doors->AddComponent<engine::BoxCollider2D>();
        seatAnchor = GameObject::Create("SeatAnchor", root->transform())->transform();
        seat = GameObject::Create("Seat", root->transform());
        seat->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        seatTouch = GameObject::Create("SeatTouch", root->transform());
        auto* area = seatTouch->AddComponent<engine::BoxCollider2D>();
        auto* relay = seatTouch->AddComponent<CaptureCharacterTouch>();
        toiletCapture = seat->AddComponent<CaptureCharacter>();
        toiletCapture->TouchDetector = area;
        toiletCapture->ParentAnchorWhenCaptured = seatAnchor;
        relay->CaptureCharacter = toiletCapture;
        toilet = root->AddComponent<Toilet>();
        // Same field name, different thing: here CaptureCharacter takes the whole seat object,
        // which the doors switch on and off, while the relay above takes the component.
        toilet->CaptureCharacter = seat;
        toilet->TouchDetector_TapOnDoor = doors;
        toilet->CaptureCharacterTouch = seatTouch;
        toilet->LeftDoor = left;
        toilet->RightDoor = right;
        // The seat refers back to the toilet, so this has to follow the creation of both.
        seat->AddComponent<ToiletCaptureCharacter>()->Toilet = toilet;
        world.EndBatch();
        Frames(1);
    }
    engine::Transform *left = nullptr, *right = nullptr, *seatAnchor = nullptr;
    GameObject *seat = nullptr, *seatTouch = nullptr;
    CaptureCharacter* toiletCapture = nullptr;
    Toilet* toilet = nullptr;
};

TEST_F(Toilets, DoorsOpenAndCloseByTapsAndIgnoreTapsWhileMoving) {
    MakeToilet();
    EXPECT_FALSE(seat->activeSelf()) << "closed at start: nobody can sit";
    ASSERT_TRUE(toilet->Tap());
    // The open flag and the seat change at the tap itself, while the doors are still swinging; the
    // angles are checked only after 25 frames.
    EXPECT_TRUE(toilet->IsDoorOpen());
    EXPECT_TRUE(seat->activeSelf());
    Frames(5);
    EXPECT_FALSE(toilet->Tap()) << "ignored while the doors move";
    Frames(20);
    EXPECT_NEAR(left->localEulerAngles().y, 90, 1);
    // The doors mirror each other: 270 degrees is the same as -90.
    EXPECT_NEAR(right->localEulerAngles().y, 270, 1);
    ASSERT_TRUE(toilet->Tap());
    EXPECT_FALSE(toilet->IsDoorOpen());
    EXPECT_FALSE(seat->activeSelf());
    Frames(25);
    EXPECT_NEAR(left->localEulerAngles().y, 0, 1);
    EXPECT_FALSE(toilet->IsBusy());
}

TEST_F(Toilets, ASeatedCharacterIsShutInFlushedAndLetOut) {
    MakeToilet();
    ASSERT_TRUE(toilet->Tap());
    // The doors must have stopped, as the toilet is busy while they move, and the seat accepts a
    // character only with them open.
    Frames(25);
    Character* c = MakeCharacter();
    ASSERT_TRUE(toiletCapture->OnDragEndedOverThis(c->interactableValue()));
    EXPECT_FALSE(toilet->IsDoorOpen());
    EXPECT_TRUE(toilet->IsBusy());
    EXPECT_FALSE(seatTouch->activeSelf()) << "the character cannot be pulled out while the doors are shut";
    // About 1 s at 60 frames a second: the doors have shut but the flush is not due. The tap below
    // is refused although nothing moves, so busy covers the whole stay and not just the swing.
    Frames(60);
    EXPECT_NEAR(left->localEulerAngles().y, 0, 1);
    EXPECT_TRUE(toilet->IsBusy()) << "still busy after the doors closed";
    EXPECT_FALSE(toilet->Tap());
    // 60 and 65 frames make 125, about 2.08 s, just past the flush. The open flag and the touch
    // area are already back while the doors still need the 25 frames below.
    Frames(65); // 2 s after seating
    EXPECT_TRUE(PlayingOnSfx(flush));
    EXPECT_TRUE(toilet->IsDoorOpen());
    EXPECT_TRUE(seatTouch->activeSelf());
    Frames(25);
    EXPECT_FALSE(toilet->IsBusy());
    EXPECT_NEAR(left->localEulerAngles().y, 90, 1);
}

// A squish stretches the bar at once and lets it return over time. The refused call at frame 10
// must leave the first squish to finish by frame 35, after which a new one is accepted.
TEST_F(Bathroom, TheSoapSquishesAndBubblesAndIgnoresTapsWhileSquishing) {
    world.BeginBatch();
    GameObject* root = GameObject::Create("Soap");
    GameObject* bar = GameObject::Create("Bar", root->transform());
    GameObject* bubbles = GameObject::Create("Bubbles", root->transform());
    auto* soap = root->AddComponent<Soap>();
    soap->SoapView = bar->transform();
    soap->Bubbles = bubbles;
    world.EndBatch();
    Frames(1);
    EXPECT_FALSE(bubbles->activeSelf());
    ASSERT_TRUE(soap->Squish());
    EXPECT_TRUE(Near(bar->transform()->localScale(), {1.2f, 0.8f, 1}));
    EXPECT_TRUE(bubbles->activeSelf());
    Frames(10);
    EXPECT_FALSE(soap->Squish()) << "busy";
    Frames(25);
    EXPECT_FALSE(soap->IsBusy());
    EXPECT_TRUE(Near(bar->transform()->localScale(), {1, 1, 1}));
    EXPECT_TRUE(soap->Squish());
}

TEST_F(Bathroom, ARunningTapKeepsItsWaterThroughOtherEffectsAndStopsOnlyItsOwn) {
    world.BeginBatch();
    GameObject* basin = GameObject::Create("Washbasin");
    GameObject* waterObject = GameObject::Create("Water", basin->transform());
    GameObject* knob = GameObject::Create("Tap", basin->transform());
    auto* basinTap = basin->AddComponent<Bathroom_Tap>();
    basinTap->Water = waterObject;
    basinTap->Tap = knob;
    world.EndBatch();
    Frames(1);
    EXPECT_FALSE(waterObject->activeSelf());
    basinTap->Toggle();
    EXPECT_TRUE(basinTap->IsRunningWater);
    EXPECT_TRUE(waterObject->activeSelf());
    // Taken from the basin itself once the tap has been opened, and kept to check later that this
    // same source falls silent.
    auto* loop = basin->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(loop);
    std::vector<engine::AudioClip*> others;
    for (int i = 0; i < 5; ++i) {
        others.push_back(Clip("Effect" + std::to_string(i)));
        kit->PlayClip(others.back(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
    }
    EXPECT_TRUE(Playing(loop, running)) << "five effects do not steal the water";
    for (const auto& s : kit->sfxChannels) EXPECT_NE(s.get(), loop) << "the loop is in no pool";
    // Only effects still audible just before the tap closes are counted, since the pool need not
    // have room for all five.
    std::vector<engine::AudioClip*> before;
    for (engine::AudioClip* clip : others)
        if (PlayingOnSfx(clip)) before.push_back(clip);
    basinTap->Toggle();
    EXPECT_FALSE(waterObject->activeSelf());
    EXPECT_FALSE(loop->isPlaying()) << "the water's clip stops";
    int untouched = 0;
    // Each clip still playing adds one. Closing the tap may cost a single pooled source for the
    // click, so with four in before at least three must remain.
    for (engine::AudioClip* clip : before) untouched += PlayingOnSfx(clip);
    EXPECT_GE(untouched, static_cast<int>(before.size()) - 1) << "only the faucet's click takes a pooled source";
    // Closing turns the knob back over time, so the angle is read only after this wait.
    Frames(70);
    EXPECT_NEAR(std::fabs(knob->transform()->localEulerAngles().z), 0, 1) << "turned back";
}

} // namespace
