/*
 * Builds the front yard's props one at a time, acts on them as taps and drags would, and checks
 * their movement, sounds and busy state as frames pass. The tree, star, frogs and potted plant
 * refuse a new action while one is running, whereas the windmill adds up every tap. Flower beds
 * count how long a can is held over them and share one static flower count, which SetUp resets.
 * The last test feeds scene text to the loader and expects too few frogs or flowers to be refused.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneLoader.h"
#include "game/props/FrontyardStar.h"
#include "game/props/Frontyard_Tree.h"
#include "game/props/Frogs.h"
#include "game/props/IWateringEvents.h"
#include "game/props/Plant.h"
#include "game/props/WateringPlant.h"
#include "game/props/Windmill.h"
#include "tests/game/interaction/InteractionFixture.h"
#include "tests/game/props/LoaderRefusal.h"

using namespace interactiontest;

namespace {

// Compares each axis on its own, so a point may be off by almost eps on all three.
bool Near(const Vector3& a, const Vector3& b, float eps = 0.01f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}
// Euler angles are read back as 0 to 360; this maps them to signed ones, so a lean to the other
// side, read as 330, becomes -30.
float SignedZ(const engine::Transform* t) {
    float z = t->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

/// A watering can as the flower beds see it: it counts what it is asked.
class CountingCan : public engine::Component, public IWateringEvents {
public:
    // Pouring may be requested many times during one hold, so tests only ask for more than zero
    // shows, but for exactly one end.
    void ShowWateringTransition() override { ++shows; }
    void EndWateringTransition() override { ++ends; }
    int shows = 0, ends = 0;
};

/// The front yard's props built as the room builds them, one at a time.
class FrontYard : public InteractionFixture {
protected:
    // Each clip goes both to the scene's sounds and to a fixture field, so Played can later look
    // for the very same pointer.
    void SetUp() override {
        sounds->OnTreeTremble = tremble = Clip("OnTreeTremble");
        sounds->OnBirdAppears = birdSong = Clip("OnBirdAppears");
        sounds->OnTapSound = tap = Clip("OnTapSound");
        sounds->FrogRibbit = ribbit = Clip("FrogRibbit");
        // Long enough to be still playing when a held can has started the dance.
        clips.push_back(engine::AudioClip::FromSamples("OnSuccess", std::vector<float>(48000 * 30, 0.2f), 1, 48000));
        // 48000 × 30 samples at 48000 Hz last 30 s, longer than the longest hold of 25 s. The
        // clips list owns the clip; the sounds and the fixture only point to it.
        sounds->OnSuccess = success = clips.back().get();
        // The count is static and outlives the beds, so without this the first flower shown would
        // depend on the tests run before.
        WateringPlant::ResetFlowerCountForTests();
    }
    // True if at least one effects channel is playing this clip; other clips may sound at the same
    // time.
    bool Played(const engine::AudioClip* clip) const {
        for (const auto& source : kit->sfxChannels)
            if (source && source->isPlaying() && source->clip.get() == clip) return true;
        return false;
    }
    engine::Transform* Child(const std::string& name, engine::Transform* parent, Vector3 at = {}) {
        engine::Transform* t = GameObject::Create(name, parent)->transform();
        t->SetLocalPosition(at);
        return t;
    }

    struct Tree {
        Frontyard_Tree* tree;
        engine::Transform *bird, *folliageC, *folliageL, *folliageR;
        GameObject* leaves;
    };
    // The tree component sits on the receiver, a child of the root next to the crown, bird and
    // leaves. Bird and leaves are not hidden here, so tests that expect them hidden at start rely
    // on the component.
    Tree MakeTree() {
        world.BeginBatch();
        GameObject* root = GameObject::Create("Frontyard_Tree");
        root->transform()->SetPosition({-4, 0, 3.2f});
        engine::Transform* crown = Child("Crown", root->transform(), {0, 3, 0});
        Tree t{};
        t.folliageC = Child("FolliageC", crown);
        t.folliageR = Child("FolliageR", crown, {1.5f, 0.44f, -0.3f});
        t.folliageL = Child("FolliageL", crown, {-0.6f, 1, -1.48f});
        t.bird = Child("Bird", root->transform(), {-0.35f, 2.45f, -1.45f});
        engine::Transform* left = Child("LeftWing", t.bird);
        engine::Transform* right = Child("RightWing", t.bird);
        t.leaves = Child("FallingLeaves", root->transform())->gameObject();
        GameObject* receiver = GameObject::Create("CrownReceiver", root->transform());
        receiver->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        auto* box = receiver->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({3.8f, 3, 3.2f});
        box->SetCenter({0.4f, 3.1f, -0.2f});
        t.tree = receiver->AddComponent<Frontyard_Tree>();
        t.tree->BirdView = t.bird;
        t.tree->BirdLeftWing = left;
        t.tree->BirdRightWing = right;
        t.tree->FolliageC = t.folliageC;
        t.tree->FolliageR = t.folliageR;
        t.tree->FolliageL = t.folliageL;
        t.tree->FallingLeaves = t.leaves;
        world.EndBatch();
        Frames(1);
        return t;
    }
    Parts Thing(InteractableType type, Vector3 at = {-3.5f, 1.5f, 0}) {
        Parts p = MakeInteractable("Thing", at);
        p.interactable->InteractableType = type;
        Frames(1);
        return p;
    }

    /// A bed of `spots` spots, each with the seven kinds of flower.
    WateringPlant* MakeBed(int spots, float x = 0) {
        // Flowers are added in order of kind, so a flower's index among the spot's children is its
        // kind. Shown and the expected lists depend on that.
        world.BeginBatch();
        GameObject* bed = GameObject::Create("FlowerBed");
        bed->transform()->SetPosition({x, 0, 1.6f});
        GameObject* receiver = GameObject::Create("Watering", bed->transform());
        receiver->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        auto* plant = receiver->AddComponent<WateringPlant>();
        for (int s = 0; s < spots; ++s) {
            engine::Transform* spot = Child("Spot" + std::to_string(s), bed->transform());
            for (int k = 0; k < WateringPlant::FlowerKinds; ++k) Child("Flower" + std::to_string(k), spot);
            plant->FlowerGroup.push_back(spot);
        }
        world.EndBatch();
        Frames(1);
        return plant;
    }
    struct Can {
        Parts parts;
        CountingCan* counts;
    };
    // The can comes back with its drag already begun, as if a finger held it. The counter sits on
    // the same object as the interactable and is added within the batch.
    Can MakeCan() {
        world.BeginBatch();
        Parts p = MakeInteractable("WateringCan", {0, 1.5f, 0});
        p.interactable->InteractableType = InteractableType::WATERING_CAN;
        auto* counts = p.interactable->gameObject()->AddComponent<CountingCan>();
        world.EndBatch();
        Frames(1);
        auto e = Pointer(960, 540);
        p.drag->OnBeginDrag(e);
        return {p, counts};
    }
    /// Holds the can over the bed as the drag does: one over-call a frame.
    static void Hold(WateringPlant* bed, const Can& can, float seconds) {
        // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so
        // 0.95 s gives 57 frames even if the float product falls just below that.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            bed->OnDraggingOver(can.parts.interactable);
            Frames(1);
        }
    }
    /// The index of the flower each spot shows, -1 for none, -2 for several.
    static std::vector<int> Shown(const WateringPlant* bed) {
        std::vector<int> out;
        for (const auto& spot : bed->FlowerGroup) {
            // The first active flower replaces -1 with its index and a second one turns it into
            // -2. Further ones keep it at -2, because only -1 is ever replaced by an index.
            int shown = -1;
            const auto& flowers = spot->children();
            for (std::size_t k = 0; k < flowers.size(); ++k)
                if (flowers[k]->gameObject()->activeSelf()) shown = shown == -1 ? static_cast<int>(k) : -2;
            out.push_back(shown);
        }
        return out;
    }

    engine::AudioClip *tremble = nullptr, *birdSong = nullptr, *tap = nullptr, *ribbit = nullptr, *success = nullptr;
};

TEST_F(FrontYard, TheTreeRefusesBucketsBalloonsAndCharactersAndThrowsAnythingElseBackOutToTheRight) {
    struct Case {
        InteractableType type;
        bool taken;
    };
    const Case cases[] = {{InteractableType::GENERIC, true},    {InteractableType::FRUIT, true},
                          {InteractableType::WATERING_CAN, true}, {InteractableType::BUCKET, false},
                          {InteractableType::BALLOON, false},    {InteractableType::CHARACTER, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A tree stays busy after taking something, so each case gets a new one.
        Tree t = MakeTree();
        Parts thing = Thing(c.type);
        const Vector3 before = thing.interactable->transform()->position();
        ASSERT_EQ(t.tree->OnDragEndedOverThis(thing.interactable), c.taken);
        // A refusal must leave no trace: the thing is neither busy nor moved, and the tree neither
        // wakes its bird nor becomes busy.
        if (!c.taken) {
            EXPECT_FALSE(thing.interactable->GetBusy());
            EXPECT_TRUE(Near(thing.interactable->transform()->position(), before));
            EXPECT_FALSE(t.tree->IsBusy());
            EXPECT_FALSE(t.bird->gameObject()->activeSelf());
            continue;
        }
        // The hiding place lies one unit to the right of the centre foliage, in world space.
        const Vector3 hidden = t.folliageC->position() + Vector3(1, 0, 0);
        EXPECT_TRUE(Near(thing.interactable->transform()->position(), hidden)) << "inside the leaves";
        EXPECT_TRUE(thing.interactable->GetBusy());
        EXPECT_TRUE(thing.body->isKinematic());
        EXPECT_FALSE(thing.body->useGravity());
        EXPECT_TRUE(t.tree->IsBusy());
        EXPECT_TRUE(t.bird->gameObject()->activeSelf());
        EXPECT_TRUE(t.leaves->activeSelf());
        EXPECT_TRUE(Played(tremble));
        // At 60 frames a second, 17 frames are about 0.283 s, just short of the 0.3 s release. The
        // two frames further on make about 0.317 s, just past it.
        Frames(17);
        EXPECT_TRUE(Near(thing.interactable->transform()->position(), hidden)) << "still hidden before 0.3 s";
        Frames(2);
        EXPECT_EQ(t.tree->CapturedInteractable(), nullptr);
        EXPECT_FALSE(thing.interactable->GetBusy());
        EXPECT_FALSE(thing.body->isKinematic());
        EXPECT_TRUE(thing.body->useGravity());
        EXPECT_GT(thing.body->velocity().x, 3.0f) << "thrown to the right";
        EXPECT_GT(thing.body->velocity().y, 2.0f) << "and up";
        EXPECT_LT(thing.interactable->transform()->position().z, hidden.z - 1.5f) << "out in front of the leaves";
        // The thrown thing and the tree's root are removed, so that neither can get in the way of
        // the next case.
        engine::Object::DestroyImmediate(thing.interactable->gameObject());
        engine::Object::DestroyImmediate(t.tree->transform()->parent()->gameObject());
    }
}

TEST_F(FrontYard, TheTreeIgnoresTapsAndDropsWhileItsBirdSings) {
    Tree t = MakeTree();
    EXPECT_FALSE(t.bird->gameObject()->activeSelf()) << "no bird at start";
    EXPECT_FALSE(t.leaves->activeSelf());
    ASSERT_TRUE(t.tree->Tap());
    EXPECT_TRUE(t.bird->gameObject()->activeSelf());
    EXPECT_TRUE(Played(tremble));
    // By now the bird is at full size but still singing, so both the tap and the drop below meet a
    // busy tree.
    Seconds(0.9f);
    EXPECT_TRUE(Near(t.bird->localScale(), {1.5f, 1.5f, 1.5f})) << "the bird popped out";
    EXPECT_FALSE(t.tree->Tap()) << "a tap while it sings does nothing";
    Parts ball = Thing(InteractableType::GENERIC);
    EXPECT_FALSE(t.tree->OnDragEndedOverThis(ball.interactable)) << "a drop while it sings is refused";
    EXPECT_FALSE(ball.interactable->GetBusy());
    Seconds(1.3f); // 2.2 s
    EXPECT_FALSE(t.bird->gameObject()->activeSelf()) << "the bird is gone after 2.1 s";
    // Busy outlasts the visible bird: it is hidden at 2.1 s, but the tree takes a new tap only
    // once the wings are done at 3 s.
    EXPECT_TRUE(t.tree->IsBusy()) << "its wings finish at 3 s";
    Seconds(0.85f); // 3.05 s
    EXPECT_FALSE(t.tree->IsBusy());
    EXPECT_TRUE(Near(t.bird->localPosition(), {-0.35f, 2.45f, -1.45f})) << "the bird bobbed back to its perch";
    EXPECT_TRUE(t.tree->Tap());
}

TEST_F(FrontYard, AThingTakenOutOfPlayInsideTheLeavesStaysOut) {
    Tree t = MakeTree();
    Parts cookie = Thing(InteractableType::GENERIC);
    ASSERT_TRUE(t.tree->OnDragEndedOverThis(cookie.interactable));
    // Taken out of play while still hidden, before the 0.3 s release. The wait then passes that
    // moment: the tree must let go of its reference without making the thing active or free again.
    cookie.interactable->Die();
    Seconds(0.5f);
    EXPECT_FALSE(cookie.interactable->gameObject()->activeSelf());
    EXPECT_TRUE(cookie.interactable->GetBusy()) << "still out of play, not thrown";
    EXPECT_EQ(t.tree->CapturedInteractable(), nullptr);
}

TEST_F(FrontYard, TheStarRocksLeftRightAndBackAndIgnoresTapsMeanwhile) {
    GameObject* root = GameObject::Create("FrontyardStar");
    engine::Transform* view = Child("StarView", root->transform());
    auto* star = root->AddComponent<FrontyardStar>();
    // The view is assigned before the first frame runs, as the star has to find it once it is
    // updated.
    star->StarView = view;
    Frames(1);
    ASSERT_TRUE(star->Rock());
    EXPECT_TRUE(star->isAnimating);
    EXPECT_TRUE(Played(tap));
    EXPECT_FALSE(star->Rock());
    struct Step {
        float seconds, z;
    };
    // The waits add up to 0.5, 1.5, 2.5 and 3.5 s, the turning points of the rocking. The
    // tolerance of 1.5 degrees allows for sampling a frame beside the exact extreme.
    for (const Step s : {Step{0.5f, 30}, Step{1.0f, -30}, Step{1.0f, 15}, Step{1.0f, 0}}) {
        SCOPED_TRACE(s.z);
        Seconds(s.seconds);
        EXPECT_NEAR(SignedZ(view), s.z, 1.5f);
    }
    // The last step is checked right at the end of the movement; two more frames take it past the
    // end, so that the flag is cleared.
    Frames(2);
    EXPECT_FALSE(star->isAnimating);
    EXPECT_TRUE(star->Rock());
}

TEST_F(FrontYard, EachTapSquashesTheNextFrogInTurnAndTheyIgnoreTapsWhileOneSprings) {
    GameObject* root = GameObject::Create("Frogs");
    auto* frogs = root->AddComponent<Frogs>();
    for (int i = 0; i < 3; ++i) frogs->FrogsView.push_back(Child("Frog" + std::to_string(i), root->transform()));
    Frames(1);
    // With three frogs the fourth tap returns to frog 0. Five turns therefore check both the order
    // and the wrap.
    for (int turn : {0, 1, 2, 0, 1}) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(frogs->Tap());
        EXPECT_TRUE(Played(ribbit));
        // Checked before any frame runs: the squash is applied by the tap itself, and the other
        // two frogs must keep their size.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Near(frogs->FrogsView[static_cast<std::size_t>(i)]->localScale(),
                             i == turn ? Vector3(1.5f, 0.5f, 1.5f) : Vector3(1, 1, 1)))
                << "frog " << i;
        EXPECT_FALSE(frogs->Tap()) << "busy while it springs back";
        Seconds(0.72f);
        EXPECT_FALSE(frogs->IsBusy());
        EXPECT_TRUE(Near(frogs->FrogsView[static_cast<std::size_t>(turn)]->localScale(), {1, 1, 1}));
    }
    // Five accepted taps. The refused one in each round must not count, or the turns would skip
    // frogs.
    EXPECT_EQ(frogs->NumTap(), 5);
}

TEST_F(FrontYard, ThePlantSquashesAndSpringsBackIgnoringTapsMeanwhile) {
    GameObject* root = GameObject::Create("PottedPlant");
    auto* plant = root->AddComponent<Plant>();
    plant->PlantView = Child("PlantView", root->transform());
    Frames(1);
    ASSERT_TRUE(plant->Squash());
    // The squash is there at once, without a frame in between; only the spring back takes time,
    // and it is over within 0.52 s.
    EXPECT_TRUE(Near(plant->PlantView->localScale(), {1.2f, 0.8f, 1.2f}));
    EXPECT_TRUE(Played(tap));
    EXPECT_FALSE(plant->Squash());
    Seconds(0.52f);
    EXPECT_FALSE(plant->IsBusy());
    EXPECT_TRUE(Near(plant->PlantView->localScale(), {1, 1, 1}));
    EXPECT_TRUE(plant->Squash());
}

TEST_F(FrontYard, TheWindmillGainsSevenDegreesAFrameATapUpToFortyAndLosesThreePercentAFrame) {
    GameObject* root = GameObject::Create("Windmill");
    auto* windmill = root->AddComponent<Windmill>();
    engine::Transform* sails = Child("Sails", root->transform());
    windmill->WindmillAxes = sails;
    Frames(1);
    struct Case {
        int taps;
        float speed;
    };
    // Each tap adds 7: five taps give 35, six would give 42 and thirty 210, and both of those stop
    // at 40.
    for (const Case c : {Case{1, 7}, Case{5, 35}, Case{6, 40}, Case{30, 40}}) {
        SCOPED_TRACE(c.taps);
        // Five seconds are 300 frames, and 0.97 to the power of 300 is about 0.0001, so even the
        // top speed of 40 falls to about 0.004, below the limit asserted here.
        Seconds(5); // slows down to almost nothing
        const float left = windmill->Speed();
        ASSERT_LT(left, 0.01f);
        // Starting from zero makes the angle after one frame equal to the turn of that single
        // frame.
        sails->SetLocalEulerAngles({0, 0, 0});
        for (int i = 0; i < c.taps; ++i) windmill->Tap();
        EXPECT_TRUE(Played(tap));
        // What little speed is left from the case before adds to the taps, so it is part of the
        // expected sum before the cap applies.
        EXPECT_NEAR(windmill->Speed(), std::fmin(left + c.speed, 40), 0.02f);
        const float pushed = windmill->Speed();
        Frames(1);
        // The loss comes before the turn: from 40 the speed drops to 38.8, and the sails turn by
        // 38.8 in that frame, not by 40.
        EXPECT_NEAR(windmill->Speed(), pushed * 0.97f, 0.01f);
        EXPECT_NEAR(SignedZ(sails), pushed * 0.97f, 0.05f) << "the sails turn by the speed each frame";
        Frames(1);
        EXPECT_NEAR(windmill->Speed(), pushed * 0.97f * 0.97f, 0.01f);
    }
}

TEST_F(FrontYard, ACanHeldOverABedUnderASecondWatersItAndLongerStartsOneDance) {
    struct Case {
        float seconds;
        bool dances;
    };
    // Dancing needs about a second of water: 0.95 s stays just under it and 1.1 s goes just over.
    // The 25 s hold outlasts a whole dance and checks that no second one follows.
    for (const Case c : {Case{0.5f, false}, Case{0.95f, false}, Case{1.1f, true}, Case{25, true}}) {
        SCOPED_TRACE(c.seconds);
        WateringPlant::ResetFlowerCountForTests();
        WateringPlant* bed = MakeBed(4);
        EXPECT_EQ(Shown(bed), (std::vector<int>{-1, -1, -1, -1})) << "nothing flowers before the water";
        Can can = MakeCan();
        Hold(bed, can, c.seconds);
        EXPECT_GT(can.counts->shows, 0) << "the can pours over the bed";
        EXPECT_EQ(Played(success), c.dances);
        // After the 25 s hold the dance is already over, so IsDancing alone would miss it. The
        // flower count stays changed and shows that it took place.
        EXPECT_EQ(bed->IsDancing() || WateringPlant::NumFlower() != 0, c.dances);
        bed->OnDragExit(can.parts.interactable);
        EXPECT_EQ(can.counts->ends, 1) << "and stops when it leaves";
        EXPECT_FALSE(bed->OnDragEndedOverThis(can.parts.interactable)) << "a drop on the bed is refused";
        // Time for a late dance to start, if leaving the bed had not ended the watering for the
        // short holds.
        Seconds(2);
        // A dance uses one flower for each of the four spots, so the count moves on by 4; a second
        // dance would move it further.
        EXPECT_EQ(WateringPlant::NumFlower(), c.dances ? 4 : 0) << "one dance at most, however long it is held";
        // The 25 s case is left out because its dance has ended by now and its flowers are gone.
        if (c.dances && c.seconds < 10) {
            EXPECT_TRUE(bed->IsDancing());
            EXPECT_EQ(Shown(bed), (std::vector<int>{0, 1, 2, 3}));
            EXPECT_TRUE(Near(bed->FlowerGroup[0]->children()[0]->localScale(), {1, 1, 1}));
            // A dance lasts 0.3 + 10.8 + 0.3 = 11.4 s. With the 2 s waited above, at least 12 s
            // have passed since this one began.
            Seconds(10); // 0.3 s + 18 × 0.6 s of dancing, 0.3 s to shrink away
            EXPECT_FALSE(bed->IsDancing());
            EXPECT_EQ(Shown(bed), (std::vector<int>{-1, -1, -1, -1}));
            EXPECT_TRUE(Near(bed->FlowerGroup[0]->children()[0]->localScale(), {0.8f, 0.8f, 0.8f}));
        }
        engine::Object::DestroyImmediate(can.parts.interactable->gameObject());
        engine::Object::DestroyImmediate(bed->transform()->parent()->gameObject());
        // The success clip lasts 30 s and would still be sounding in the next case, where Played
        // would take it for a new dance.
        for (const auto& source : kit->sfxChannels)
            if (source) source->Stop();
    }
}

TEST_F(FrontYard, SuccessiveDancesAcrossTheBedsShowTheNextKindsOfFlower) {
    WateringPlant* left = MakeBed(4, -2);
    WateringPlant* right = MakeBed(4, 2);
    struct Step {
        WateringPlant* bed;
        std::vector<int> shown;
    };
    // The count runs on across both beds and the kind wraps at seven: flowers 4 to 7 show as 4, 5,
    // 6, 0, and flowers 8 to 11 as 1, 2, 3, 4.
    const Step steps[] = {{left, {0, 1, 2, 3}}, {right, {4, 5, 6, 0}}, {left, {1, 2, 3, 4}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown[0]);
        s.bed->ShowFlowerDance();
        EXPECT_EQ(Shown(s.bed), s.shown);
        // A restart would take the next four flowers, so an unchanged list shows that the second
        // call was ignored.
        s.bed->ShowFlowerDance();
        EXPECT_EQ(Shown(s.bed), s.shown) << "a dance does not restart while it plays";
        // Just beyond the 11.4 s of a dance, so the bed is free again when its next turn comes.
        Seconds(11.5f);
        EXPECT_FALSE(s.bed->IsDancing());
    }
}

// The head of a character in front of the bed may take the can: the drag
// then never tells the bed that the can has gone.
TEST_F(FrontYard, ACanTakenByAReceiverInFrontStopsWateringTheBedBehindIt) {
    WateringPlant* bed = MakeBed(4);
    Can can = MakeCan();
    Hold(bed, can, 0.5f);
    engine::PointerEventData up;
    // Ends the drag without calling OnDragExit, so the bed has to notice by itself that no more
    // over-calls arrive.
    can.parts.drag->OnEndDrag(up);
    // Together with the 0.5 s hold this goes well past the second that starts a dance, so a bed
    // still counting time would have danced by now.
    Seconds(1.5f);
    EXPECT_EQ(can.counts->ends, 1) << "the can straightens up";
    EXPECT_FALSE(bed->IsDancing()) << "no dance for a can that left after half a second";
    EXPECT_EQ(WateringPlant::NumFlower(), 0);
}

TEST_F(FrontYard, TheLoaderRefusesFewerFrogsOrFlowersThanTapsAndDancesIndex) {
    engine::ComponentRegistry::Register<Frogs>("Frogs");
    engine::ComponentRegistry::Register<WateringPlant>("WateringPlant");
    // Builds a scene whose FrogsView lists n child paths, with the matching children below. The
    // separator is left out before the first entry, because JSON allows no stray commas.
    auto frogs = [](int n) {
        std::string views, objects;
        for (int i = 0; i < n; ++i) {
            views += std::string(i ? ", " : "") + "\"Frogs/F" + std::to_string(i) + "\"";
            objects += std::string(i ? ", " : "") + "{\"name\": \"F" + std::to_string(i) + "\"}";
        }
        return R"({"objects": [{"name": "Frogs", "components": [{"type": "Frogs", "fields": {"FrogsView": [)" + views +
               "]}}], \"children\": [" + objects + "]}]}";
    };
    // Builds one bed with a single spot that holds the given number of flowers. They may share a
    // name, since the field refers only to the spot.
    auto bed = [](int flowers) {
        std::string objects;
        for (int i = 0; i < flowers; ++i) objects += std::string(i ? ", " : "") + "{\"name\": \"Flower\"}";
        return R"({"objects": [{"name": "Bed", "components": [{"type": "WateringPlant", "fields": {"FlowerGroup": ["Bed/Spot"]}}],
                   "children": [{"name": "Spot", "children": [)" + objects + "]}]}]}";
    };
    struct Case {
        const char* name;
        std::string scene;
        const char* error;
    };
    // An empty error marks a scene that should load. Each refused scene is exactly one short, with
    // 2 frogs of 3 or 6 flowers of 7, which tests the limit itself.
    const Case cases[] = {
        {"three frogs", frogs(3), ""},
        {"two frogs", frogs(2), "field 'FrogsView': needs 3 frogs, has 2"},
        {"seven flowers a spot", bed(7), ""},
        {"six flowers a spot", bed(6), "field 'FlowerGroup': spot 0 (Spot) holds 6 flowers, needs 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proptest::ExpectLoadOutcome(world, c.name, c.scene, c.error);
    }
}

} // namespace
