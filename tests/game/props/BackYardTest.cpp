/*
 * Builds the back yard's props in code and plays with them: a fruit tree, a melon cart, a watering
 * can, a bucket with its pool edge, and a street of cars. The Make helpers assemble a prop inside
 * one batch and run a frame. The tests then call drag, drop and pool handlers directly and let
 * simulated time pass. Results are read from component state, view positions, active effects and
 * the clips playing on the sound channels. The last test feeds small scenes to the loader and
 * checks which ones it refuses.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/props/BackyardFruit.h"
#include "game/props/Backyard_Tree.h"
#include "game/props/Bucket.h"
#include "game/props/EnvironmentController.h"
#include "game/props/FruitFromTree.h"
#include "game/props/PoolBucketRefiller.h"
#include "game/props/PourOverHead.h"
#include "game/props/WateringCan.h"
#include "game/props/WateringPlant.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/game/props/LoaderRefusal.h"

using namespace charactertest;

namespace {

// Compares axis by axis with a strict bound, so the accepted region is a box. Angles are not
// wrapped: 359.9 is not near 0.
bool Near(const Vector3& a, const Vector3& b, float eps = 0.02f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

/// The back yard's props built as its room builds them, one at a time.
class BackYard : public CharacterFixture {
protected:
    // The clips are kept in members because Played recognises a sound by its pointer. Those
    // checked some time after they start are made long, so they are still running at that moment.
    void SetUp() override {
        CharacterFixture::SetUp();
        sounds->OnTreeTremble = tremble = Clip("OnTreeTremble");
        sounds->OnWaterCharacter = pour = LongClip("OnWaterCharacter");
        sounds->KidHappy = happy = LongClip("KidHappy");
        sounds->OnBucketRefilling = refill = Clip("OnBucketRefilling");
        sounds->OnSuccess = Clip("OnSuccess");
        sounds->OnWateringPlants = loop = LongClip("OnWateringPlants");
        // This state belongs to the class rather than to one plant, so without the reset it would
        // carry over from one test to the next.
        WateringPlant::ResetFlowerCountForTests();
    }
    /// Still playing a while after it started.
    engine::AudioClip* LongClip(const std::string& name) {
        // 48000 samples on one channel at 48000 a second last exactly one second. The vector keeps
        // the clip alive, and the returned pointer stays valid when the vector grows.
        clips.push_back(engine::AudioClip::FromSamples(name, std::vector<float>(48000, 0.2f), 1, 48000));
        return clips.back().get();
    }
    // Tells whether the clip is playing right now on an effects channel, not whether it was ever
    // played. A clip that has run out gives false, so callers must ask in time.
    bool Played(const engine::AudioClip* clip) const {
        for (const auto& source : kit->sfxChannels)
            if (source && source->isPlaying() && source->clip.get() == clip) return true;
        return false;
    }
    // Calls the drag handler directly and runs no frame, so whatever a test checks right after it
    // was done inside that call.
    void Begin(Parts& p) {
        auto e = Pointer(960, 540);
        p.drag->OnBeginDrag(e);
    }
    // The event is left blank, so this release names no receiver under the pointer.
    void End(Parts& p) {
        engine::PointerEventData up;
        p.drag->OnEndDrag(up);
    }

    // fruit[k][i] is the i-th fruit in the k-th child of the fruits group. The vectors are filled
    // in the order the children are created, so ShownKind and ActualFruitGroup can both index
    // them.
    struct Tree {
        Backyard_Tree* tree;
        std::vector<std::vector<Parts>> fruit; ///< by kind
        GameObject* leaves;
    };
    /// A tree of `kinds` groups of `perKind` fruits each.
    Tree MakeTree(int kinds = 3, int perKind = 3) {
        // The tree and all its fruits go into one batch, so the links between them are set before
        // the batch ends and the first frame runs.
        world.BeginBatch();
        GameObject* root = GameObject::Create("Backyard_Tree");
        root->transform()->SetPosition({4, 0, 3});
        Tree t{};
        t.tree = root->AddComponent<Backyard_Tree>();
        engine::Transform* groups = GameObject::Create("Fruits", root->transform())->transform();
        t.tree->FruitsGroup = groups;
        t.tree->Folliage = GameObject::Create("Folliage", root->transform())->transform();
        t.leaves = GameObject::Create("FallingLeaves", root->transform());
        t.tree->FallingLeaves = t.leaves;
        for (int k = 0; k < kinds; ++k) {
            engine::Transform* group = GameObject::Create("Kind" + std::to_string(k), groups)->transform();
            t.fruit.emplace_back();
            for (int i = 0; i < perKind; ++i) {
                Parts p = MakeInteractable("Fruit" + std::to_string(i), {3.0f + i, 3.5f, 2}, group, false);
                p.interactable->InteractableType = InteractableType::FRUIT;
                GameObject* go = p.interactable->gameObject();
                // With respawning off, a disposed fruit that shows up again was brought back by
                // the tree.
                go->AddComponent<InteractableDisposable>()->RespawnAfterDispose = false;
                auto* fruit = go->AddComponent<BackyardFruit>();
                fruit->Tree = t.tree;
                fruit->JuiceContent = 2 + k;
                go->AddComponent<FruitFromTree>()->BackyardTree = t.tree;
                t.fruit.back().push_back(p);
            }
        }
        world.EndBatch();
        Frames(1);
        return t;
    }
    // Gives the index of the one active group, -1 if none is active and -2 if several are.
    // Comparing it with a real kind therefore also proves that the other groups are hidden.
    static int ShownKind(const Tree& t) {
        int shown = -1;
        const auto& groups = t.tree->FruitsGroup->children();
        for (std::size_t k = 0; k < groups.size(); ++k)
            if (groups[k]->gameObject()->activeSelf()) shown = shown == -1 ? static_cast<int>(k) : -2;
        return shown;
    }
    static void Dispose(Parts& p) { p.interactable->InteractableDisposable()->Dispose(); }

    struct Held {
        Parts parts;
        GameObject* splash;
    };
    Held MakeCan(Vector3 at = {2, 0.5f, -3}) {
        world.BeginBatch();
        Parts p = MakeInteractable("WateringCan", at);
        p.interactable->InteractableType = InteractableType::WATERING_CAN;
        GameObject* go = p.interactable->gameObject();
        go->AddComponent<InteractableWearable>();
        auto* can = go->AddComponent<WateringCan>();
        // The sprinkle hangs under the view and tilts with it, while the splash hangs under the
        // root and is placed independently of the view's movement.
        GameObject* sprinkle = GameObject::Create("Sprinkle", p.view->transform());
        GameObject* splash = GameObject::Create("Splash", go->transform());
        can->WateringParticles = sprinkle;
        can->WaterSplashParticles = splash;
        world.EndBatch();
        Frames(1);
        return {p, splash};
    }
    // A new bucket starts empty; a test that needs water calls Refill or holds it over the pool.
    // The water object sits under the view, so it moves with the bucket's visible part.
    Held MakeBucket(Vector3 at = {-2, 0.5f, -3}) {
        world.BeginBatch();
        Parts p = MakeInteractable("Bucket", at);
        p.interactable->InteractableType = InteractableType::BUCKET;
        GameObject* go = p.interactable->gameObject();
        go->AddComponent<InteractableWearable>();
        auto* bucket = go->AddComponent<Bucket>();
        bucket->BucketWaterContent = GameObject::Create("Water", p.view->transform());
        GameObject* splash = GameObject::Create("Splash", go->transform());
        bucket->WaterSplashEffect = splash;
        world.EndBatch();
        Frames(1);
        return {p, splash};
    }
    static WateringCan* CanOf(const Held& h) { return h.parts.interactable->GetComponent<WateringCan>(); }
    static Bucket* BucketOf(const Held& h) { return h.parts.interactable->GetComponent<Bucket>(); }
    PoolBucketRefiller* MakePool() {
        GameObject* edge = GameObject::Create("PoolEdge");
        edge->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        auto* refiller = edge->AddComponent<PoolBucketRefiller>();
        Frames(1);
        return refiller;
    }
    /// Holds `h` over the pool as the drag does: one over-call a frame.
    static void HoldOver(PoolBucketRefiller* pool, const Held& h, float seconds) {
        // Adding a half rounds to the nearest frame. Without it, a product such as 1.2 * 60 that
        // lands just under 72 would be cut to 71.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            pool->OnDraggingOver(h.parts.interactable);
            Frames(1);
        }
    }
    static bool DropOnHead(Character* c, const Held& h) { return Drop(c, CharacterBodyPart::HEAD, h.parts.interactable); }

    engine::AudioClip *tremble = nullptr, *pour = nullptr, *happy = nullptr, *refill = nullptr, *loop = nullptr;
};

TEST_F(BackYard, EveryThirdFruitGoneGrowsTheNextKindPoppingInWithinHalfASecond) {
    Tree t = MakeTree();
    // The starting kind is read, not assumed, and later kinds are counted from it.
    const int first = t.tree->ActualFruitGroup();
    ASSERT_EQ(ShownKind(t), first);
    struct Step {
        int gone;       // fruits disposed of so far
        int kindsAhead; // kinds the tree has moved on by
    };
    // A kind lasts for three fruits, so the number of kinds ahead is the fruits gone divided by
    // three, rounded down: five gone gives 1. Nine gone gives 3, a full round back to the first
    // kind.
    const Step steps[] = {{1, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {9, 3}};
    int gone = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("fruits gone " + std::to_string(s.gone));
        while (gone < s.gone) {
            const int kind = t.tree->ActualFruitGroup();
            // The kind is read again before each disposal because the third one changes it. The
            // remainder walks through fruits 0, 1 and 2 of the current kind, so none is disposed
            // of twice in one round.
            Dispose(t.fruit[static_cast<std::size_t>(kind)][static_cast<std::size_t>(gone % 3)]);
            ++gone;
        }
        const int kind = (first + s.kindsAhead) % 3;
        EXPECT_EQ(t.tree->ActualFruitGroup(), kind);
        EXPECT_EQ(ShownKind(t), kind);
        // Only a step that ends on a multiple of three has just changed the kind; the pop-in
        // checks below make sense only then.
        if (s.gone % 3 != 0 || s.gone == 0) continue;
        for (Parts& p : t.fruit[static_cast<std::size_t>(kind)]) {
            EXPECT_FALSE(p.view->activeSelf()) << "each fruit waits for its own moment to pop in";
            EXPECT_TRUE(p.interactable->GetComponent<BackyardFruit>()->IsOnTree);
        }
        // By now every fruit's wait and its growth must be over, leaving the view at full scale.
        Seconds(1.05f);
        for (Parts& p : t.fruit[static_cast<std::size_t>(kind)]) {
            EXPECT_TRUE(p.interactable->gameObject()->activeInHierarchy());
            EXPECT_TRUE(p.view->activeSelf());
            EXPECT_TRUE(Near(p.view->transform()->localScale(), {1, 1, 1}));
        }
    }
    // The kind gone round once is back on its branches, whole.
    for (Parts& p : t.fruit[static_cast<std::size_t>(first)]) EXPECT_TRUE(p.interactable->gameObject()->activeSelf());
}

// A tree whose kind has more than three fruits: the third may go while a
// finger still holds a fourth.
TEST_F(BackYard, AFruitStillHeldWhenItsKindIsOverLeavesTheFingerAndGoesBackToItsBranch) {
    // Four fruits a kind leave one over when the third disposal ends the kind; with three, the
    // held fruit would itself be needed for the count.
    Tree t = MakeTree(3, 4);
    const auto kind = static_cast<std::size_t>(t.tree->ActualFruitGroup());
    Seconds(1);
    Parts& held = t.fruit[kind][3];
    // The place is noted before the drag begins, as the spot the fruit must return to.
    const Vector3 branch = held.interactable->transform()->position();
    Begin(held);
    auto away = Pointer(300, 300);
    held.drag->OnDrag(away);
    Seconds(0.5f);
    ASSERT_GT((held.interactable->transform()->position() - branch).magnitude(), 0.5f) << "the finger took it away";
    // No frame runs between these disposals and the checks below, so the drag has to be ended and
    // the fruit put back within the third Dispose call.
    for (std::size_t i = 0; i < 3; ++i) Dispose(t.fruit[kind][i]);
    ASSERT_NE(static_cast<std::size_t>(t.tree->ActualFruitGroup()), kind);
    EXPECT_FALSE(held.drag->IsDragging) << "no drag left running on a fruit its tree has hidden";
    EXPECT_TRUE(Near(held.interactable->transform()->position(), branch)) << "back on its branch";
}

TEST_F(BackYard, PickingAFruitOffTheTreeRustlesItOnceAndTheFruitFallsWhereItIsLetGo) {
    Tree t = MakeTree();
    Parts& fruit = t.fruit[static_cast<std::size_t>(t.tree->ActualFruitGroup())][0];
    Seconds(1);
    struct Case {
        const char* what;
        bool rustles;
    };
    // The same fruit is used for both picks. The first clears IsOnTree, so the second, from the
    // ground, must neither shake the tree nor drop leaves.
    const Case picks[] = {{"off the branch", true}, {"again from the lawn", false}};
    for (const Case& c : picks) {
        SCOPED_TRACE(c.what);
        // Switched off by hand so that active leaves after Begin can only come from this pick and
        // not from the one before.
        t.leaves->SetActive(false);
        Frames(10);
        Begin(fruit);
        EXPECT_EQ(Played(tremble), c.rustles);
        EXPECT_EQ(t.leaves->activeSelf(), c.rustles);
        EXPECT_FALSE(fruit.interactable->GetComponent<BackyardFruit>()->IsOnTree);
        End(fruit);
        Seconds(2);
        EXPECT_LT(fruit.interactable->transform()->position().y, 0.6f) << "let go, it falls to the ground";
    }
}

TEST_F(BackYard, AWatermelonTakenOffTheCartMakesTheOthersHopOnlyTheFirstTime) {
    world.BeginBatch();
    GameObject* cart = GameObject::Create("Cart");
    engine::Transform* group = GameObject::Create("Watermelons", cart->transform())->transform();
    std::vector<Parts> melons;
    for (int i = 0; i < 3; ++i) {
        Parts p = MakeInteractable("Watermelon" + std::to_string(i), {-1.0f + i, 1, 0}, group, false);
        p.interactable->InteractableType = InteractableType::FRUIT;
        auto* fruit = p.interactable->gameObject()->AddComponent<BackyardFruit>();
        fruit->IsCartWatermelon = true;
        fruit->HandcartWatermelonGroup = group;
        melons.push_back(p);
    }
    world.EndBatch();
    Frames(1);
    // Melon 1 is the witness: it is never picked, and each case compares its height with this
    // resting one.
    const float restY = melons[1].interactable->transform()->localPosition().y;
    struct Case {
        std::size_t taken;
        bool hop;
    };
    // The first time counts for each melon separately: taking melon 0 again causes no hop, but the
    // first pick of melon 2 does.
    const Case cases[] = {{0, true}, {0, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("watermelon " + std::to_string(c.taken));
        Begin(melons[c.taken]);
        Frames(6); // 0.1 s: the hop's top
        // Comparing with the expected flag checks both directions: a missing hop fails, and so
        // does an unwanted one.
        EXPECT_EQ(melons[1].interactable->transform()->localPosition().y > restY + 0.05f, c.hop);
        End(melons[c.taken]);
        // Gives the hop time to finish, so the next case starts with the witness at rest.
        Seconds(1.2f);
        EXPECT_NEAR(melons[1].interactable->transform()->localPosition().y, restY, 0.01f) << "back down on the cart";
    }
}

TEST_F(BackYard, TheCanAndAFullBucketPourOverAHeadAnEmptyBucketDoesNothing) {
    Character* coco = MakeCharacter({0, 0.02f, -3});
    ASSERT_TRUE(coco);
    struct Case {
        const char* what;
        bool bucket, full, pours;
        float splashDx;
    };
    const Case cases[] = {
        {"watering can", false, false, true, -0.4f},
        {"full bucket", true, true, true, -0.37f},
        {"empty bucket", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Held h = c.bucket ? MakeBucket() : MakeCan();
        // Fills the bucket directly, leaving the pool out of this test.
        if (c.full) BucketOf(h)->Refill();
        Seconds(1);
        // Noted after a second of settling, because the view has to come back to exactly this
        // place once the pour is over.
        const Vector3 start = h.parts.view->transform()->position();
        // Clears whatever the previous case left, so that a busy child after the drop is the
        // result of this drop alone.
        coco->interactableValue()->SetBusy(false);
        // The drop is accepted even from an empty bucket, so the return value does not tell
        // whether anything was poured; the busy flags do.
        EXPECT_TRUE(DropOnHead(coco, h)) << "the head takes the drop either way";
        EXPECT_EQ(h.parts.interactable->GetBusy(), c.pours);
        EXPECT_EQ(coco->interactableValue()->GetBusy(), c.pours) << "the surprise";
        Seconds(0.45f);
        EXPECT_EQ(Played(pour), c.pours);
        EXPECT_EQ(Played(happy), c.pours);
        EXPECT_EQ(h.splash->activeSelf(), c.pours);
        // The pour point is half a unit to the side of the character and two above its position.
        // For a child standing at (0, 0.02, -3) that is (0.5, 2.02, -3), which puts the can's
        // splash at (0.1, 1.62, -3).
        const Vector3 p = coco->transform()->position() + Vector3(0.5f, 2, 0);
        if (c.pours) {
            EXPECT_TRUE(Near(h.parts.view->transform()->position(), p));
            EXPECT_TRUE(Near(h.splash->transform()->position(), p + Vector3(c.splashDx, -0.4f, 0)));
        }
        Seconds(0.85f); // 1.3 s after the drop
        EXPECT_FALSE(h.parts.interactable->GetBusy());
        EXPECT_FALSE(h.splash->activeSelf());
        EXPECT_TRUE(Near(h.parts.view->transform()->position(), start)) << "back where it was let go";
        if (c.bucket) {
            // Holds for both bucket cases: the full one has been emptied by the pour and the empty
            // one has gained nothing.
            EXPECT_FALSE(BucketOf(h)->IsFullOfWater());
        }
        // The prop is put away because the next one may be made at the same place. The wait lets
        // the one-second clips run out; otherwise the empty bucket, which must be silent, would
        // seem to play them.
        h.parts.interactable->gameObject()->SetActive(false);
        Seconds(3);
    }
}

TEST_F(BackYard, TheBucketFillsAfterASecondOverThePoolEdgeAndOnlyWhileStillHeld) {
    struct Case {
        const char* what;
        float seconds;
        bool letGoFirst, fills;
    };
    // Filling takes about a second over the edge, so the cases lie on either side of it: 0.5 s is
    // 30 frames and 1.2 s is 72.
    const Case cases[] = {
        {"held half a second", 0.5f, false, false},
        {"held over a second", 1.2f, false, true},
        // Taken by a receiver in front: the edge never hears it leave.
        {"let go after half a second", 0.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoolBucketRefiller* pool = MakePool();
        Held h = MakeBucket();
        Begin(h.parts);
        if (c.letGoFirst) {
            HoldOver(pool, h, c.seconds);
            End(h.parts);
            // No exit call is made here. Together with the half second before it, this wait passes
            // the filling time, so a timer that ignored the release would fill the bucket and fail
            // the case.
            Seconds(1.5f);
        } else {
            HoldOver(pool, h, c.seconds);
            // The ordinary order: the edge hears the bucket leave, then the drag ends. After half
            // a second this has to cancel the filling, as the further second of waiting shows.
            pool->OnDragExit(h.parts.interactable);
            End(h.parts);
        }
        Seconds(1);
        EXPECT_EQ(BucketOf(h)->IsFullOfWater(), c.fills);
        // Checked in every case, so the flag must be right whether the filling was completed, left
        // early or dropped.
        EXPECT_EQ(h.parts.interactable->InteractableWearable()->IsWearableOnHand, true) << "a hand may hold it again";
        h.parts.interactable->gameObject()->SetActive(false);
        pool->gameObject()->SetActive(false);
    }
}

TEST_F(BackYard, ACanLeftTippedByABedThatNeverHeardItGoStraightensAtItsNextDrag) {
    Held h = MakeCan();
    WateringCan* can = CanOf(h);
    Begin(h.parts);
    // The test plays the part of the bed that starts the watering. It never tells the can that the
    // bed was left.
    can->ShowWateringTransition();
    Seconds(0.3f);
    ASSERT_TRUE(can->IsWatering());
    ASSERT_TRUE(can->WateringSource() && can->WateringSource()->isPlaying());
    // Ending the drag must be enough to stop the can: the sound, the watering state and the tilt
    // are all checked half a second later, before another drag starts.
    End(h.parts);
    Seconds(0.5f);
    EXPECT_FALSE(can->WateringSource()->isPlaying()) << "no sprinkling sound left running";
    EXPECT_FALSE(can->IsWatering());
    // Here the tolerance is half a degree, since these are angles and not distances.
    EXPECT_TRUE(Near(h.parts.view->transform()->localEulerAngles(), {0, 0, 0}, 0.5f));
    EXPECT_TRUE(Near(h.parts.view->transform()->localPosition(), {0, 0, 0}));
    Begin(h.parts);
    can->ShowWateringTransition();
    EXPECT_TRUE(can->IsWatering()) << "it waters the next bed again";
}

TEST_F(BackYard, CarsDriveOneAtATimeAndAFourthJoinsAfterAPause) {
    world.BeginBatch();
    GameObject* street = GameObject::Create("Street");
    auto* cars = street->AddComponent<EnvironmentController>();
    for (int i = 0; i < 4; ++i) cars->cars.push_back(GameObject::Create("Car" + std::to_string(i), street->transform())->transform());
    world.EndBatch();
    Frames(1);
    std::vector<bool> seen(4, false);
    // Runs until the next car is put at its start, after the last one left it.
    auto nextDrive = [&] {
        // The car begins at its start, so without this flag the wait would end on its first frame.
        // Once the car has been seen elsewhere, the next time one stands at its start is a new
        // drive.
        bool left = false;
        // Bounds the wait to 17 s of frames. A street that stalls, or one with no moving car,
        // gives false instead of looping for ever.
        for (int frame = 0; frame < 17 * 60; ++frame) {
            Frames(1);
            engine::Transform* car = cars->MovingCar();
            if (!car) return false;
            // The start is worked out anew each frame, as the next drive may go the other way:
            // from -19.5 in direction 1, otherwise from 100.
            const float startX = cars->Direction() == 1 ? -19.5f : 100.0f;
            const bool atStart = std::fabs(car->position().x - startX) < 0.001f;
            if (left && atStart) return true;
            left = left || !atStart;
        }
        return false;
    };
    for (int drive = 0; drive < 8; ++drive) {
        SCOPED_TRACE("drive " + std::to_string(drive));
        engine::Transform* car = cars->MovingCar();
        ASSERT_TRUE(car);
        int shown = 0;
        // Each active flag adds one, so the sum is the number of visible cars among the first
        // three; exactly one may be on the street.
        for (int i = 0; i < 3; ++i) shown += cars->cars[static_cast<std::size_t>(i)]->gameObject()->activeSelf();
        EXPECT_EQ(shown, 1);
        EXPECT_NE(car, cars->cars[3].get()) << "three cars take turns at first";
        const bool right = cars->Direction() == 1;
        EXPECT_NEAR(car->position().x, right ? -19.5f : 100.0f, 0.01f);
        // Each direction has its own lane: z is 11.4 for cars driving right and 15.6 for the
        // others, which are turned by 180 degrees.
        EXPECT_NEAR(car->position().z, right ? 11.4f : 15.6f, 0.01f);
        EXPECT_NEAR(car->eulerAngles().y, right ? 0.0f : 180.0f, 0.5f) << "it faces the way it drives";
        ASSERT_TRUE(nextDrive()) << "it drives off and the next car comes within 16 s";
    }
    cars->PauseCars();
    EXPECT_TRUE(cars->IsPaused());
    // An upper bound only: the pause must be over by now, and its end must have brought the number
    // of cars in turn from three to four.
    Seconds(15.6f);
    EXPECT_FALSE(cars->IsPaused());
    EXPECT_EQ(cars->CarsInTurn(), 4);
    // Notes which cars turn up over twenty further drives. Only the fourth has to appear, at any
    // point, so the test does not depend on the order the cars are chosen in.
    for (int drive = 0; drive < 20; ++drive) {
        if (engine::Transform* car = cars->MovingCar())
            for (std::size_t i = 0; i < 4; ++i)
                if (car == cars->cars[i].get()) seen[i] = true;
        ASSERT_TRUE(nextDrive());
    }
    EXPECT_TRUE(seen[3]) << "the fourth car drives too";
}

TEST_F(BackYard, TheLoaderRefusesTooFewCarsAndATreeKindWithoutFruit) {
    // The scenes below name these components as text, so both types have to be registered before
    // the loader meets them.
    engine::ComponentRegistry::Register<EnvironmentController>("EnvironmentController");
    engine::ComponentRegistry::Register<Backyard_Tree>("Backyard_Tree");
    // Builds a street with n children and a cars list that names the same n paths. For n = 2 the
    // list holds "Street/C0" and "Street/C1", so every reference has a matching object and only
    // the number can be at fault.
    auto street = [](int n) {
        std::string refs, objects;
        for (int i = 0; i < n; ++i) {
            refs += std::string(i ? ", " : "") + "\"Street/C" + std::to_string(i) + "\"";
            objects += std::string(i ? ", " : "") + "{\"name\": \"C" + std::to_string(i) + "\"}";
        }
        return R"({"objects": [{"name": "Street", "components": [{"type": "EnvironmentController", "fields": {"cars": [)" +
               refs + "]}}], \"children\": [" + objects + "]}]}";
    };
    // Apples always holds one fruit and only Pears varies. With 0 its children list is empty, so
    // the refusal has to name that second group, which shows that the check goes beyond the first.
    auto tree = [](int fruitInLast) {
        std::string last;
        for (int i = 0; i < fruitInLast; ++i) last += std::string(i ? ", " : "") + "{\"name\": \"F\"}";
        return R"({"objects": [{"name": "Tree", "components": [{"type": "Backyard_Tree", "fields": {"FruitsGroup": "Tree/Fruits"}}],
                   "children": [{"name": "Fruits", "children": [{"name": "Apples", "children": [{"name": "F"}]},
                   {"name": "Pears", "children": [)" + last + "]}]}]}]}";
    };
    struct Case {
        const char* name;
        std::string scene;
        const char* error;
    };
    // An empty error text means the scene must load. Each refused scene is paired with an accepted
    // one of the same shape, so the refusal can only come from the missing car or fruit.
    const Case cases[] = {
        {"four cars", street(4), ""},
        {"three cars", street(3), "field 'cars': holds 3 cars, needs 4"},
        {"every kind with fruit", tree(3), ""},
        {"a kind without fruit", tree(0), "field 'FruitsGroup': group Pears holds no fruit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proptest::ExpectLoadOutcome(world, c.name, c.scene, c.error);
    }
}

} // namespace
