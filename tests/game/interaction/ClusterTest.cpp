/*
 * Checks how fruits enter, leave and return to a holder, how disposal ends a drag, and which room
 * files the loader rejects. The fixture builds a bowl with a group for its members and a touch
 * child. Drops go straight to the holder, and pulls go through the touch child, which hands the
 * drag to a member. Collecting and respawning take time, so a test lets frames or seconds pass
 * before it checks where something came to rest. The last test needs no bowl in the world: it
 * feeds JSON text to the loader and compares the error.
 */
#include <algorithm>

#include "engine/log/Debug.h"
#include "game/interaction/DragAndDropFromCluster.h"
#include "game/interaction/IDisposeEvents.h"
#include "game/props/Door.h"
#include "tests/game/interaction/FoodFixture.h"

using namespace foodtest;

namespace {

// Counts the notices a disposal sends through IDisposeEvents, so a test can tell one notice from
// none or from two.
class DisposeProbe : public engine::Component, public IDisposeEvents {
public:
    void OnDispose() override { ++disposed; }
    int disposed = 0;
};

/// A fruit bowl: a holder with its group, a touch area, and fruits.
class Clusters : public FoodFixture {
protected:
    // Builds the bowl inside a batch so its fields are set before it starts. Batches nest: a
    // caller that also needs fruits in the group, or another field set, before the start opens its
    // own batch around this call.
    ReceiverCluster* MakeHolder(const std::string& name, int capacity, float separation = 0.2f) {
        world.BeginBatch();
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 1, 0});
        go->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        GameObject* group = GameObject::Create("Group", go->transform());
        auto* holder = go->AddComponent<ReceiverCluster>();
        holder->ClusterGroup = group->transform();
        holder->MaxClusterMembers = capacity;
        // Places in the row are counted from here. With the default separation, place i lies at x
        // = -0.2 + i * 0.2, which gives -0.2, 0.0 and 0.2 for three members.
        holder->FirstMemberLocalPosition = {-0.2f, 0.1f, 0};
        holder->MembersLocalRotation = {0, 0, 30};
        holder->SeparationBetweenMembersInX = separation;
        GameObject* touch = GameObject::Create("Touch", go->transform());
        // The touch area is a child with its own collider, because the fruits' colliders are
        // switched off while they are in the bowl. PullOut finds it by the name "Touch".
        touch->AddComponent<engine::BoxCollider2D>();
        touch->AddComponent<DragAndDropFromCluster>()->Cluster = holder;
        world.EndBatch();
        return holder;
    }
    /// A fruit of `holder`, in its group when `inGroup` (collected at start).
    Food MakeFruit(const std::string& name, ReceiverCluster* holder, bool inGroup, int stages = 1) {
        Food f = MakeFood(
            name, stages,
            [&](InteractableEatable& e) {
                GameObject* root = e.gameObject();
                // The parent is set for loose fruits too. A holder accepts only fruits that name
                // it as their parent, so without this a later drop would be refused.
                root->AddComponent<InteractableCluster>()->ParentCluster = holder;
                root->AddComponent<InteractableDisposable>();
                root->AddComponent<DisposeProbe>();
                // Parenting happens while the food is still being built, so the fruit is already
                // in the group when the holder starts and collects.
                if (inGroup) root->transform()->SetParent(holder->ClusterGroup.get(), true);
            },
            0, {3, 0.5f, 0}, !inGroup);
        return f;
    }
    /// A holder that starts with `count` fruits in its group.
    std::vector<Food> FilledHolder(ReceiverCluster*& holder, int capacity, int count, int stages = 1) {
        world.BeginBatch();
        holder = MakeHolder("Bowl", capacity);
        std::vector<Food> fruits;
        for (int i = 0; i < count; ++i) fruits.push_back(MakeFruit("Fruit" + std::to_string(i), holder, true, stages));
        world.EndBatch();
        Frames(1);
        return fruits;
    }
    static InteractableCluster* MemberOf(const Food& f) { return f.parts.interactable->InteractableCluster(); }
    // The last child is the member that the next PullOut takes. The group must not be empty, since
    // the index would then be -1.
    engine::Transform* LastChild(ReceiverCluster* holder) const {
        return holder->ClusterGroup->GetChild(holder->ClusterGroup->childCount() - 1);
    }
    // Calls the drag handler directly instead of sending a touch through the screen. The event
    // names the touch area as the pressed object, and the handler passes the drag on to the fruit
    // from there.
    void PullOut(ReceiverCluster* holder) {
        engine::PointerEventData e = Pointer(960, 540);
        e.pointerPress = holder->gameObject()->transform()->Find("Touch")->gameObject();
        holder->gameObject()->transform()->Find("Touch")->GetComponent<DragAndDropFromCluster>()->OnBeginDrag(e);
    }
};

TEST_F(Clusters, MembersLineUpAndAFourthDropIsHandledButNotCollected) {
    ReceiverCluster* bowl = MakeHolder("Bowl", 3);
    Food a = MakeFruit("A", bowl, false), b = MakeFruit("B", bowl, false), c = MakeFruit("C", bowl, false),
         d = MakeFruit("D", bowl, false);
    // All three drops land in the same frame, so each fruit must be given its own place while the
    // earlier ones are still flying.
    for (const Food* f : {&a, &b, &c}) EXPECT_TRUE(bowl->OnDragEndedOverThis(f->parts.interactable));
    EXPECT_TRUE(bowl->OnDragEndedOverThis(d.parts.interactable)) << "full, but the drop counts as handled";
    EXPECT_EQ(bowl->actualClusterMembersValue(), 3);
    EXPECT_FALSE(MemberOf(d)->IsInCluster());
    EXPECT_TRUE(a.parts.interactable->GetBusy()) << "busy while flying in";
    // Long enough for the flight to end. Only then are the parent, position and colliders final
    // and the busy flag cleared.
    Seconds(0.25f);
    // First place plus i times the separation: -0.2, -0.2 + 0.2 = 0.0 and -0.2 + 0.4 = 0.2, in the
    // order of the drops.
    const float xs[] = {-0.2f, 0.0f, 0.2f};
    const Food* members[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Food& f = *members[i];
        EXPECT_TRUE(MemberOf(f)->IsInCluster());
        EXPECT_EQ(f.parts.interactable->transform()->parent(), bowl->ClusterGroup.get());
        EXPECT_LT((f.parts.interactable->transform()->localPosition() - Vector3(xs[i], 0.1f, 0)).magnitude(), 1e-4f);
        EXPECT_NEAR(f.parts.view->transform()->localEulerAngles().z, 30.0f, 1e-3f);
        EXPECT_FALSE(f.parts.interactable->GetBusy());
        EXPECT_TRUE(f.parts.body->isKinematic());
        EXPECT_FALSE(f.parts.interactable->TouchCollider->enabled()) << "only the holder takes touches";
        EXPECT_FALSE(f.parts.interactable->SurfaceCollider->enabled());
    }
}

TEST_F(Clusters, TheEarliestCollectedIsPulledOutNextIntoTheFinger) {
    ReceiverCluster* bowl = nullptr;
    // Two fruits are collected at the start and a third is dropped later, so the order is tested
    // across both ways in. The children end up as C, B, A, and A, the earliest, is last.
    std::vector<Food> start = FilledHolder(bowl, 3, 2);
    Food &a = start[0], &b = start[1];
    ASSERT_EQ(bowl->actualClusterMembersValue(), 2);
    Seconds(0.3f);
    // This fruit is made outside the group and must be dropped by hand, which makes it the latest
    // member.
    Food c = MakeFruit("C", bowl, false);
    bowl->OnDragEndedOverThis(c.parts.interactable);
    Seconds(0.3f);
    // Each collect made its member the group's first child.
    EXPECT_EQ(LastChild(bowl), a.parts.interactable->transform());
    PullOut(bowl);
    EXPECT_FALSE(MemberOf(a)->IsInCluster());
    EXPECT_TRUE(a.parts.drag->IsDragging) << "the touch went to the fruit";
    EXPECT_EQ(a.parts.interactable->transform()->parent(), nullptr);
    EXPECT_FALSE(a.parts.body->isKinematic());
    EXPECT_FALSE(a.parts.body->useGravity());
    EXPECT_TRUE(a.parts.interactable->TouchCollider->enabled());
    EXPECT_EQ(bowl->actualClusterMembersValue(), 2);
    GameObject* area = bowl->transform()->Find("Touch")->gameObject();
    EXPECT_FALSE(area->activeSelf()) << "the bowl's area pauses";
    // The pause of the touch area ends within this time. Until then the bowl cannot give out a
    // second fruit to the same touch.
    Seconds(0.35f);
    EXPECT_TRUE(area->activeSelf());
    EXPECT_EQ(LastChild(bowl), b.parts.interactable->transform());
}

// The member pulled out is the first of the row; coming back, dropped on the
// holder or thrown away, it takes that empty place again instead of sitting
// inside the member at the end of the row.
TEST_F(Clusters, AMemberThatComesBackTakesThePlaceLeftEmpty) {
    for (const bool disposed : {false, true}) {
        SCOPED_TRACE(disposed ? "thrown away" : "dropped on the holder");
        ReceiverCluster* bowl = nullptr;
        std::vector<Food> fruits = FilledHolder(bowl, 3, 3);
        Seconds(0.3f);
        // The two rounds leave different gaps. The first empties the place at -0.2. The fruit that
        // returns becomes the first child, so the second round pulls the next one and leaves the
        // middle place at 0.0 empty. Choosing a place by the member count would give index 2, x =
        // 0.2, where the third fruit already sits.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // Must be read before the pull, which takes the fruit out of the group and makes
            // another one the last child.
            const engine::Transform* out = LastChild(bowl);
            PullOut(bowl);
            Food& pulled = *std::find_if(fruits.begin(), fruits.end(),
                                         [&](const Food& f) { return f.parts.interactable->transform() == out; });
            ASSERT_TRUE(pulled.parts.drag->IsDragging);
            // Both ways back lead into the same holder. A thrown-away fruit returns because it has
            // a parent cluster, without being dropped on anything.
            if (disposed) pulled.parts.interactable->InteractableDisposable()->Dispose();
            else bowl->OnDragEndedOverThis(pulled.parts.interactable);
            Seconds(0.3f);
            std::vector<float> xs;
            for (const Food& f : fruits) {
                EXPECT_TRUE(MemberOf(f)->IsInCluster());
                xs.push_back(f.parts.interactable->transform()->localPosition().x);
            }
            // Which fruit sits where is left open. Sorting compares only the set of places, and
            // two fruits in one place would still show up as a wrong value.
            std::sort(xs.begin(), xs.end());
            const float places[] = {-0.2f, 0.0f, 0.2f};
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(xs[static_cast<std::size_t>(i)], places[i], 1e-4f);
        }
    }
}

TEST_F(Clusters, AMemberPulledOutWhileStillFlyingInIsFree) {
    ReceiverCluster* bowl = MakeHolder("Bowl", 3);
    Food a = MakeFruit("A", bowl, false);
    bowl->OnDragEndedOverThis(a.parts.interactable);
    // Short enough that the fruit is still in the air and busy when it is pulled out.
    Seconds(0.05f);
    PullOut(bowl);
    EXPECT_FALSE(a.parts.interactable->GetBusy());
    EXPECT_TRUE(a.parts.drag->IsDragging);
    // Waits past the time the flight would have ended. A move that was still running would by now
    // have put the fruit back in the group.
    Seconds(0.3f);
    EXPECT_EQ(a.parts.interactable->transform()->parent(), nullptr) << "the old collect move did not pull it back";
}

TEST_F(Clusters, HoldersRefuseOthersMembersAndEverythingBehindAClosedDoor) {
    ReceiverCluster* bowl = MakeHolder("Bowl", 3);
    ReceiverCluster* basket = MakeHolder("Basket", 3);
    Food apple = MakeFruit("Apple", bowl, false);
    // An ordinary interactable without InteractableCluster, so the bowl has no parent to compare
    // and must refuse it.
    Parts spoon = MakeInteractable("Spoon", {1, 0.5f, 0});
    Frames(1);
    EXPECT_FALSE(basket->OnDragEndedOverThis(apple.parts.interactable)) << "another holder's member";
    EXPECT_FALSE(bowl->OnDragEndedOverThis(spoon.interactable)) << "no cluster facet";
    auto* door = GameObject::Create("Door")->AddComponent<Door>();
    bowl->OwnerDoor = door;
    door->IsDoorOpen = false;
    EXPECT_FALSE(bowl->OnDragEndedOverThis(apple.parts.interactable));
    Food held = MakeFruit("Held", bowl, false);
    // The door has to be open for this drop, since a closed one refuses it. It closes again
    // afterwards, so the pull is tested with a member that is really inside.
    door->IsDoorOpen = true;
    bowl->OnDragEndedOverThis(held.parts.interactable);
    Seconds(0.3f);
    door->IsDoorOpen = false;
    PullOut(bowl);
    EXPECT_TRUE(MemberOf(held)->IsInCluster()) << "nothing comes out through a closed door";
    door->IsDoorOpen = true;
    // The same apple was refused twice before. Accepting it now shows that a refusal leaves
    // nothing behind in the fruit or in the bowl.
    EXPECT_TRUE(bowl->OnDragEndedOverThis(apple.parts.interactable));
}

TEST_F(Clusters, HiddenMembersShowOnlyOnceOut) {
    world.BeginBatch();
    ReceiverCluster* bowl = MakeHolder("Bowl", 2);
    // Set within the batch, because the fruit is collected when the holder starts and must be
    // hidden from that moment.
    bowl->HideMembers = true;
    Food a = MakeFruit("A", bowl, true);
    world.EndBatch();
    Frames(1);
    EXPECT_FALSE(a.parts.interactable->gameObject()->activeSelf());
    PullOut(bowl);
    EXPECT_TRUE(a.parts.interactable->gameObject()->activeSelf());
    EXPECT_TRUE(a.parts.drag->IsDragging);
}

// The disposal modes, each ending an ongoing drag of the object.
TEST_F(Clusters, DisposalGoesBackToTheHolderRespawnsOrVanishes) {
    struct Case {
        const char* name;
        bool clustered;
        bool respawn;
    };
    // The clustered case also has respawn switched on, yet must end in the bowl, so a parent
    // holder takes precedence over respawning. The other two cases differ only in the respawn
    // flag.
    for (const Case c : {Case{"back to its holder", true, true}, Case{"pops in at its start", false, true},
                         Case{"vanishes", false, false}}) {
        SCOPED_TRACE(c.name);
        ReceiverCluster* bowl = MakeHolder(std::string("Bowl ") + c.name, 3);
        Food f = MakeFood(c.name, 1, [&](InteractableEatable& e) {
            GameObject* root = e.gameObject();
            if (c.clustered) root->AddComponent<InteractableCluster>()->ParentCluster = bowl;
            root->AddComponent<InteractableDisposable>()->RespawnAfterDispose = c.respawn;
            root->AddComponent<DisposeProbe>();
        });
        Vector3 start = f.parts.interactable->transform()->position();
        StartDrag(f.parts);
        // Moves the food away from its start, so that a food which merely stayed where it was
        // cannot pass for one that respawned.
        f.parts.interactable->transform()->SetPosition({1, 2, 0});
        f.parts.interactable->InteractableDisposable()->Dispose();
        EXPECT_FALSE(f.parts.drag->IsDragging);
        EXPECT_EQ(f.parts.view->layer(), ViewLayer);
        EXPECT_EQ(f.parts.interactable->GetComponent<DisposeProbe>()->disposed, 1);
        // One wait that covers the slowest ending, so all three cases can be checked at the same
        // point.
        Seconds(1.5f);
        GameObject* root = f.parts.interactable->gameObject();
        if (c.clustered) {
            EXPECT_TRUE(MemberOf(f)->IsInCluster());
            EXPECT_EQ(root->transform()->parent(), bowl->ClusterGroup.get());
        } else if (c.respawn) {
            EXPECT_TRUE(root->activeSelf());
            EXPECT_LT(Across(root->transform()->position(), start), 0.05f);
            EXPECT_FALSE(f.parts.interactable->GetBusy());
        } else {
            EXPECT_FALSE(root->activeSelf());
        }
    }
}

// Fault: the last bite disposed of the food while the finger still held it;
// the respawned food kept hovering on the top layer towards the old finger.
TEST_F(Clusters, TheLastBiteEndsTheDragAndTheFoodRespawnsAtItsStart) {
    Character* character = MakeCharacter();
    Food cookie = MakeFood("Cookie", 3, [](InteractableEatable& e) { e.gameObject()->AddComponent<InteractableDisposable>(); });
    Vector3 start = cookie.parts.interactable->transform()->position();
    // The plate lies on the ray to the cookie, so a drag event at the start position finds it.
    // That gives the ending drag a receiver it has to say goodbye to.
    interactiontest::ProbeReceiver* plate = Receiver("Plate", OnRayTo(start, 1.0f), {2, 2, 0.5f});
    Frames(1);
    StartDrag(cookie.parts);
    auto e = PointerBelow(start);
    cookie.parts.drag->OnDrag(e); // the cookie is over the plate
    ASSERT_EQ(cookie.parts.drag->receiverCount(), 1);
    ASSERT_EQ(cookie.parts.drag->receiverAt(0), plate);
    EXPECT_EQ(cookie.parts.view->layer(), Interactable::TopLayer);
    // Long enough to eat all three stages, the last bite included. The two-stage apple in the next
    // test is held for only 3.05 seconds.
    HoldOverHead(character, cookie, 5.05f);
    EXPECT_FALSE(cookie.parts.drag->IsDragging) << "the drag ended with the food";
    EXPECT_EQ(cookie.parts.view->layer(), ViewLayer);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "Plate:exit") << "the plate it was over hears that it left";
    // The food is reset at once, while it is still shrinking. Its position and busy flag follow
    // only when the respawn is over.
    EXPECT_EQ(cookie.eatable->foodStateValue(), 0);
    EXPECT_TRUE(cookie.parts.interactable->GetBusy()) << "shrinking away";
    Seconds(1.2f);
    EXPECT_FALSE(cookie.parts.interactable->GetBusy());
    EXPECT_LT(Across(cookie.parts.interactable->transform()->position(), start), 0.05f);
    EXPECT_EQ(Stages(*cookie.eatable), (std::vector<bool>{true, true, true}));
    // The finger is still down and keeps sending drag events. One that arrives after the drag has
    // ended must not steer the food, and the ten frames give any wrong velocity time to show.
    cookie.parts.drag->OnDrag(e);
    Frames(10);
    EXPECT_LT(Across(cookie.parts.interactable->transform()->position(), start), 0.05f) << "it stays where it respawned";
}

TEST_F(Clusters, TheLastBiteOfAClusteredFruitReturnsItToItsHolder) {
    Character* character = MakeCharacter();
    ReceiverCluster* bowl = nullptr;
    // Copies the element out of the returned vector. A reference to it would dangle, because the
    // vector is gone at the end of this statement.
    Food apple = FilledHolder(bowl, 3, 1, 2)[0];
    Seconds(0.3f);
    PullOut(bowl);
    ASSERT_TRUE(apple.parts.drag->IsDragging);
    HoldOverHead(character, apple, 3.05f);
    EXPECT_FALSE(apple.parts.drag->IsDragging);
    // The same short wait as for any flight into the bowl. The fruit must be collected again, with
    // its stages reset, and not go through a respawn.
    Seconds(0.3f);
    EXPECT_TRUE(MemberOf(apple)->IsInCluster());
    EXPECT_EQ(apple.parts.interactable->transform()->parent(), bowl->ClusterGroup.get());
    EXPECT_EQ(bowl->actualClusterMembersValue(), 1);
    EXPECT_TRUE(apple.parts.interactable->gameObject()->activeSelf()) << "not respawned";
    EXPECT_EQ(apple.eatable->foodStateValue(), 0);
}

// Each case is a small room file as text, paired with the error it must give. An empty error means
// that the file has to load. The valid cases sit next to the broken ones and differ from them in
// little more than one count or reference.
TEST_F(Clusters, TheLoaderRejectsGroupsAndServersThatIndexBeyondTheirData) {
    struct Case {
        const char* name;
        std::string objects;
        const char* error;
    };
    const std::string member = R"({"type": "InteractableCluster", "fields": {"ParentCluster": "Bowl"}})";
    // Splices the given children into the group. Capacity and contents vary separately, so a group
    // can be made too full by one: two children with a capacity of 1.
    auto bowl = [&](int capacity, const std::string& children) {
        return R"({"name": "Bowl", "components": [{"type": "ReceiverCluster", "fields": {"ClusterGroup": "Bowl/Group",
            "MaxClusterMembers": )" + std::to_string(capacity) + R"(}}], "children": [{"name": "Group", "children": [)" +
               children + "]}]}";
    };
    // Builds a glass with the given numbers of alternative views and stages, and a child object
    // for each name it refers to. For glass(1, 2) the lists are A0 and S0, S1. The entries in kids
    // each begin with a comma because they follow the Serving child, while the name lists put
    // commas only between entries.
    auto glass = [](int alternatives, int stages) {
        std::string alt, views, kids;
        for (int i = 0; i < alternatives; ++i) {
            alt += std::string(i ? ", " : "") + "\"Glass/A" + std::to_string(i) + "\"";
            kids += R"(, {"name": "A)" + std::to_string(i) + "\"}";
        }
        for (int i = 0; i < stages; ++i) {
            views += std::string(i ? ", " : "") + "\"Glass/S" + std::to_string(i) + "\"";
            kids += R"(, {"name": "S)" + std::to_string(i) + "\"}";
        }
        return R"({"name": "Glass", "components": [{"type": "Interactable", "fields": {"InteractableType": "GLASS"}},
            {"type": "InteractableEatable", "fields": {"FoodViews": [)" + views + R"(], "AlternativeViews": [)" + alt +
               R"(]}}], "children": [{"name": "Serving", "components": [{"type": "ServingReceiver", "fields":
               {"Interactable": "Glass", "InteractableToServe": "JUG"}}]})" + kids + "]}";
    };
    // The refill type is the one value that varies. It must not exceed the number of alternative
    // views of the glass that is served.
    auto jug = [](int refillType) {
        return R"({"name": "Jug", "components": [{"type": "Interactable", "fields": {"InteractableType": "JUG"}},
            {"type": "InteractableServing", "fields": {"RefillType": )" + std::to_string(refillType) + "}}]}";
    };
    // The cases sit right at the limits. With one alternative view, refill type 1 loads and type 2
    // fails. With two members, capacity 2 loads and 1 fails. The holder "Other" is added to its
    // case so that the reference resolves and only the membership is wrong.
    const Case cases[] = {
        {"members fit", bowl(2, R"({"name": "A", "components": [)" + member + "]}"), ""},
        {"a child without a cluster facet", bowl(2, R"({"name": "Stone"})"),
         "room.json: object 'Bowl', component ReceiverCluster, field 'ClusterGroup': Stone is in the group but has no "
         "InteractableCluster"},
        {"more children than room", bowl(1, R"({"name": "A", "components": [)" + member + R"(]}, {"name": "B",
            "components": [)" + member + "]}"),
         "2 members in the group, room for 1"},
        {"a member of another holder", bowl(2, R"({"name": "A", "components": [{"type": "InteractableCluster",
            "fields": {"ParentCluster": "Other"}}]})") + R"(, {"name": "Other", "components": [{"type": "ReceiverCluster"}]})",
         "A is in the group but belongs to another holder"},
        {"a jug whose content the glass has", glass(1, 2) + ", " + jug(1), ""},
        {"a jug whose content the glass lacks", glass(1, 2) + ", " + jug(2),
         "component ServingReceiver, field 'InteractableToServe': Jug pours refill type 2 but Glass has 1 alternative views"},
        {"alternatives without a stage", glass(1, 0),
         "component InteractableEatable, field 'FoodViews': 1 alternative views but no stage to put them in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectLoad(c.name, c.objects, c.error);
    }
}

} // namespace
