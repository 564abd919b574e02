/*
 * Tests the monkey, which plays seeded random events on the game until its event count is used up
 * or a check reports a breach. One group of tests compares the recorded events of whole runs and
 * stops runs with planted breaches and logged errors; another covers the parsing and matching of
 * the list of allowed errors. The rest plant one fault at a time in a settled room, or in a tiny
 * world built by hand, and expect the invariants to name it. A World has to exist before the game
 * is started, and it has to be gone before the fixture resets the application.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/Monkey.h"
#include "app/MonkeyAllowList.h"
#include "app/MonkeyInvariants.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "game/characters/CaptureCharacter.h"
#include "game/characters/Character.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/interaction/ReceiverStorable.h"
#include "game/ui/ParentalGate.h"
#include "tests/app/AppFixture.h"

using namespace engine;

namespace {

// Play is for runs that must end without a breach. Tests that want one build their own World and
// Monkey on the fresh run SetUp has prepared.
class MonkeyRun : public apptest::AppFixture {
protected:
    /// A fresh game from its first scene, the monkey's events played on it.
    std::vector<std::string> Play(std::uint64_t seed, long events, const char* scene = nullptr) {
        // A folder for each run, run1 and then run2, so the second run of a test finds no
        // preferences stored by the first and can be compared with it.
        FreshRun(out / ("run" + std::to_string(++runs)));
        World world;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns the events.
        EXPECT_TRUE(playhouse::Game::Start());
        if (scene) {
            EXPECT_TRUE(RunnerSettings::Apply("scene", scene));
        }
        playhouse::Monkey monkey(seed);
        // The comparisons in the tests below read monkey.played, so recording is switched on
        // before the run.
        monkey.recordEvents = true;
        auto breach = monkey.Run(events);
        // The message is built even if the run went well, so the breach is tested again before it
        // is dereferenced.
        EXPECT_FALSE(breach) << (breach ? monkey.Describe(*breach) : "");
        // The closing line makes two runs differ when their events agree but they took a different
        // number of frames.
        monkey.played.push_back("frames " + std::to_string(Time::frameCount()));
        return monkey.played;
    }
    int runs = 0;
};

TEST_F(MonkeyRun, SameSeedPlaysTheSameEvents) {
    const auto first = Play(7, 80);
    // 80 events and the closing frames line make 81.
    ASSERT_EQ(first.size(), 81u);
    EXPECT_EQ(first, Play(7, 80));
    EXPECT_NE(first, Play(8, 80));
}

// Neighbouring seeds once drew the same numbers one step apart, so after a
// few events every seed played the same game and found the same breach.
TEST_F(MonkeyRun, NeighbouringSeedsPlayDifferentGames) {
    const auto seven = Play(7, 80);
    const auto eight = Play(8, 80);
    // Entries 60 to 79, the last 20 events. The frames line at index 80 is left out, since it
    // could keep a shared stretch of events from matching.
    const std::vector<std::string> tail(eight.begin() + 60, eight.end() - 1);
    // std::search returns the end of the searched range when the stretch is not found, so equality
    // here means that no such run of 20 events occurs anywhere in seed 7's game.
    EXPECT_EQ(std::search(seven.begin(), seven.end(), tail.begin(), tail.end()), seven.end())
        << "seed 8's last events are a stretch of seed 7's";
}

// Seed 1 on the play scene swiped a character through the kitchen's line in
// its first minute and threw Matt into the bedroom's part of the house,
// where no room's camera sees him.
TEST_F(MonkeyRun, ASwipeThroughTheKitchenThrowsNobodyOutOfTheRoom) { Play(1, 60, "PlayScene"); }

TEST_F(MonkeyRun, PlantedBreachStopsTheRunWithSeedAndFrame) {
    World world;
    ASSERT_TRUE(playhouse::Game::Start());
    playhouse::Monkey monkey(5);
    // An extra check returns an empty text while all is well; any other text is the breach. This
    // one speaks up on frame 123 alone, so the frame reported can be compared exactly.
    monkey.extraChecks.push_back([] { return Time::frameCount() == 123 ? std::string("planted") : std::string(); });
    // Far more events than 123 frames are meant to need, so it is the breach that ends the run and
    // not the event count.
    auto breach = monkey.Run(100000);
    ASSERT_TRUE(breach);
    EXPECT_EQ(breach->frame, 123);
    EXPECT_EQ(breach->what, "planted");
    EXPECT_GE(breach->event, 1);
    // Nothing is played past the breach.
    EXPECT_EQ(Time::frameCount(), 123);
    EXPECT_EQ(monkey.Describe(*breach), "seed 5, frame 123, event " + std::to_string(breach->event) + ": planted");
}

// The same error is logged in each case and only the allow list changes, so the list alone decides
// whether the run breaks.
TEST_F(MonkeyRun, ErrorLinesStopTheRunUnlessAllowed) {
    struct Case {
        const char* name;
        const char* allow;
        bool breaks;
    };
    const Case cases[] = {
        {"not on the list", "", true},
        {"on the list", "[Planted] a toy broke || the test plants it", false},
        {"another line on the list", "[Elsewhere] || another source", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        ASSERT_TRUE(playhouse::Game::Start());
        playhouse::Monkey monkey(3);
        std::string error;
        ASSERT_TRUE(monkey.allow.Parse(c.allow, "inline", error)) << error;
        // The hook logs from inside the frame's Update, as a toy's own code would, and not from
        // one of the monkey's checks.
        world.AddHook(FramePhase::Update, [] {
            if (Time::frameCount() == 40) Debug::LogError("[Planted] a toy broke at frame 40");
        });
        // The 30 events have to last beyond frame 40, or the error would never be logged and the
        // breaking cases would fail.
        auto breach = monkey.Run(30);
        EXPECT_EQ(static_cast<bool>(breach), c.breaks);
        if (breach) {
            // The frame count starts over for each case, which is why frame 40 is right for the
            // third case as well as the first.
            EXPECT_EQ(breach->frame, 40);
            EXPECT_EQ(breach->what, "error logged: [Planted] a toy broke at frame 40");
        }
    }
}

// Runs the built program as separate processes, so the repeat cannot lean on state left in memory
// by the first run.
TEST_F(MonkeyRun, TheBinaryPlaysTheSameRunTwiceAndRefusesBadCounts) {
    const std::string bin = std::string(PLAYHOUSE_BINARY_DIR) + "/playhouse --headless";
    // Each run gets its own data folder, so the second cannot pick up what the first saved. The
    // seed and the event count are the same.
    for (const char* run : {"a", "b"})
        ASSERT_EQ(std::system((bin + " --set dataDir=" + (out / run) + " --monkey 60 --seed 11 --dump " +
                               (out / run) + ".json >/dev/null 2>&1")
                                  .c_str()),
                  0);
    const std::string first = testsupport::ReadFile(out / "a.json");
    // Two empty dumps would be equal as well, so the first one must have content before the
    // comparison means anything.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, testsupport::ReadFile(out / "b.json"));
    // Each of these must end with a non-zero exit status: a count of zero, a count that is no
    // number, a negative seed, and a monkey run combined with a script.
    for (const char* bad : {"--monkey 0", "--monkey ten", "--monkey 5 --seed -1", "--monkey 5 --script x.json"})
        EXPECT_NE(std::system((bin + " " + bad + " >/dev/null 2>&1").c_str()), 0) << bad;
}

TEST(MonkeyAllowList, EntriesNeedTextAndReason) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        std::size_t entries;
        // A part of the expected message. The empty text of the good cases is found in any
        // message, so those rest on the result and the entry count.
        const char* error;
    };
    // Comments and blank lines give no entries but still count as lines: in "no reason" the entry
    // follows a comment and is reported as f.txt:2. A reason or a text made only of spaces counts
    // as missing. The second good entry has carriage returns, indentation and no spaces around the
    // bars.
    const Case cases[] = {
        {"empty", "", true, 0, ""},
        {"comments and blanks", "# a comment\n\n   \n", true, 0, ""},
        {"two entries", "[A] x || why\r\n  [B] y||because  \n", true, 2, ""},
        {"no reason", "# c\n[A] x\n", false, 0, "f.txt:2: an entry is \"error text || reason\""},
        {"empty reason", "[A] x ||  \n", false, 0, "f.txt:1:"},
        {"no text", " || why\n", false, 0, "f.txt:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playhouse::MonkeyAllowList list;
        std::string error;
        EXPECT_EQ(list.Parse(c.text, "f.txt", error), c.ok);
        EXPECT_EQ(list.entries().size(), c.entries);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The entry's text may stand anywhere in the logged line: "[B] y" is found inside "error: [B]
    // y went wrong" but not in "[B] z". The caller gets the matching entry, or null.
    playhouse::MonkeyAllowList list;
    std::string error;
    ASSERT_TRUE(list.Parse("[B] y||because", "f", error));
    EXPECT_EQ(list.entries()[0].text, "[B] y");
    ASSERT_NE(list.Allowing("error: [B] y went wrong"), nullptr);
    EXPECT_EQ(list.Allowing("error: [B] y went wrong")->reason, "because");
    EXPECT_EQ(list.Allowing("[B] z"), nullptr);
}

TEST(MonkeyAllowList, TheShippedListGivesEveryEntryItsReason) {
    playhouse::MonkeyAllowList list;
    std::string error;
    EXPECT_TRUE(list.Parse(testsupport::ReadFile(apptest::SourceDir() + "/app/monkey-allow.txt"), "monkey-allow.txt",
                           error))
        << error;
    // Ties the list in the source tree to the one the program carries, by their number of entries.
    EXPECT_EQ(list.entries().size(), playhouse::MonkeyAllowList::BuiltIn().entries().size());
}

/// The furnished test room, settled, with the invariants watching it.
class MonkeyInvariantsTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        // The base resets the application and registers the game first; the world and the game's
        // start build on that.
        AppFixture::SetUp();
        world = std::make_unique<World>();
        ASSERT_TRUE(playhouse::Game::Start());
        ASSERT_TRUE(RunnerSettings::Apply("scene", "TestRoom"));
        // Loading takes an unknown number of frames, so step until the scene is there, for at most
        // 1200 frames or 20 seconds of game time. The assertion below then tells a scene that
        // never came from a slow one.
        for (int i = 0; i < 1200 && !SceneManager::GetSceneByName("TestRoom"); ++i) FrameLoop::Step(1.0f / 60);
        ASSERT_NE(SceneManager::GetSceneByName("TestRoom"), nullptr);
        // Sixty more frames let things come to rest before the invariants first look.
        FrameLoop::Run(60);
    }
    void TearDown() override {
        // The world goes first, while the application state its objects were made under is still
        // in place.
        world.reset();
        AppFixture::TearDown();
    }
public:
    /// Runs frames, checking after each; the first breach or empty.
    std::string CheckFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            FrameLoop::Step(1.0f / 60);
            // Checked after each single frame, since the invariants measure how long something has
            // lasted and a brief breach could fall between two checks.
            if (std::string breach = invariants.Check(Time::frameCount()); !breach.empty()) return breach;
        }
        return {};
    }
    // Gives the first match, or null when there is none, so callers assert on it. An empty match
    // accepts any T. It is public because the plants reach it through a reference to this class,
    // which protected access would not allow.
    template <class T> T* Find(const std::function<bool(T*)>& match = nullptr) {
        for (T* t : FindObjectsOfType<T>())
            if (!match || match(t)) return t;
        return nullptr;
    }
    Character* CharacterNamed(CharacterName name) {
        return Find<Character>([&](Character* c) { return c->CharacterName == name; });
    }
    // Only a hat nobody wears yet, so a plant can put it on a head itself.
    InteractableWearable* Hat() {
        return Find<InteractableWearable>([](InteractableWearable* w) { return w->IsWearableOnHead && !w->IsWeared(); });
    }
    std::unique_ptr<World> world;
    // Remembers things from one check to the next, so it must be replaced whenever the room is.
    playhouse::MonkeyInvariants invariants;
};

TEST_F(MonkeyInvariantsTest, PlantedFaultsAreNamed) {
    struct Case {
        const char* name;
        // Breaks the room after it has been found in order. A failed ASSERT inside leaves only the
        // plant; the case still goes on to its check.
        std::function<void(MonkeyInvariantsTest&)> plant;
        const char* breach;
    };
    const Case cases[] = {
        {"a slot counted taken with nothing in it",
         [](MonkeyInvariantsTest&) {
             // The cupboard's stores are hidden behind its door, and still count.
             for (GameObject* root : SceneManager::GetSceneByName("TestRoom")->GetRootGameObjects())
                 for (ReceiverStorable* r : root->GetComponentsInChildren<ReceiverStorable>(true))
                     for (auto* slots : {&r->AvailableSpacesSmall, &r->AvailableSpacesMedium, &r->AvailableSpacesBig})
                         if (auto free = std::find(slots->begin(), slots->end(), true); free != slots->end()) {
                             *free = false;
                             // One wrong slot is enough, and leaving here also skips the FAIL
                             // below.
                             return;
                         }
             FAIL() << "no container with a free slot";
         },
         "as taken, but nothing is stored there"},
        {"a stored object that falls",
         [](MonkeyInvariantsTest& t) {
             auto* s = t.Find<InteractableStorable>([](InteractableStorable* x) { return x->IsStored(); });
             ASSERT_NE(s, nullptr);
             // Only the body's flag is changed. The object still counts as stored, and that
             // contradiction is what must be reported.
             s->interactableValue()->Rigidbody->SetIsKinematic(false);
         },
         "is stored but not kinematic"},
        {"a worn hat that falls",
         [](MonkeyInvariantsTest& t) {
             InteractableWearable* hat = t.Hat();
             ASSERT_NE(hat, nullptr);
             auto* hatItem = hat->gameObject()->GetComponent<Interactable>();
             // Put on through the game's own drag handling, so everything about the hat is in
             // order until its body is released.
             t.CharacterNamed(CharacterName::COCO)->OnDragInteractable(hatItem, CharacterBodyPart::HEAD);
             ASSERT_TRUE(hat->IsWeared());
             hatItem->Rigidbody->SetIsKinematic(false);
         },
         "is worn but not kinematic"},
        {"one hat on two heads",
         [](MonkeyInvariantsTest& t) {
             InteractableWearable* hat = t.Hat();
             ASSERT_NE(hat, nullptr);
             t.CharacterNamed(CharacterName::COCO)
                 ->OnDragInteractable(hat->gameObject()->GetComponent<Interactable>(), CharacterBodyPart::HEAD);
             // Set directly, past the drag handling, so Coco still holds the hat when Neil names
             // it too.
             t.CharacterNamed(CharacterName::NEIL)->HeadInteractable = hat;
         },
         "is held by both"},
        {"a seated character that forgot its seat",
         [](MonkeyInvariantsTest& t) {
             auto* seat = t.Find<CaptureCharacter>();
             ASSERT_NE(seat, nullptr);
             Character* mia = t.CharacterNamed(CharacterName::MIA);
             // Seated the normal way, so the seat really holds Mia; clearing her flag then leaves
             // the two sides disagreeing.
             ASSERT_TRUE(seat->OnDragEndedOverThis(mia->interactableValue()));
             mia->IsCaptured = false;
         },
         "which does not name it as its captor"},
        {"a character gone",
         [](MonkeyInvariantsTest& t) { Object::Destroy(t.CharacterNamed(CharacterName::MATT)->gameObject()); },
         "character MATT is missing from scene TestRoom"},
        {"an object under the floor",
         [](MonkeyInvariantsTest& t) {
             auto* item = t.Find<Interactable>([](Interactable* i) { return !i->InteractableCharacter(); });
             ASSERT_NE(item, nullptr);
             // Kinematic, so that physics leaves the item where it is put, 40 units down, and it
             // stays out of reach long enough to be reported.
             item->Rigidbody->SetIsKinematic(true);
             item->transform()->SetPosition(item->transform()->position() - Vector3(0, 40, 0));
         },
         "has been out of reach for"},
        {"an address opened with no gate passed", [](MonkeyInvariantsTest&) { Application::OpenURL("https://example.org"); },
         "before any parental gate was passed"},
    };
    // gtest has already called SetUp for the first case; only the later ones rebuild the room.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            // Each plant in a room of its own.
            TearDown();
            // Old records would point to objects of the room just torn down.
            invariants = {};
            SetUp();
        }
        first = false;
        // Set again for each case because the reset above brings back the default. With one
        // second, the 90 frames checked below, 1.5 seconds, are enough to report an item out of
        // reach.
        invariants.outOfReachSeconds = 1;
        // Five frames without a breach show that what is found next comes from the plant.
        ASSERT_EQ(CheckFor(5), "");
        c.plant(*this);
        const std::string breach = CheckFor(90);
        EXPECT_NE(breach.find(c.breach), std::string::npos) << breach;
    }
}

// A room with nothing in it yet, at the far end of the house, was out of
// reach: the box was only where the interactables started.
TEST_F(MonkeyInvariantsTest, AnAddressOpenedAfterAPassedGateIsNoBreach) {
    ASSERT_EQ(CheckFor(5), "");
    ParentalGate* gate = nullptr;
    // Searches every scene and includes inactive objects, since a gate that is not showing may be
    // switched off.
    for (Scene* scene : World::Current().scenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (ParentalGate* g : root->GetComponentsInChildren<ParentalGate>(true)) gate = g;
    ASSERT_NE(gate, nullptr);
    // The address is opened from the gate's own callback, so the opening follows the pass. The
    // same call without a gate is one of the planted faults above.
    gate->Show("ParentalControl", [] { Application::OpenURL("https://example.org"); });
    FrameLoop::Run(30);
    // The colour this gate asks for is read from the gate, as are the taps needed, so the test
    // holds whatever it picked.
    const std::string color = gate->selectedColor();
    // The number of taps is read once, before the first tap, and counted down here, so the loop
    // does not depend on how the gate counts.
    for (int taps = gate->remainingTaps(); taps > 0; --taps) {
        gate->OnLockTap(color);
        ASSERT_EQ(CheckFor(10), "");
    }
    EXPECT_EQ(CheckFor(60), "");
    EXPECT_TRUE(gate->parentalGateSuccees());
}

// The far floor is centred 60 units from the origin, where no interactable starts. The toy may lie
// there, but 40 units past it or 40 below the floors is out of reach.
TEST(MonkeyReach, TheHouseReachesAsFarAsItsFloorsAndWalls) {
    struct Case {
        const char* name;
        Vector3 at;
        bool breach;
    };
    const Case cases[] = {
        {"where it started", {0, 1, 0}, false},
        {"on the far room's floor", {60, 0.2f, 2}, false},
        {"past the far wall", {100, 0.2f, 2}, true},
        {"under every floor", {30, -40, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // The objects created next need an active scene to go into.
        world.SetActiveScene(world.CreateScene("House"));
        GameObject::Create("Floor")->AddComponent<BoxCollider>();
        GameObject* far = GameObject::Create("FarFloor");
        far->transform()->SetPosition({60, -0.25f, 0});
        far->AddComponent<BoxCollider>();
        GameObject* thing = GameObject::Create("Toy");
        thing->transform()->SetPosition({0, 1, 0});
        // The toy is the only interactable in this world; the floors are mere colliders, so the
        // far one can widen the reach only by its collider.
        thing->AddComponent<Interactable>();
        playhouse::MonkeyInvariants invariants;
        invariants.outOfReachSeconds = 1;
        FrameLoop::Step(1.0f / 60);
        // First checked while the toy is still at its start, so the reach is known before the toy
        // is moved.
        ASSERT_EQ(invariants.Check(Time::frameCount()), "");
        thing->transform()->SetPosition(c.at);
        std::string breach;
        // Up to 90 frames, 1.5 seconds against a limit of one, stopping at the first breach.
        for (int i = 0; i < 90 && breach.empty(); ++i) {
            FrameLoop::Step(1.0f / 60);
            breach = invariants.Check(Time::frameCount());
        }
        EXPECT_EQ(breach.find("has been out of reach for") != std::string::npos, c.breach) << breach;
    }
}

TEST_F(MonkeyInvariantsTest, AHeapThatKeepsGrowingIsCaught) {
    // No settling time, so the heap is measured from the start and the buffer below counts as
    // growth.
    invariants.heapSettleSeconds = 0;
    invariants.heapGrowthBytes = 16u << 20;
    // These frames give the invariants a heap size to compare with before the buffer exists.
    ASSERT_EQ(CheckFor(2), "");
    // 64 MiB against an allowed growth of 16 MiB, so ordinary changes in the heap cannot hide it.
    // Filling it with ones also writes to all of the memory.
    std::vector<char> kept(64u << 20, 1);
    // 660 frames are 11 seconds of game time, as growth need not be reported on the first frame
    // after it.
    const std::string breach = CheckFor(11 * 60);
    EXPECT_NE(breach.find("the heap grew"), std::string::npos) << breach;
    // Reading the buffer after the check keeps it in use until then, so the allocation cannot be
    // optimised away.
    EXPECT_EQ(kept[12345], 1);
}

} // namespace
