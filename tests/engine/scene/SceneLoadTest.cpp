/*
 * Checks how scenes are built from JSON files: reading, creating objects and components, setting
 * fields, resolving references and waking. The fixture writes a small data folder with a build
 * list and loads from it through SceneManager, while other tests pass JSON straight to
 * SceneLoader. Components log their life cycle calls in Recorder::journal, which shows the order
 * of waking and whether a failed load woke anything. Frames are stepped by hand, since
 * asynchronous loads and unloads finish during a frame. Prefabs, overrides and the state dump are
 * tested on the same world.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "tests/engine/TestComponents.h"
#include "tests/support/TempDir.h"

using namespace engine;
using testsupport::Recorder;

namespace {

/// A slot index into another component's count, checked once references
/// resolve: the loader's generic check of loaded data.
class Bounded : public Component {
public:
    // The names are the keys used in the JSON. Check ties CheckSlot to Slot, so a complaint from
    // it is reported under that field.
    static void Fields(FieldTable<Bounded>& t) {
        t.Field("Slot", &Bounded::Slot);
        t.Field("Pool", &Bounded::Pool);
        t.Field("Flags", &Bounded::Flags);
        t.Check("Slot", &Bounded::CheckSlot);
    }
    void Awake() override { Recorder::journal.push_back("Bounded:Awake"); }
    // An empty result means the data is sound, and other text becomes the end of the load error.
    // Without a pool there is nothing to compare with, so the slot passes. With a pool Count of 2,
    // slots 0 and 1 are fine and 2 gives "slot 2 is beyond the 2 of the pool".
    std::string CheckSlot() const {
        if (!Pool || Slot < Pool->Count) return {};
        return "slot " + std::to_string(Slot) + " is beyond the " + std::to_string(Pool->Count) + " of the pool";
    }
    int Slot = 0;
    Ref<Recorder> Pool;
    std::vector<bool> Flags;
};

/// A transform kind that counts its live instances, to show none is lost.
class CountedTransform : public Transform {
public:
    static void Fields(FieldTable<CountedTransform>& t) { t.Field("Tag", &CountedTransform::Tag); }
    CountedTransform() { ++alive; }
    ~CountedTransform() override { --alive; }
    // Shared by all tests of the process, so a test must destroy what it made or the next count
    // starts off wrong.
    static inline int alive = 0;
    int Tag = 0;
};

/// A data folder of its own, with a build list of three scenes.
class SceneFiles : public ::testing::Test {
protected:
    // Types are registered before anything loads, because the loader finds them by name. The
    // journal is static and may still hold lines from an earlier test, so it is cleared. The build
    // list comes last, once its file has been written.
    void SetUp() override {
        testsupport::RegisterTestComponents();
        ComponentRegistry::Register<Bounded>("Bounded");
        ComponentRegistry::Register<CountedTransform>("CountedTransform");
        Recorder::journal.clear();
        setenv("PLAYHOUSE_DATA", data.path.c_str(), 1);
        Application::ResetForTests();
        // The order gives the build indexes: First is 0, Second 1 and Broken 2. One test below
        // loads by index.
        data.Write("scenes/build.json", R"({"scenes": ["First", "Second", "Broken"]})");
        data.Write("scenes/First.scene.json", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "Recorder", "fields": {"Label": "first"}}]},
            {"name": "Room", "children": [{"name": "Shelf", "position": [1, 2, 3]}]}]})");
        data.Write("scenes/Second.scene.json", R"({"objects": [
            {"name": "Other", "components": [{"type": "Recorder", "fields": {"Friend": "Other", "Count": 2}}]}]})");
        data.Write("scenes/Broken.scene.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})");
        ASSERT_TRUE(SceneManager::LoadBuildList());
    }
    void TearDown() override {
        unsetenv("PLAYHOUSE_DATA");
        Application::ResetForTests();
    }
    // Keeps the order of the world's list, so the comparisons also check the order of the scenes.
    static std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (Scene* s : World::Current().scenes()) names.push_back(s->name());
        return names;
    }
    // Declared before the world and so destroyed after it: the files are still there while the
    // world is torn down.
    testsupport::TempDir data;
    World world;
};

TEST_F(SceneFiles, FieldsAreSetBeforeAnyComponentWakes) {
    // Copies the label of its target at the moment it wakes, which shows whether the other
    // object's fields were already set by then. It writes nothing to the journal.
    struct Checker : Component {
        static void Fields(FieldTable<Checker>& t) { t.Field("Target", &Checker::Target); }
        void Awake() override { seenLabel = Target ? Target->Label : "(none)"; }
        Ref<Recorder> Target;
        std::string seenLabel;
    };
    ComponentRegistry::Register<Checker>("Checker");
    Scene* scene = world.CreateScene("Test");
    // The checker comes first in the file and its target last, one level down. Waking objects
    // while reading would find no target, or one without its label, so the loader has to create,
    // fill and link everything before the first Awake.
    Json doc = Json::parse(R"({"objects": [
        {"name": "Early", "components": [{"type": "Checker", "fields": {"Target": "Late/Inner"}}]},
        {"name": "Late", "children": [{"name": "Inner", "components": [{"type": "Recorder", "fields": {"Label": "set"}}]}]}]})");
    ASSERT_TRUE(SceneLoader::LoadInto(scene, doc, "test.json"));
    auto* checker = world.FindObjectOfType<Checker>();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->seenLabel, "set");
    // No Start appears, because no frame has run since the load.
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"Inner:Awake", "Inner:OnEnable"}));
}

TEST_F(SceneFiles, AsyncLoadHoldsActivationAtNinetyPercent) {
    auto op = SceneManager::LoadSceneAsync("First", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    // Has to be cleared before the first frame, or the scene could be built in that step.
    op->allowSceneActivation = false;
    EXPECT_FALSE(op->isDone());
    FrameLoop::Run(3);
    // Loading stops at 0.9 and waits. The scene must not be visible or awake yet, however many
    // frames pass.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.FindScene("First"), nullptr);
    EXPECT_TRUE(Recorder::journal.empty());
    op->allowSceneActivation = true;
    // One frame is enough to build the scene, and Start runs within it, as the journal shows
    // below.
    FrameLoop::Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    ASSERT_NE(world.FindScene("First"), nullptr);
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"Keeper:Awake", "Keeper:OnEnable", "Keeper:Start"}));
    // Paths are written as the scene name, then ":/" and the names from the root downwards.
    auto* shelf = StateDump::Find("First:/Room/Shelf");
    ASSERT_NE(shelf, nullptr);
    // Room has no position of its own, so the shelf's world height equals the 2 given in the file.
    EXPECT_FLOAT_EQ(shelf->transform()->position().y, 2.0f);
}

TEST_F(SceneFiles, ALoadIsUnderWayFromItsRequestToTheFrameItsSceneIsBuilt) {
    // isLoading and the operation's isDone are not opposites: in the frame that builds the scene
    // both are true, and the flag drops one frame later.
    EXPECT_FALSE(SceneManager::isLoading());
    auto op = SceneManager::LoadSceneAsync("First", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    EXPECT_TRUE(SceneManager::isLoading());
    FrameLoop::Run(3);
    EXPECT_TRUE(SceneManager::isLoading()); // read, waiting to be let in
    op->allowSceneActivation = true;
    FrameLoop::Step(1.0f / 60);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(SceneManager::isLoading()); // the frame that built it
    FrameLoop::Step(1.0f / 60);
    EXPECT_FALSE(SceneManager::isLoading());
    // The direct load returns with the scene already built, yet it too counts as under way until a
    // frame has passed.
    ASSERT_TRUE(SceneManager::LoadScene("Second", LoadSceneMode::Additive));
    EXPECT_TRUE(SceneManager::isLoading());
    FrameLoop::Step(1.0f / 60);
    EXPECT_FALSE(SceneManager::isLoading());
}

TEST_F(SceneFiles, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    // Moves the keeper out of First into the world's DontDestroyOnLoad scene, so the single load
    // that replaces First does not take it along.
    world.DontDestroyOnLoad(StateDump::Find("First:/Keeper"));
    auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Single);
    FrameLoop::Step(1.0f / 60);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Second", "DontDestroyOnLoad"}));
    EXPECT_NE(StateDump::Find("DontDestroyOnLoad:/Keeper"), nullptr);
    auto* other = StateDump::Find("Second:/Other")->GetComponent<Recorder>();
    // The file names the object itself as its friend, so the reference must lead back to the very
    // same component.
    EXPECT_EQ(other->Friend.get(), other);
    EXPECT_EQ(other->Count, 2);
}

TEST_F(SceneFiles, UnloadGivesNothingForTheLastScene) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    // First is the only scene at this point, and a world is not left without one. The null result
    // is the same as for a name that is not loaded.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("First"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
    ASSERT_TRUE(SceneManager::LoadScene("Second", LoadSceneMode::Additive));
    auto op = SceneManager::UnloadSceneAsync("First");
    ASSERT_TRUE(op);
    FrameLoop::Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Second"}));
    // Unloading must run OnDestroy on the scene's components and not merely drop them.
    EXPECT_NE(std::find(Recorder::journal.begin(), Recorder::journal.end(), "Keeper:OnDestroy"), Recorder::journal.end());
}

TEST_F(SceneFiles, FailedLoadLeavesNothingBehind) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    // In the broken scene object A is fine and only B fails. Comparing the counts shows that A was
    // removed again as well.
    std::size_t objects = world.objectCount();
    LogCapture log;
    // The cast gives access to failed, which tells a load that went wrong from one that succeeded.
    auto op = std::static_pointer_cast<SceneLoadOperation>(SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive));
    FrameLoop::Step(1.0f / 60);
    // A failed load still counts as done, so code that waits for the operation does not wait
    // forever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"First"}));
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.scene.json: object 'B', component Nope: unknown component type"));
    // A name outside the build list gets no operation at all, unlike a listed scene whose file
    // turns out to be bad.
    EXPECT_EQ(SceneManager::LoadSceneAsync("NotInBuild"), nullptr);
}

// One faulty scene file and the error expected for it. The name becomes part of the test's name.
struct BadScene {
    const char* name;
    const char* json;
    const char* message; // the one error line must contain this
};

class SceneBadInput : public SceneFiles, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneBadInput, FailsWithOneLineNamingWhere) {
    const BadScene& c = GetParam();
    Scene* scene = world.CreateScene("Bad");
    LogCapture log;
    Json doc;
    bool ok;
    {
        std::string file = data.Write("bad.scene.json", c.json);
        // LoadInto is skipped when reading fails, so invalid JSON is reported once and not a
        // second time for the empty document.
        ok = SceneLoader::ReadJsonFile(file, doc) && SceneLoader::LoadInto(scene, doc, "bad.scene.json");
    }
    EXPECT_FALSE(ok);
    // Must be an assertion: the next line prints the first record and needs it to exist.
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << (log.Records().empty() ? "" : log.Records()[0].message);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Records()[0].message;
    // The scene was made by the test, so it remains, but no object of the failed load may stay in
    // it.
    EXPECT_EQ(scene->rootCount(), 0);
    EXPECT_TRUE(Recorder::journal.empty()); // nothing woke
}

// The misspelt keys "Lable" and "postion" are intended. In the failed check the pool stands after
// the object that uses it, so the check can run only once references are resolved, and the message
// gives the full path 'A/B'. A bad list element is reported with its index, counted from 0.
const BadScene BadScenes[] = {
    {"InvalidJson", R"({"objects": [{"name": "A",]})", "bad.scene.json: invalid JSON"},
    {"UnknownType", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Ghost"}]}]}]})",
     "object 'A/B', component Ghost: unknown component type"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"Lable": "x"}}]}]})",
     "object 'A', component Recorder, field 'Lable': unknown field"},
    {"WrongValueType", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"Count": "three"}}]}]})",
     "field 'Count': expected a whole number, got string"},
    {"BadEnumName", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"Feeling": "GRUMPY"}}]}]})",
     "field 'Feeling': unknown name \"GRUMPY\" (one of HAPPY, SAD, NULL)"},
    {"UnresolvedReference", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"Friend": "A/Missing"}}]}]})",
     "field 'Friend': no object at \"A/Missing\""},
    {"ReferenceOfWrongKind", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Recorder", "fields": {"Friend": "A"}}]}]})",
     "object 'B', component Recorder, field 'Friend': \"A\" has no Recorder"},
    {"StateIsNotSettable", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"updates": 3}}]}]})",
     "field 'updates': is state"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})", "object 'A', field 'postion': unknown key"},
    {"BadVector", R"({"objects": [{"name": "A", "position": [0, 1]}]})", "field 'position': expected 3 numbers"},
    {"MissingPrefab", R"({"objects": [{"prefab": "Nowhere/Thing"}]})", "no prefab \"Nowhere/Thing\""},
    {"FailedCheck", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Bounded", "fields": {"Slot": 2, "Pool": "P"}}]}]},
                                    {"name": "P", "components": [{"type": "Recorder", "fields": {"Count": 2}}]}]})",
     "bad.scene.json: object 'A/B', component Bounded, field 'Slot': slot 2 is beyond the 2 of the pool"},
    {"BadFlag", R"({"objects": [{"name": "A", "components": [{"type": "Bounded", "fields": {"Flags": [true, 1]}}]}]})",
     "field 'Flags': [1]: expected true or false, got number"},
    {"SecondTransformKind", R"({"objects": [{"name": "A", "components": [{"type": "CountedTransform"}, {"type": "RectTransform"}]}]})",
     "object 'A', component RectTransform: the object's transform is not a RectTransform"},
};

INSTANTIATE_TEST_SUITE_P(All, SceneBadInput, ::testing::ValuesIn(BadScenes),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneFiles, ATransformKindListedTwiceMakesOneTransform) {
    // Each entry sets its fields on the one transform; no second one is
    // made and dropped, on a root or a child, whether the load holds or fails.
    struct Case {
        const char* name;
        const char* json;
        bool loads;
    };
    // The third case makes the transform with its first entry and accepts the second, then fails
    // on a kind the object's transform cannot become. The count must fall back to 0 there.
    const Case cases[] = {
        {"root", R"({"objects": [{"name": "A", "components": [
            {"type": "CountedTransform", "fields": {"Tag": 1}}, {"type": "CountedTransform", "fields": {"Tag": 2}}]}]})", true},
        {"child", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
            {"type": "CountedTransform", "fields": {"Tag": 1}}, {"type": "CountedTransform", "fields": {"Tag": 2}}]}]}]})", true},
        {"then another kind", R"({"objects": [{"name": "A", "components": [
            {"type": "CountedTransform"}, {"type": "CountedTransform"}, {"type": "RectTransform"}]}]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = world.CreateScene(c.name);
        LogCapture log;
        ASSERT_EQ(SceneLoader::LoadInto(scene, Json::parse(c.json), "twice.json"), c.loads);
        // Two entries of the same kind still leave one live transform; 2 would mean that a second
        // had been made and lost.
        EXPECT_EQ(CountedTransform::alive, c.loads ? 1 : 0);
        if (!c.loads) continue;
        GameObject* root = scene->GetRootGameObjects()[0];
        // Takes the child where there is one, so the checks below serve both the root and the
        // child case.
        GameObject* go = root->transform()->childCount() ? root->transform()->GetChild(0)->gameObject() : root;
        auto* tf = dynamic_cast<CountedTransform*>(go->transform());
        ASSERT_NE(tf, nullptr);
        // Entries apply in file order, so the later value of Tag replaces the earlier one.
        EXPECT_EQ(tf->Tag, 2);
        // Removed at once, not at the end of a frame, so the next case starts counting from 0
        // again.
        Object::DestroyImmediate(root);
        EXPECT_EQ(CountedTransform::alive, 0);
    }
}

TEST_F(SceneFiles, PrefabInstancesWithOverridesAndInstantiate) {
    // Friend is a path inside the prefab, relative to its root object, so it keeps working when
    // the instance gets another name.
    data.Write("resources/Props/Cup.json", R"({"type": "Prefab", "object": {
        "name": "Cup", "components": [{"type": "Recorder", "fields": {"Label": "cup", "Friend": "Handle"}}],
        "children": [{"name": "Handle", "components": [{"type": "Recorder", "fields": {"Label": "handle"}}]}]}})");
    Scene* scene = world.CreateScene("Kitchen");
    // The path of an override also starts at the prefab's root. It names an existing component by
    // type and changes the listed fields of that component.
    Json doc = Json::parse(R"({"objects": [
        {"prefab": "Props/Cup", "name": "BlueCup", "position": [1, 0, 0],
         "overrides": [{"path": "Handle", "components": [{"type": "Recorder", "fields": {"Count": 7}}]}]}]})");
    ASSERT_TRUE(SceneLoader::LoadInto(scene, doc, "kitchen.json"));
    GameObject* cup = StateDump::Find("Kitchen:/BlueCup");
    ASSERT_NE(cup, nullptr);
    auto* handle = cup->transform()->Find("Handle")->gameObject()->GetComponent<Recorder>();
    EXPECT_EQ(handle->Count, 7);
    EXPECT_EQ(cup->GetComponent<Recorder>()->Friend.get(), handle); // points into the copy, not the prefab
    // The template never wakes and is never found.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 2u);

    GameObject* copy = Instantiate(cup);
    EXPECT_EQ(copy->name(), "BlueCup (Clone)");
    auto* copyHandle = copy->transform()->Find("Handle")->gameObject()->GetComponent<Recorder>();
    // Instantiate must redirect references that point inside the copied tree; otherwise the
    // clone's friend would still be the handle of the original.
    EXPECT_EQ(copy->GetComponent<Recorder>()->Friend.get(), copyHandle);
    EXPECT_EQ(copyHandle->Count, 7);
    // Both calls give the same pointer: a prefab is loaded once and then shared.
    EXPECT_EQ(Resources::Load<GameObject>("Props/Cup"), Resources::Load<GameObject>("Props/Cup"));
}

TEST_F(SceneFiles, AnOverrideReplacesReferencesSetEarlierInTheFile) {
    data.Write("resources/Props/Cup.json", R"({"type": "Prefab", "object": {
        "name": "Cup", "children": [{"name": "Handle"}]}})");
    Scene* scene = world.CreateScene("Kitchen");
    // The root's own list is replaced by the override's longer one; only
    // the second value's references count, the first's are never looked up.
    Json doc = Json::parse(R"({"objects": [
        {"prefab": "Props/Cup", "name": "BlueCup",
         "components": [{"type": "Recorder", "fields": {"Others": ["Nobody"], "Friend": "Nobody"}}],
         "overrides": [{"path": "", "components": [{"type": "Recorder", "fields": {
             "Others": ["BlueCup/Handle", "BlueCup", "BlueCup/Handle", "BlueCup"], "Friend": "BlueCup"}}]}]}]})");
    // "Nobody" does not exist, so looking up a replaced reference would fail the load and leave a
    // message here. The shorter first list also must not leave lookups behind for elements of the
    // longer one.
    LogCapture log;
    ASSERT_TRUE(SceneLoader::LoadInto(scene, doc, "kitchen.json")) << (log.Records().empty() ? "" : log.Records()[0].message);
    GameObject* cup = StateDump::Find("Kitchen:/BlueCup");
    ASSERT_NE(cup, nullptr);
    GameObject* handle = cup->transform()->Find("Handle")->gameObject();
    auto* recorder = cup->GetComponent<Recorder>();
    // An assertion, because the lines below index into the list.
    ASSERT_EQ(recorder->Others.size(), 4u);
    EXPECT_EQ(recorder->Others[0].get(), handle);
    EXPECT_EQ(recorder->Others[1].get(), cup);
    EXPECT_EQ(recorder->Others[3].get(), cup);
    // The same path "BlueCup" gives the object in Others and its Recorder in Friend: the type of
    // the field decides what a path resolves to.
    EXPECT_EQ(recorder->Friend.get(), recorder);
}

TEST_F(SceneFiles, ChecksRunOnPrefabCopiesAndPassSoundData) {
    data.Write("resources/Props/Slotted.json", R"({"type": "Prefab", "object": {
        "name": "Slotted", "components": [{"type": "Recorder", "fields": {"Count": 1}}],
        "children": [{"name": "Inner", "components": [{"type": "Bounded", "fields": {"Pool": "", "Flags": [true, false]}}]}]}})");
    Scene* scene = world.CreateScene("Room");
    Json sound = Json::parse(R"({"objects": [{"prefab": "Props/Slotted"}]})");
    ASSERT_TRUE(SceneLoader::LoadInto(scene, sound, "room.json"));
    // Slot is not given and stays 0, which is below the Count of 1 on the prefab's root.
    auto* bounded = world.FindObjectOfType<Bounded>();
    ASSERT_NE(bounded, nullptr);
    EXPECT_EQ(bounded->Flags, (std::vector<bool>{true, false}));
    // The dump lists objects in one flat array with the child after its root, and the transform
    // comes first among the components. Inner is therefore object 1 and Bounded is component 1.
    EXPECT_EQ(StateDump::Capture()["scenes"][0]["objects"][1]["components"][1]["fields"]["Flags"],
              Json::parse("[true, false]"));

    // The first load woke its components, so their lines must go before the journal can show that
    // the second load woke nothing.
    Recorder::journal.clear();
    LogCapture log;
    // The override changes Slot alone and keeps the rest from the prefab. With a Count of 1 the
    // only valid slot is 0, so 1 fails. The check thus has to run after overrides are applied, not
    // just on the prefab.
    Json beyond = Json::parse(R"({"objects": [{"prefab": "Props/Slotted", "name": "Over",
        "overrides": [{"path": "Inner", "components": [{"type": "Bounded", "fields": {"Slot": 1}}]}]}]})");
    EXPECT_FALSE(SceneLoader::LoadInto(scene, beyond, "room.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "room.json: object 'Over/Inner', component Bounded, field 'Slot': slot 1"));
    EXPECT_EQ(scene->rootCount(), 1) << "the failed copy is gone, the sound one stays";
    EXPECT_TRUE(Recorder::journal.empty()) << "nothing of the failed load woke";
}

TEST_F(SceneFiles, DumpShowsObjectsComponentsAndFields) {
    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    // One step makes the frame number 1 and gives the recorder one update; the dump below shows
    // both.
    FrameLoop::Step(1.0f / 60);
    Json dump = StateDump::Capture();
    EXPECT_EQ(dump["frame"], 1);
    EXPECT_TRUE(dump["gameState"].is_null());
    ASSERT_EQ(dump["scenes"].size(), 1u);
    const Json& obj = dump["scenes"][0]["objects"][0];
    EXPECT_EQ(obj["path"], "Second:/Other");
    EXPECT_EQ(obj["active"], true);
    EXPECT_EQ(obj["position"], Json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_TRUE(obj["screen"].is_null());
    // Index 0 is the object's transform, so the recorder is the second entry.
    const Json& rec = obj["components"][1];
    EXPECT_EQ(rec["type"], "Recorder");
    EXPECT_EQ(rec["fields"]["Friend"], "Second:/Other");
    EXPECT_EQ(rec["fields"]["Feeling"], "HAPPY");
    EXPECT_EQ(rec["fields"]["Count"], 2);
    // State is shown in the dump although a scene file may not set it.
    EXPECT_EQ(rec["fields"]["updates"], 1);
    EXPECT_EQ(rec["fields"]["Others"], Json::array());

    // The test has not created the folder "out", so Write has to make it.
    std::string file = data / "out/dump.json";
    ASSERT_TRUE(StateDump::Write(file));
    // No frame runs between the write and the new capture, so the two dumps must be equal.
    EXPECT_EQ(Json::parse(testsupport::ReadFile(file)), StateDump::Capture());
}

} // namespace
