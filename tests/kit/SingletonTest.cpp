/*
 * Checks two kinds of lookup for a single component of a type: one that only finds a RoomManager
 * already in a scene, and one that also makes its own object when no service exists. Both keep
 * static state for each type, and that state outlives a World, so the fixture resets it before
 * every case and the cases that build further Worlds reset it again. The scene cases run once for
 * each flavour through a function pointer, so both templates face the same checks. Object counts,
 * owning scenes and captured log records are compared too, because a lookup's side effects matter
 * as much as the pointer it returns.
 */
#include "kit/SDKSingleton.h"
#include "kit/Singleton.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Object;
using engine::Scene;
using engine::World;

namespace {

// Derives from the global template only, yet the BramwickKit template is used on it as well: that
// lookup needs just the type, not the base class.
class RoomManager : public Singleton<RoomManager> {};
class AudioService : public SDKSingleton<AudioService> {};
// A second service type with the same empty body, so that a case can change the state of one and
// check that the other is untouched.
class TwinService : public SDKSingleton<TwinService> {};

const std::string kNoRoomManager = "An instance of RoomManager is needed in the scene, but there is none.";

// Each flavour and each service type has statics of its own, so each needs its own reset. A new
// singleton type in these tests must be added here, or its cache and quitting mark leak into the
// next case.
void ResetSingletons() {
    ::Singleton<RoomManager>::ResetForTests();
    BramwickKit::Singleton<RoomManager>::ResetForTests();
    AudioService::ResetForTests();
    TwinService::ResetForTests();
}

/// A fresh world with two scenes; "Garden" is searched after "Kitchen", so a
/// manager put in the kitchen later is ahead of one already in the garden.
class KitSingletonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The statics outlive the previous case's world, whose teardown
        // destroyed the services and so marked them as quitting.
        ResetSingletons();
        kitchen = world.CreateScene("Kitchen");
        garden = world.CreateScene("Garden");
    }

    template <class C>
    C* Spawn(const std::string& name, Scene* scene) {
        // A new object lands in the active scene, so the target is made active first. It stays
        // active afterwards and also receives objects that are later created without Spawn.
        world.SetActiveScene(scene);
        return GameObject::Create(name)->AddComponent<C>();
    }

    // Declared before log and so destroyed after it: the capture has ended by the time the world
    // tears its objects down.
    World world;
    LogCapture log;
    Scene* kitchen = nullptr;
    Scene* garden = nullptr;
};

// ---------------------------------------------------------------------------
// Scene singletons, run for both flavours.

struct Flavour {
    const char* name;
    // A plain function pointer is enough because instance is static; it lets one test body drive
    // two unrelated templates.
    RoomManager* (*lookup)();
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Flavour& flavour, std::ostream* out) { *out << flavour.name; }
const Flavour kFlavours[] = {
    {"Global", &::Singleton<RoomManager>::instance},
    {"BramwickKit", &BramwickKit::Singleton<RoomManager>::instance},
};

class KitSingletonScene : public KitSingletonFixture, public ::testing::WithParamInterface<Flavour> {
protected:
    RoomManager* Lookup() const { return GetParam().lookup(); }
};

// A failed lookup is not remembered as settled: the second access reports the error again, so two
// calls leave exactly two records.
TEST_P(KitSingletonScene, MissingManagerIsAnErrorOnEveryAccessAndNothingIsMade) {
    const std::size_t objects = world.objectCount();
    EXPECT_EQ(Lookup(), nullptr);
    EXPECT_EQ(Lookup(), nullptr);

    ASSERT_EQ(log.Records().size(), 2u);
    for (const auto& record : log.Records()) {
        EXPECT_EQ(record.level, LogLevel::Error);
        EXPECT_EQ(record.message, kNoRoomManager);
    }
    EXPECT_EQ(world.objectCount(), objects);
}

TEST_P(KitSingletonScene, FoundManagerIsCachedWhileItLives) {
    RoomManager* lobby = Spawn<RoomManager>("Lobby", garden);
    EXPECT_EQ(Lookup(), lobby);

    // Porch goes into the kitchen, which is searched first, so a search without a cache would
    // switch from lobby to porch.
    RoomManager* porch = Spawn<RoomManager>("Porch", kitchen);
    // Guards the next check: if a fresh search still gave lobby, that check would pass even with
    // no caching at all.
    ASSERT_EQ(world.FindObjectOfType<RoomManager>(), porch) << "a fresh search would now find the newer one";
    EXPECT_EQ(Lookup(), lobby);

    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(lobby->gameObject()->scene(), garden) << "a scene manager is never made persistent";
}

TEST_P(KitSingletonScene, DestroyedManagerIsReplacedByTheNextScenesOne) {
    RoomManager* old = Spawn<RoomManager>("Lobby", kitchen);
    ASSERT_EQ(Lookup(), old);
    // Added while old is alive and cached, so the lookup after the unload has to notice that its
    // cached object is gone and search again.
    RoomManager* replacement = Spawn<RoomManager>("Lobby", garden);

    world.UnloadScene(kitchen);

    EXPECT_EQ(Lookup(), replacement);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The returned string becomes the suffix of the test name, so flavour names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Flavours, KitSingletonScene, ::testing::ValuesIn(kFlavours),
                         [](const auto& flavour) { return std::string(flavour.param.name); });

class KitSingletonFlavours : public KitSingletonFixture {};

// The two caches are brought apart and then together. Global holds lobby while kit, first asked
// after porch exists, holds porch; destroying lobby sends global to porch, and destroying porch
// sends both to cellar.
TEST_F(KitSingletonFlavours, FindTheSameObjectsButCacheSeparately) {
    auto global = &::Singleton<RoomManager>::instance;
    auto kit = &BramwickKit::Singleton<RoomManager>::instance;

    RoomManager* lobby = Spawn<RoomManager>("Lobby", garden);
    ASSERT_EQ(global(), lobby);
    RoomManager* porch = Spawn<RoomManager>("Porch", kitchen);
    EXPECT_EQ(kit(), porch) << "the kit copy searches on its own first access";
    EXPECT_EQ(global(), lobby) << "the global copy keeps its cache";

    Object::DestroyImmediate(lobby->gameObject());
    EXPECT_EQ(global(), porch);
    EXPECT_EQ(kit(), porch);

    RoomManager* cellar = Spawn<RoomManager>("Cellar", garden);
    Object::DestroyImmediate(porch->gameObject());
    EXPECT_EQ(global(), cellar);
    EXPECT_EQ(kit(), cellar);
}

// ---------------------------------------------------------------------------
// Self-creating services.

class KitSingletonSDK : public KitSingletonFixture {};

TEST_F(KitSingletonSDK, MissingServiceIsCreatedOnceAndKeptAcrossLoads) {
    const std::size_t objects = world.objectCount();
    AudioService* service = AudioService::Instance();

    ASSERT_NE(service, nullptr);
    EXPECT_EQ(world.objectCount(), objects + 1);
    EXPECT_EQ(service->gameObject()->name(), "(singleton) AudioService");
    Scene* scene = service->gameObject()->scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "DontDestroyOnLoad");
    EXPECT_TRUE(world.IsPersistent(scene));

    // Both ordinary scenes go, but the service sits in the persistent one. The same pointer and a
    // count still at objects + 1 show that it was neither lost nor made twice.
    world.UnloadScene(kitchen);
    world.UnloadScene(garden);
    EXPECT_EQ(AudioService::Instance(), service);
    EXPECT_EQ(world.objectCount(), objects + 1);
    EXPECT_TRUE(log.Records().empty()) << "silent unless debugThis is on";
}

TEST_F(KitSingletonSDK, ExistingServiceIsUsedAndItsRootKeptAcrossLoads) {
    struct Case {
        const char* what;
        bool nested;
    };
    for (const Case& c : {Case{"root object", false}, Case{"child of a root", true}}) {
        SCOPED_TRACE(c.what);
        World caseWorld;
        // Needed in each round: the teardown of the previous round's world destroys its service,
        // which marks the type as quitting, and the lookup would then give null.
        AudioService::ResetForTests();
        caseWorld.CreateScene("Kitchen");
        GameObject* rig = GameObject::Create("Rig");
        // In the nested round the service sits on Speakers, below Rig. Persistence applies to the
        // root, so the checks ask that rig is persistent and that holder is in the same scene.
        GameObject* holder = c.nested ? GameObject::Create("Speakers", rig->transform()) : rig;
        AudioService* existing = holder->AddComponent<AudioService>();
        const std::size_t objects = caseWorld.objectCount();
        LogCapture caseLog;

        EXPECT_EQ(AudioService::Instance(), existing);

        EXPECT_EQ(caseWorld.objectCount(), objects);
        EXPECT_TRUE(caseWorld.IsPersistent(rig->scene()));
        EXPECT_EQ(holder->scene(), rig->scene());
        EXPECT_TRUE(caseLog.Records().empty()) << "no complaint about persisting a child";
    }
}

// With two candidates the first is returned, but neither is made persistent, unlike a service
// found alone, whose root is moved.
TEST_F(KitSingletonSDK, TwoServicesGiveTheFirstAndChangeNothing) {
    TwinService* left = Spawn<TwinService>("Left", kitchen);
    TwinService* right = Spawn<TwinService>("Right", kitchen);
    const std::size_t objects = world.objectCount();

    EXPECT_EQ(TwinService::Instance(), left);
    EXPECT_EQ(TwinService::Instance(), left);

    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(left->gameObject()->scene(), kitchen);
    EXPECT_EQ(right->gameObject()->scene(), kitchen);
}

TEST_F(KitSingletonSDK, DestroyedServiceIsNeverMadeOrFoundAgain) {
    // Instance() creates the service here, and destroying it is what puts the type into its
    // quitting state.
    Object::DestroyImmediate(AudioService::Instance()->gameObject());
    EXPECT_EQ(AudioService::Instance(), nullptr);

    // A live service in a loaded scene is still not returned, nor moved out of the kitchen: the
    // quitting state is checked ahead of any search.
    AudioService* late = Spawn<AudioService>("LateSpeakers", kitchen);
    const std::size_t objects = world.objectCount();
    EXPECT_EQ(AudioService::Instance(), nullptr);

    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(late->gameObject()->scene(), kitchen);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(KitSingletonSDK, EachServiceTypeHasItsOwnState) {
    AudioService* audio = AudioService::Instance();
    ASSERT_NE(audio, nullptr);
    // Switched on only after audio exists, so its own creation leaves no line and an empty log
    // below speaks for TwinService alone.
    AudioService::debugThis = true;

    TwinService* twin = TwinService::Instance();
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin->gameObject(), audio->gameObject());
    EXPECT_TRUE(log.Records().empty()) << "debugThis of another type";

    Object::DestroyImmediate(audio->gameObject());
    Object::DestroyImmediate(twin->gameObject());
    // Both types are quitting by now and only this one is reset, so AudioService must stay null
    // while TwinService makes a new object. The log was checked earlier because the AudioService
    // access writes a warning while debugThis is on.
    TwinService::ResetForTests();
    EXPECT_EQ(AudioService::Instance(), nullptr);
    EXPECT_NE(TwinService::Instance(), nullptr) << "quitting of another type";
}

TEST_F(KitSingletonSDK, DebugLinesOnlyWithDebugThis) {
    struct Case {
        const char* what;
        // Brings the world into the state under test. The lambdas capture nothing, so they convert
        // to this plain pointer.
        void (*prepare)();
        LogLevel level;
        std::string message;
    };
    const Case cases[] = {
        {"creates", [] {}, LogLevel::Info,
         "[Singleton] An instance of AudioService is needed in the scene, so '(singleton) AudioService' was created "
         "with DontDestroyOnLoad."},
        {"uses the one in the scene", [] { GameObject::Create("Speakers")->AddComponent<AudioService>(); },
         LogLevel::Info, "[Singleton] Using instance already created: Speakers"},
        {"finds two",
         [] {
             GameObject::Create("Left")->AddComponent<AudioService>();
             GameObject::Create("Right")->AddComponent<AudioService>();
         },
         LogLevel::Error,
         "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
         "scene might fix it."},
        {"after destruction", [] { Object::DestroyImmediate(AudioService::Instance()->gameObject()); },
         LogLevel::Warning,
         "[Singleton] Instance 'AudioService' already destroyed on application quit. Won't create again - returning "
         "null."},
    };
    for (const Case& c : cases)
        for (bool debug : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (debug ? ", debug on" : ", debug off"));
            World caseWorld;
            AudioService::ResetForTests();
            caseWorld.CreateScene("Kitchen");
            c.prepare();
            // Set after prepare, and before caseLog starts, so only the single access below can
            // add records. The four cases run with the flag off and on, eight rounds in all.
            AudioService::debugThis = debug;
            LogCapture caseLog;

            AudioService::Instance();

            if (!debug) {
                EXPECT_TRUE(caseLog.Records().empty());
                continue;
            }
            ASSERT_EQ(caseLog.Records().size(), 1u);
            EXPECT_EQ(caseLog.Records()[0].level, c.level);
            EXPECT_EQ(caseLog.Records()[0].message, c.message);
        }
}

} // namespace
