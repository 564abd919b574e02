/*
 * Builds each kitchen prop as a small object tree, calls its drag, tap and pour methods directly,
 * and checks state, sounds and transforms after a set time. The builders wire a prop's fields
 * inside one world batch and run a frame before handing out pointers, so the tests start from a
 * settled prop. The shared fixture holds the clips and a list of disposal counters, and two
 * fixtures derived from it add a running tap and a blender. A receiver is driven in the order of a
 * real drag: hover first, then either an exit or a drop, whose result says whether the thing was
 * taken.
 */
#include <algorithm>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "game/interaction/IDisposeEvents.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/interaction/InteractableEatable.h"
#include "game/interaction/InteractableServing.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/ReceiverStorable.h"
#include "game/props/BackyardFruit.h"
#include "game/props/BlenderReceiver.h"
#include "game/props/Cooker.h"
#include "game/props/Door.h"
#include "game/props/KitchenTap.h"
#include "game/props/KitchenTapReceiver.h"
#include "game/props/PlateReceiver.h"
#include "game/props/Bin.h"
#include "game/props/CookingPan.h"
#include "game/props/Jug.h"
#include "game/props/PanReceiver.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

// Tells a swallowed thing from a refused one by counting, not by looking at the object, so one
// object can be dropped many times and every disposal still shows.
class DisposeCount : public engine::Component, public IDisposeEvents {
public:
    void OnDispose() override { ++disposed; }
    int disposed = 0;
};

/// The kitchen's bin, pan and jug built as the room builds them, with the
/// shared clips they play.
class Kitchen : public InteractionFixture {
protected:
    // Keeps a raw pointer to each clip beside handing it to the sound set, because Playing later
    // compares clips by address.
    Kitchen() {
        smokeClip = Clip("OnSmoke");
        successClip = Clip("OnSuccess");
        refillClip = Clip("JarRefill");
        sounds->OnSmoke = smokeClip;
        sounds->OnSuccess = successClip;
        sounds->JarRefill = refillClip;
        // A second long, so that a frame after the ring it still sounds.
        clips.push_back(engine::AudioClip::FromSamples("OnOvenFinished", std::vector<float>(48000, 0.2f), 1, 48000));
        // The clip stays owned by the clips list; ovenClip only points at it and lives as long as
        // that entry does.
        ovenClip = clips.back().get();
        sounds->OnOvenFinished = ovenClip;
    }

    /// A thing that can be thrown away (or not), with a counter of its disposals.
    Parts Thing(const std::string& name, InteractableType kind, bool disposable) {
        world.BeginBatch();
        Parts p = MakeInteractable(name, {0, 1, 0});
        p.interactable->InteractableType = kind;
        if (disposable) {
            p.interactable->gameObject()->AddComponent<InteractableDisposable>()->RespawnAfterDispose = false;
            // Only disposable things get a counter, so counts[i] belongs to the i-th disposable
            // thing made, not to the i-th thing. With disposable false the list does not grow.
            counts.push_back(p.interactable->gameObject()->AddComponent<DisposeCount>());
        }
        world.EndBatch();
        Frames(1);
        return p;
    }

    // Also points the fixture's lid at the new bin's lid, which is how the tests read its
    // position. A second call would move that pointer to the newer bin.
    Bin* MakeBin() {
        world.BeginBatch();
        GameObject* bin = GameObject::Create("Bin");
        lid = GameObject::Create("Lid", bin->transform())->transform();
        lid->SetLocalPosition({0, 1, 0});
        Bin* b = bin->AddComponent<Bin>();
        b->BinTopView = lid;
        // Equal to the local position the lid is created with, so the bin starts out closed and a
        // closed lid reads x 0 and y 1.
        b->BinTopPositionClosed = {0, 1, 0};
        b->BinTopPositionOpen = {0.4f, 1.3f, 0};
        b->BinTopRotationOpen = {0, 0, -65};
        world.EndBatch();
        Frames(1);
        return b;
    }

    // Pointers into one built pan. The drop goes through receiver, its effect is read from pan and
    // content, and parts gives the handle that other receivers are offered.
    struct Pan {
        Parts parts;
        CookingPan* pan;
        PanReceiver* receiver;
        GameObject* content;
    };
    // The pan starts empty: HasContent is set false here and its food view is a separate child,
    // whose height can change without scaling the pan itself.
    Pan MakePan() {
        world.BeginBatch();
        Parts p = MakeInteractable("Pan", {2, 1, 0});
        p.interactable->InteractableType = InteractableType::BOWL_REFILLER;
        p.interactable->gameObject()->AddComponent<InteractableServing>()->HasContent = false;
        GameObject* content = GameObject::Create("Food", p.view->transform());
        CookingPan* pan = p.interactable->gameObject()->AddComponent<CookingPan>();
        pan->PanContent = content;
        // The receiver sits on a child object of its own and knows the pan only by the field set
        // below, so a drop on the receiver has to be passed on to the pan.
        PanReceiver* receiver = GameObject::Create("PanReceiver", p.interactable->transform())->AddComponent<PanReceiver>();
        receiver->CookingPan = pan;
        world.EndBatch();
        Frames(1);
        return {p, pan, receiver, content};
    }

    struct JugParts {
        Parts parts;
        Jug* jug;
        InteractableServing* serving;
        GameObject* content;
    };
    // Unlike the pan, nothing here marks the serving as empty: a new jug begins with its full
    // three servings, and the jug test checks this before the first pour.
    JugParts MakeJug() {
        world.BeginBatch();
        Parts p = MakeInteractable("Jug", {-2, 1, 0});
        p.interactable->InteractableType = InteractableType::GLASSFILLER;
        auto* serving = p.interactable->gameObject()->AddComponent<InteractableServing>();
        GameObject* content = GameObject::Create("Water", p.view->transform());
        Jug* jug = p.interactable->gameObject()->AddComponent<Jug>();
        jug->JugContent = content;
        world.EndBatch();
        Frames(1);
        return {p, jug, serving, content};
    }

    // Searches the kit's shared effect channels for one that is playing this very clip, skipping
    // empty slots. The tap's running water has an AudioSource of its own, so that is checked there
    // and not through here.
    bool Playing(engine::AudioClip* clip) const {
        return std::any_of(kit->sfxChannels.begin(), kit->sfxChannels.end(),
                           [&](const auto& s) { return s && s->isPlaying() && s->clip.get() == clip; });
    }

    struct Oven {
        Cooker* cooker;
        Door* door;
        ReceiverStorable* store;
        GameObject* light;
    };
    /// An oven: a closed door in front of a one-slot store, a light and the cooker.
    Oven MakeOven() {
        // Door and store refer to each other: the door lists the store's object among those it
        // activates when opened, and the store names the door as its owner. The tests therefore
        // open the door before they drop anything in.
        world.BeginBatch();
        GameObject* oven = GameObject::Create("Oven");
        GameObject* light = GameObject::Create("Light", oven->transform());
        GameObject* leaf = GameObject::Create("Door", oven->transform());
        GameObject* storeObject = GameObject::Create("OvenStore", oven->transform());
        auto* store = storeObject->AddComponent<ReceiverStorable>();
        // One medium destination is the whole store, so what goes in has to be of medium size, as
        // StorableThing makes it.
        store->DestinationsMedium = {GameObject::Create("Medium0", storeObject->transform())->transform()};
        GameObject* touch = GameObject::Create("OvenDoorTouch", oven->transform());
        touch->AddComponent<engine::BoxCollider2D>();
        Door* door = touch->AddComponent<Door>();
        door->DoorTransform = leaf->transform();
        door->DetectorsActivatedWhenOpened = {storeObject};
        // The same scale for open and closed keeps the door's touch area unchanged, whichever way
        // the door stands.
        door->ColliderScaleOpen = door->ColliderScaleClosed = {1, 1, 1};
        store->OwnerDoor = door;
        Cooker* cooker = oven->AddComponent<Cooker>();
        cooker->OvenLight = light;
        cooker->OvenDoor = door;
        cooker->ReceiverStorable = store;
        world.EndBatch();
        Frames(1);
        return {cooker, door, store, light};
    }
    // Makes a thing the oven's single medium slot can hold; the kind is left to the caller because
    // the cooker treats a pan differently from a bowl.
    Parts StorableThing(const std::string& name, InteractableType kind) {
        world.BeginBatch();
        Parts p = MakeInteractable(name, {3, 1, 0});
        p.interactable->InteractableType = kind;
        p.interactable->gameObject()->AddComponent<InteractableStorable>()->Size = StorableSize::MEDIUM;
        world.EndBatch();
        Frames(1);
        return p;
    }
    // Hands the click straight to the door without any screen position. Each tap flips the door,
    // so the same call opens it before a drop and opens it again after the drop has shut it.
    static void Tap(Door* door) {
        engine::PointerEventData e;
        door->OnPointerClick(e);
    }
    /// Frame by frame for `seconds`: whether the clip was heard in any of them.
    bool HeardWithin(engine::AudioClip* clip, float seconds) {
        // Runs the whole time even after the clip was heard, so a caller can add up calls: 1.9 s
        // and then 0.2 s end about 2.1 s after the start. Sound is looked for only after each
        // frame, never before the first.
        bool heard = false;
        for (float t = 0; t < seconds; t += Frame) {
            Frames(1);
            heard = heard || Playing(clip);
        }
        return heard;
    }

    engine::AudioClip* ovenClip = nullptr;
    engine::AudioClip* smokeClip = nullptr;
    engine::AudioClip* successClip = nullptr;
    engine::AudioClip* refillClip = nullptr;
    // Null until MakeBin has run.
    engine::Transform* lid = nullptr;
    // Plain pointers to components that live on the things' own objects, in the order those things
    // were made.
    std::vector<DisposeCount*> counts;
};

// Takes the lid through both ways of closing: first the thing is dragged away, then it is dropped
// and swallowed. The waits give the lid time to finish its move between x 0 and x 0.4.
TEST_F(Kitchen, TheBinOpensForWhatCanBeThrownAwayAndSwallowsIt) {
    Bin* bin = MakeBin();
    Parts food = Thing("Cookie", InteractableType::GENERIC, true);

    bin->OnDraggingOver(food.interactable);
    Seconds(0.5f);
    EXPECT_TRUE(bin->IsOpen());
    EXPECT_NEAR(lid->localPosition().x, 0.4f, 1e-3f);
    bin->OnDragExit(food.interactable);
    Seconds(0.4f);
    EXPECT_FALSE(bin->IsOpen());
    EXPECT_NEAR(lid->localPosition().x, 0, 1e-3f) << "leaving closes the lid";

    // No time passes between this hover and the drop, so the bin has to accept and shut properly
    // even when its lid has barely begun to open.
    bin->OnDraggingOver(food.interactable);
    EXPECT_TRUE(bin->OnDragEndedOverThis(food.interactable));
    EXPECT_EQ(counts[0]->disposed, 1);
    // Checked before the clock moves on, so the result does not depend on how long the clip lasts.
    EXPECT_TRUE(Playing(smokeClip));
    Seconds(0.4f);
    EXPECT_FALSE(bin->IsOpen());
    EXPECT_NEAR(lid->localPosition().y, 1, 1e-3f) << "the lid shuts after swallowing";
}

TEST_F(Kitchen, TheBinRefusesWhatCannotBeThrownAwayAndLeavesItsLidAlone) {
    Bin* bin = MakeBin();
    // Both things are made without InteractableDisposable and so without a counter; that they
    // survive is read from the object still being active.
    for (InteractableType kind : {InteractableType::CHARACTER, InteractableType::GLASS}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Parts keep = Thing("Keep", kind, false);
        bin->OnDraggingOver(keep.interactable);
        Seconds(0.5f);
        EXPECT_FALSE(bin->IsOpen());
        EXPECT_FALSE(bin->OnDragEndedOverThis(keep.interactable)) << "falls or returns as refused drops do";
        EXPECT_TRUE(keep.interactable->gameObject()->activeSelf());
        EXPECT_FALSE(Playing(smokeClip));
    }
    // Letting go of nothing over the bin has to be an ordinary refusal and not a crash.
    EXPECT_FALSE(bin->OnDragEndedOverThis(nullptr));
}

// Height follows the fills as 0.4 plus 0.2 for each: 0.6, 0.8, then 1.0. The count stops at three,
// but a fourth ingredient is still accepted and used up, so the last row repeats the third.
TEST_F(Kitchen, EachIngredientFillsThePanAStepUntilFull) {
    Pan pan = MakePan();
    EXPECT_FALSE(pan.content->activeSelf());
    EXPECT_FALSE(pan.pan->IsFull());
    // One carrot serves for all the drops: disposing of it leaves the object usable, and its
    // single counter adds up over the rounds.
    Parts carrot = Thing("Carrot", InteractableType::COOKING_INGREDIENT, true);
    struct Step {
        int fills;
        float height;
    };
    for (Step s : {Step{1, 0.6f}, Step{2, 0.8f}, Step{3, 1.0f}, Step{3, 1.0f}}) {
        SCOPED_TRACE(s.fills);
        EXPECT_TRUE(pan.receiver->OnDragEndedOverThis(carrot.interactable));
        // IsFull means that there is something in the pan, not that it has reached the top: it
        // already holds after one fill at height 0.6.
        EXPECT_TRUE(pan.pan->IsFull());
        EXPECT_EQ(pan.pan->Fills(), s.fills);
        EXPECT_TRUE(pan.content->activeSelf());
        EXPECT_NEAR(pan.content->transform()->localScale().y, s.height, 1e-5f);
        EXPECT_TRUE(pan.parts.interactable->InteractableServing()->HasContent);
    }
    EXPECT_EQ(counts[0]->disposed, 4) << "every ingredient is used up";
    EXPECT_TRUE(Playing(successClip));

    // Emptying has to reset the fill count as well as hide the food. If the count of three were
    // kept, the next carrot would show height 1.0 and not 0.6.
    pan.pan->EmptyContent();
    EXPECT_FALSE(pan.pan->IsFull());
    EXPECT_FALSE(pan.content->activeSelf());
    EXPECT_FALSE(pan.parts.interactable->InteractableServing()->HasContent);
    EXPECT_TRUE(pan.receiver->OnDragEndedOverThis(carrot.interactable));
    EXPECT_NEAR(pan.content->transform()->localScale().y, 0.6f, 1e-5f) << "a washed pan starts again from one";
}

TEST_F(Kitchen, ThePanRefusesAnythingButIngredients) {
    Pan pan = MakePan();
    for (InteractableType kind : {InteractableType::GENERIC, InteractableType::FRUIT, InteractableType::CHARACTER}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Made disposable on purpose, so the refusal can only come from the kind and not from a
        // thing that could not be used up.
        Parts other = Thing("Other", kind, true);
        EXPECT_FALSE(pan.receiver->OnDragEndedOverThis(other.interactable));
        EXPECT_FALSE(pan.pan->IsFull());
        // The last counter is the one of the thing made in this round.
        EXPECT_EQ(counts.back()->disposed, 0);
    }
    EXPECT_FALSE(Playing(successClip));
}

TEST_F(Kitchen, TheJugPoursThreeTimesAndRefillsOnlyOnceItHasPoured) {
    JugParts jug = MakeJug();
    EXPECT_TRUE(jug.serving->HasContent);
    // Refilling a full jug must be silent as well as without effect, since the clip is the sign to
    // the child that water went in.
    jug.jug->Refill();
    EXPECT_FALSE(Playing(refillClip)) << "a full jug takes no water";

    struct Pour {
        bool hasContent;
        bool shown;
    };
    int n = 0;
    // Servings go 3, 2, 1, 0. The water stands at the same half height for two left and for one
    // left, and vanishes with the third pour.
    for (Pour p : {Pour{true, true}, Pour{true, true}, Pour{false, false}}) {
        SCOPED_TRACE(++n);
        jug.jug->OnServedContent();
        EXPECT_EQ(jug.serving->HasContent, p.hasContent);
        EXPECT_EQ(jug.content->activeSelf(), p.shown);
        // Height is only checked while the water is shown; once the jug is empty its scale no
        // longer matters.
        if (p.shown) {
            EXPECT_NEAR(jug.content->transform()->localScale().y, 0.5f, 1e-5f) << "half height";
        }
    }
    // A single refill restores all three servings and the full height, however many were poured.
    jug.jug->Refill();
    EXPECT_TRUE(Playing(refillClip));
    EXPECT_TRUE(jug.serving->HasContent);
    EXPECT_TRUE(jug.content->activeSelf());
    EXPECT_NEAR(jug.content->transform()->localScale().y, 1, 1e-5f);
    EXPECT_EQ(jug.jug->ServingsLeft(), 3);
}

// Brackets the cooking time from both sides: silent for 1.9 s after the drop, then ringing within
// the next 0.2 s. A change to the cooking time has to move both numbers.
TEST_F(Kitchen, ThePanCooksBehindTheClosedDoorAndTheOvenRings) {
    Oven oven = MakeOven();
    EXPECT_FALSE(oven.light->activeSelf());
    Parts pan = StorableThing("Pan", InteractableType::BOWL_REFILLER);
    Tap(oven.door);
    // Asserted, because without a pan inside the silence checked below would hold for the wrong
    // reason.
    ASSERT_TRUE(oven.store->OnDragEndedOverThis(pan.interactable));
    EXPECT_TRUE(oven.light->activeSelf());
    EXPECT_FALSE(oven.door->IsDoorOpen) << "the oven shuts itself on the pan";
    EXPECT_FALSE(HeardWithin(ovenClip, 1.9f));
    EXPECT_TRUE(oven.light->activeSelf()) << "still cooking";
    // Carries on from where the first wait stopped, so the window is roughly 1.9 s to 2.1 s after
    // the drop.
    EXPECT_TRUE(HeardWithin(ovenClip, 0.2f));
    EXPECT_FALSE(oven.light->activeSelf()) << "done";
}

// Two ways to get no ring: the wrong thing inside, or the right thing interrupted. They differ in
// the light, which never comes on for the bowl but stays on for the pan until it is taken out.
TEST_F(Kitchen, TheOvenRingsOnlyForThePanAndNotOnceOpenedEarly) {
    struct Case {
        const char* name;
        InteractableType kind;
        bool openEarly;
        bool lightWhileInside;
    };
    for (Case c : {Case{"a bowl leaves the light off", InteractableType::BOWL, false, false},
                   Case{"opened early, the pan stays lit and silent", InteractableType::BOWL_REFILLER, true, true}}) {
        SCOPED_TRACE(c.name);
        Oven oven = MakeOven();
        Parts thing = StorableThing("Thing", c.kind);
        Tap(oven.door);
        ASSERT_TRUE(oven.store->OnDragEndedOverThis(thing.interactable));
        if (c.openEarly) {
            // Halfway through the two seconds of cooking. The drop has shut the door by itself, so
            // this tap opens it.
            Seconds(1.0f);
            Tap(oven.door);
        }
        // Longer than a whole cooking time, so a timer that went on running, or began again at the
        // opening, would be heard.
        EXPECT_FALSE(HeardWithin(ovenClip, 2.5f));
        EXPECT_EQ(oven.light->activeSelf(), c.lightWhileInside);
        // Taking the thing out is reported by the store, and this ends the cooker's light in both
        // cases, whether or not the cooking was finished.
        oven.store->OnReleasedStorable(thing.interactable);
        EXPECT_FALSE(oven.light->activeSelf()) << "taken out, the light goes off";
    }
}

/// A tap with its receiver, and what can be held under it.
class KitchenTaps : public Kitchen {
protected:
    // The tap switches the receiver's box along with the water, while the receiver asks the tap
    // whether water runs, so each needs its pointer to the other side.
    KitchenTaps() {
        world.BeginBatch();
        GameObject* sink = GameObject::Create("Sink");
        water = GameObject::Create("Water", sink->transform());
        handle = GameObject::Create("Handle", sink->transform())->transform();
        GameObject* below = GameObject::Create("TapReceiver", sink->transform());
        receiverBox = below->AddComponent<engine::BoxCollider>();
        // As a trigger the box notices what is held under the tap without pushing it away.
        receiverBox->SetIsTrigger(true);
        receiver = below->AddComponent<KitchenTapReceiver>();
        tap = GameObject::Create("TapTouch", sink->transform())->AddComponent<KitchenTap>();
        tap->KitchenReceiver = receiverBox;
        tap->Water = water;
        tap->Tap = handle;
        receiver->KitchenTap = tap;
        world.EndBatch();
        faucetClip = Clip("OnFaucetTap");
        runningClip = Clip("OnWateringPlants");
        sounds->OnFaucetTap = faucetClip;
        sounds->OnWateringPlants = runningClip;
        Frames(1);
    }
    GameObject* water = nullptr;
    engine::Transform* handle = nullptr;
    engine::BoxCollider* receiverBox = nullptr;
    KitchenTapReceiver* receiver = nullptr;
    KitchenTap* tap = nullptr;
    engine::AudioClip* faucetClip = nullptr;
    engine::AudioClip* runningClip = nullptr;
};

TEST_F(KitchenTaps, ATapTurnsTheWaterOnWithItsOwnLoopAndTheNextOff) {
    EXPECT_FALSE(water->activeSelf());
    EXPECT_FALSE(receiverBox->enabled());
    // One method does both jobs: it reads the present state and flips it, so the same call further
    // down turns the water off.
    tap->OnKitchenTap_Tap();
    EXPECT_TRUE(tap->IsRunningWater);
    EXPECT_TRUE(water->activeSelf());
    EXPECT_TRUE(receiverBox->enabled());
    EXPECT_TRUE(Playing(faucetClip));
    // Looked up only after the first tap, when the water is running. The same pointer is used
    // later to see that the loop has stopped.
    auto* loop = tap->gameObject()->GetComponent<engine::AudioSource>();
    ASSERT_NE(loop, nullptr) << "the running water has a source of its own";
    EXPECT_TRUE(loop->isPlaying() && loop->loop && loop->clip.get() == runningClip);
    Seconds(1.1f);
    // Half a turn may be reported as 180 or as -180, so the sign is dropped before comparing.
    EXPECT_NEAR(std::abs(handle->localEulerAngles().z), 180, 0.5f);
    tap->OnKitchenTap_Tap();
    // Water, box and loop all go off with the tap itself; only the handle needs time to turn back.
    EXPECT_FALSE(water->activeSelf());
    EXPECT_FALSE(receiverBox->enabled());
    EXPECT_FALSE(loop->isPlaying());
    Seconds(1.1f);
    EXPECT_NEAR(handle->localEulerAngles().z, 0, 0.5f) << "turned back";
}

TEST_F(KitchenTaps, RunningWaterWashesAFullPanAndFillsTheJugNothingWhenOff) {
    Pan pan = MakePan();
    JugParts jug = MakeJug();
    // Fills the pan without an ingredient, and the pour below leaves the jug at two servings, so
    // both have something the water could change.
    pan.pan->Refill();
    jug.jug->OnServedContent();
    // Called on the receiver directly, past its disabled box, so this shows that the receiver
    // itself checks for running water.
    receiver->OnDraggingOver(pan.parts.interactable);
    receiver->OnDraggingOver(jug.parts.interactable);
    EXPECT_TRUE(pan.pan->IsFull()) << "no water, no washing";
    EXPECT_EQ(jug.jug->ServingsLeft(), 2);
    EXPECT_FALSE(receiver->OnDragEndedOverThis(pan.parts.interactable));

    tap->OnKitchenTap_Tap();
    // Holding the thing under the water is enough: washing and filling happen on the hover, and no
    // drop is needed.
    receiver->OnDraggingOver(pan.parts.interactable);
    receiver->OnDraggingOver(jug.parts.interactable);
    EXPECT_FALSE(pan.pan->IsFull());
    EXPECT_FALSE(pan.content->activeSelf());
    EXPECT_EQ(jug.jug->ServingsLeft(), 3);
    receiver->OnDraggingOver(pan.parts.interactable); // an empty pan stays as it is
    EXPECT_FALSE(pan.pan->IsFull());
    EXPECT_FALSE(receiver->OnDragEndedOverThis(jug.parts.interactable)) << "a drop under the tap is refused";
}

/// A blender with two juice views and a fruit that makes the second.
class Blenders : public Kitchen {
protected:
    // The base constructor has already set the shared clips, so only the blender itself is built
    // here.
    Blenders() {
        world.BeginBatch();
        Parts b = MakeInteractable("Blender", {1, 1, 0});
        b.interactable->InteractableType = InteractableType::BLENDER;
        serving = b.interactable->gameObject()->AddComponent<InteractableServing>();
        serving->HasContent = false;
        lid = GameObject::Create("Lid", b.view->transform())->transform();
        // The order matters: juice number n shows the view at index n - 1, so 1 is JuiceWater and
        // 2 is JuiceApple. The receiver's list is filled in the same order below.
        for (const char* name : {"JuiceWater", "JuiceApple"})
            juices.push_back(GameObject::Create(name, b.view->transform()));
        receiver = GameObject::Create("BlenderReceiver", b.interactable->transform())->AddComponent<BlenderReceiver>();
        receiver->BlenderTopView = lid;
        for (GameObject* j : juices) receiver->BlenderContent.emplace_back(j->transform());
        receiver->Interactable = b.interactable;
        receiver->InteractableServing = serving;
        world.EndBatch();
        Frames(1);
    }
    // The juice number counts from 1. The fruit component is added after the thing has had its
    // first frame, and its number is set at once, before the next one.
    Parts Fruit(int juice) {
        Parts f = Thing("Apple", InteractableType::FRUIT, true);
        f.interactable->gameObject()->AddComponent<BackyardFruit>()->JuiceContent = juice;
        return f;
    }
    InteractableServing* serving = nullptr;
    // Hides the base fixture's lid. MakeBin still writes the base one, so in the tests of this
    // fixture the name lid means the blender's, even when a bin exists too.
    engine::Transform* lid = nullptr;
    std::vector<GameObject*> juices;
    BlenderReceiver* receiver = nullptr;
};

TEST_F(Blenders, AFruitBecomesJuiceOfItsKindAndPouringEmptiesIt) {
    for (GameObject* j : juices) EXPECT_FALSE(j->activeSelf());
    Parts apple = Fruit(2);
    receiver->OnDraggingOver(apple.interactable);
    Seconds(0.5f);
    EXPECT_NEAR(lid->localEulerAngles().x, 90, 1.0f) << "the lid lifts for the fruit";
    EXPECT_TRUE(receiver->OnDragEndedOverThis(apple.interactable));
    EXPECT_EQ(counts[0]->disposed, 1);
    EXPECT_TRUE(serving->HasContent);
    // The fruit's own number is passed on unchanged as the refill type, while the view shown for
    // it is the one at index 1.
    EXPECT_EQ(serving->RefillType, 2);
    EXPECT_FALSE(juices[0]->activeSelf());
    EXPECT_TRUE(juices[1]->activeSelf());
    EXPECT_TRUE(Playing(successClip));

    // Juice 1 would be accepted by an empty blender, so only the content already inside can be the
    // reason for the refusal.
    Parts another = Fruit(1);
    EXPECT_FALSE(receiver->OnDragEndedOverThis(another.interactable)) << "a full blender refuses";
    EXPECT_EQ(counts[1]->disposed, 0);

    // A single pour empties the blender, unlike the jug with its three, and content number 0 then
    // stands for nothing inside.
    receiver->OnServedContent();
    EXPECT_FALSE(serving->HasContent);
    EXPECT_FALSE(juices[1]->activeSelf());
    EXPECT_EQ(receiver->ContentNum(), 0);
}

// Each row breaks one condition only. The first has a valid juice number but the wrong kind; the
// others are of the right kind but have no component, number 0, or number 3 where just two views
// exist.
TEST_F(Blenders, WhatMakesNoJuiceItShowsIsRefused) {
    struct Case {
        const char* name;
        InteractableType kind;
        int juice; // 0: no fruit component
    };
    for (Case c : {Case{"not a fruit", InteractableType::GENERIC, 1}, Case{"a fruit of no juice", InteractableType::FRUIT, 0},
                   Case{"juice 0", InteractableType::FRUIT, -1}, Case{"past the last view", InteractableType::FRUIT, 3}}) {
        SCOPED_TRACE(c.name);
        Parts thing = Thing("Thing", c.kind, true);
        // In the table 0 already means no component, so -1 is used for a component whose number is
        // 0.
        if (c.juice != 0)
            thing.interactable->gameObject()->AddComponent<BackyardFruit>()->JuiceContent = c.juice < 0 ? 0 : c.juice;
        EXPECT_FALSE(receiver->OnDragEndedOverThis(thing.interactable));
        EXPECT_FALSE(serving->HasContent);
        EXPECT_EQ(counts.back()->disposed, 0);
    }
}

TEST_F(Kitchen, APlateHoldsOneFruitAndIsEmptyAgainWhenItIsTakenOff) {
    world.BeginBatch();
    Parts plate = MakeInteractable("Plate", {0, 1, 0});
    PlateReceiver* receiver = GameObject::Create("FruitReceiver", plate.interactable->transform())->AddComponent<PlateReceiver>();
    receiver->Interactable = plate.interactable;
    world.EndBatch();
    Frames(1);
    Parts first = Thing("Apple", InteractableType::FRUIT, true);
    Parts second = Thing("Pear", InteractableType::FRUIT, true);
    Parts cookie = Thing("Cookie", InteractableType::GENERIC, true);

    EXPECT_FALSE(receiver->OnDragEndedOverThis(cookie.interactable)) << "only fruit";
    // Hovering already changes the fruit, before it is known whether it will be dropped here, so
    // the exit further down has to undo this too.
    receiver->OnDraggingOver(first.interactable);
    EXPECT_FALSE(first.interactable->SurfaceCollider->enabled()) << "the fruit can sink onto the plate";
    ASSERT_TRUE(receiver->OnDragEndedOverThis(first.interactable));
    EXPECT_EQ(receiver->FoodInside(), first.interactable);
    EXPECT_EQ(first.interactable->transform()->parent(), plate.view->transform()) << "it rides along";
    // The fruit is placed 0.2 above the plate's own position, not at the height where it was let
    // go.
    EXPECT_NEAR(first.interactable->transform()->position().y, plate.interactable->transform()->position().y + 0.2f, 1e-4f);
    // Off for as long as the plate holds a fruit; leaving it off after the fruit is gone would
    // make the plate impossible to touch.
    EXPECT_FALSE(plate.interactable->TouchCollider->enabled());

    EXPECT_FALSE(receiver->OnDragEndedOverThis(second.interactable)) << "a second fruit is refused";

    // There is no separate call for taking the fruit off: the exit empties the plate, frees the
    // fruit from the plate's view and switches both colliders back on.
    receiver->OnDragExit(first.interactable);
    EXPECT_FALSE(receiver->HasFood());
    EXPECT_TRUE(plate.interactable->TouchCollider->enabled());
    EXPECT_TRUE(first.interactable->SurfaceCollider->enabled());
    EXPECT_NE(first.interactable->transform()->parent(), plate.view->transform());
    EXPECT_TRUE(receiver->OnDragEndedOverThis(second.interactable)) << "empty again, it takes the next";
}

} // namespace

namespace {

// A receiver behind the one that takes a drop hears no exit at the release;
// once the drag is over it must leave its hover state as if it had.
TEST_F(Blenders, AReceiverPassedOverByANearerTakerResetsItselfOnceTheDropIsOver) {
    struct Case {
        const char* name;
        IDragAndDropEvents* receiver;
        Parts held;
        std::function<bool()> hovering; // the state a fruit or food held over it leaves
    };
    // Built beside the blender that the fixture already has, so that all three receivers can go
    // through the same steps.
    Bin* bin = MakeBin();
    world.BeginBatch();
    Parts plate = MakeInteractable("Plate", {-1, 1, 0});
    auto* plateReceiver = GameObject::Create("FruitReceiver", plate.interactable->transform())->AddComponent<PlateReceiver>();
    plateReceiver->Interactable = plate.interactable;
    world.EndBatch();
    Frames(1);
    Parts cookie = Thing("Cookie", InteractableType::GENERIC, true);
    Parts apple = Fruit(1);
    Parts pear = Fruit(2);
    // The lambdas refer to the locals above, which outlive the loop. A blender lid past 45 degrees
    // counts as lifted, being half of the 90 it opens to.
    const Case cases[] = {
        {"bin", bin, cookie, [&] { return bin->IsOpen(); }},
        {"blender", receiver, apple, [&] { return lid->localEulerAngles().x > 45.0f; }},
        {"plate", plateReceiver, pear,
         [&] {
             // Hovering a plate can switch off a collider on the fruit and one on the plate;
             // either one still off counts as hovering, so both must be back at the end.
             return !pear.interactable->SurfaceCollider->enabled() ||
                    !plate.interactable->BetweenInteractablesCollider->enabled();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PointerEventData down = PointerBelow(c.held.interactable->transform()->position());
        // The drag has to be really under way, since it is its end that the receiver must notice
        // by itself.
        c.held.drag->OnBeginDrag(down);
        c.receiver->OnDraggingOver(c.held.interactable);
        Seconds(0.5f);
        // Without this the final check would also pass for a receiver that never reacted to the
        // hover.
        ASSERT_TRUE(c.hovering()) << "held over it";
        engine::PointerEventData up;
        c.held.drag->OnEndDrag(up); // taken by a nearer receiver: nothing is said to this one
        Seconds(0.5f);
        EXPECT_FALSE(c.hovering());
    }
}

} // namespace
