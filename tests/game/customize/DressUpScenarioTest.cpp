/*
 * Runs the built game twice on one temporary folder, then checks what the two runs left there:
 * JSON dumps of the scenes, the outfit file and the event and ad logs. Both runs happen once, in
 * SetUpTestSuite, and the second needs the data saved by the first, so their order matters. SetUp
 * stops a test when either run failed; otherwise the test only reads files through the shared
 * folder pointer, so the tests do not depend on each other's order.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testsupport::FindComponent;
using testsupport::FindObject;

namespace {

const std::string Screen = "CharacterCustomize:/Canvas/CustomizeUI";
const std::string Group = "PlayScene:/Main Camera/CharacterDock/BottomAnchor/Strip/CharactersGroup";

/// The whole way: the menu's dress button, slot 0 dressed from the grids
/// (pigtails, the red T-shirt, dungarees), saved, play, the dock opened; then
/// the game started again on the same data folder with the dock opened.
class DressUpScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        out = new testsupport::TempDir;
        ran = testsupport::RunScript(*out, PLAYHOUSE_BINARY_DIR, "", "DressUpAndPlay.json");
        // The && keeps the second run from starting on a folder the first one failed to fill.
        // These steps never open the dressing screen, so a dressed figure after the restart has to
        // come from saved data.
        restarted = ran && testsupport::RunSteps(*out, PLAYHOUSE_BINARY_DIR, "--set scene=PlayScene", R"([
            {"wait": 10.0},
            {"tap": "PlayScene:/Main Camera/CharacterDock/BottomAnchor/Strip/DockButton"},
            {"wait": 0.8}])");
    }
    static void TearDownTestSuite() {
        delete out;
        out = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(ran) << testsupport::ReadFile(*out / "run.log");
        ASSERT_TRUE(restarted) << testsupport::ReadFile(*out / "run.log");
    }

    static json Dump(const std::string& name) { return json::parse(testsupport::ReadFile(*out / name)); }
    static json Fields(const json& dump, const std::string& path, const std::string& type) {
        const json* object = FindObject(dump, path);
        const json* component = object ? FindComponent(*object, type) : nullptr;
        // A missing object or component gives an empty JSON object, not an error. A key looked up
        // in that result reads as null, so the caller's comparison fails with a message.
        return component ? (*component)["fields"] : json::object();
    }
    static void ExpectDressedInTheDock(const json& dump) {
        // The list is copied to a local because begin() and end() must come from the same array. A
        // null list counts as empty, so the button is then simply not found.
        const json active = Fields(dump, "PlayScene:/Main Camera/CharacterDock", "CharacterSelectionDock")["activeButtons"];
        EXPECT_NE(std::find(active.begin(), active.end(), Group + "/ButtonCustom0"), active.end()) << active.dump();
        const std::string figure = Group + "/ButtonCustom0/View/Custom0/View/Figure";
        const struct {
            std::string part, mesh;
        } parts[] = {{"/Body/Head/Hair", "C/Hair_Pigtails"},
                     {"/Body/Torso", "C/Shirt_Tee"},
                     {"/Body/LeftArm/Sleeve", "C/Shirt_Tee_Sleeve_L"},
                     {"/Legs/Pants", "C/Pants_Dungarees"}};
        for (const auto& p : parts) {
            SCOPED_TRACE(p.part);
            // A mesh is dumped as an object with one key, for example {"resource": "C/Shirt_Tee"},
            // so the expected value is built in that shape and not as a bare string.
            EXPECT_EQ(Fields(dump, figure + p.part, "MeshRenderer")["sharedMesh"], json({{"resource", p.mesh}}));
        }
    }

    static inline testsupport::TempDir* out = nullptr;
    static inline bool ran = false, restarted = false;
};

TEST_F(DressUpScenario, EachGridHasAButtonWithAPicturePerCatalogueItemInOrder) {
    const json dump = Dump("dress-dressed.json");
    const struct {
        int tab, count;
    } grids[] = {{0, 8}, {1, 8}, {2, 6}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.tab);
        const std::string grid = Screen + "/Content" + std::to_string(g.tab) + "/Viewport/Grid/";
        for (int i = 0; i < g.count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Fields(dump, grid + std::to_string(i), "ItemUI")["iconWidth"], 128);
        }
        // Buttons are named by index, so the name equal to the count must be missing: tab 2 has 0
        // to 5, and a "6" would mean one button too many.
        EXPECT_EQ(FindObject(dump, grid + std::to_string(g.count)), nullptr);
    }
    // The models photographed are gone.
    for (const json& scene : dump["scenes"])
        for (const json& o : scene["objects"])
            EXPECT_EQ(o["path"].get<std::string>().find("IconCapture/CaptureTarget/"), std::string::npos) << o["path"];
}

TEST_F(DressUpScenario, TheSavedSlotIsInTheFileWithTheNamesOfWhatWasPicked) {
    const json file = json::parse(testsupport::ReadFile(*out / "data/character_cloths.json"));
    const json& slot = file["characterCloths"][0];
    EXPECT_EQ(slot["m_hairMesh"], "Hair_Pigtails");
    EXPECT_EQ(slot["m_hairMaterial"], "Hair_Blonde");
    EXPECT_EQ(slot["m_shirtMesh"], "Shirt_Tee");
    EXPECT_EQ(slot["m_shirtMaterial"], "Cloth_Red");
    EXPECT_EQ(slot["m_isDress"], false);
    EXPECT_EQ(slot["m_shortMesh"], "Pants_Dungarees");
    EXPECT_EQ(slot["m_shortMaterial"], "Cloth_LightDenim");
    EXPECT_EQ(slot["m_hasData"], true);
    EXPECT_EQ(file["characterCloths"][1]["m_hasData"], false);
}

TEST_F(DressUpScenario, ThePlaySceneDockHasTheDressedCharacterAndStillHasItAfterARestart) {
    {
        SCOPED_TRACE("after play");
        ExpectDressedInTheDock(Dump("dress-dock.json"));
    }
    {
        SCOPED_TRACE("after a restart");
        ExpectDressedInTheDock(Dump("end.json"));
    }
}

TEST_F(DressUpScenario, TheScreenShowedItsBannerAndPostedItsEvents) {
    const std::string events = testsupport::ReadFile(*out / "data/events.jsonl");
    for (const char* name : {"go_to_custom", "character_select_0", "character_tab_0", "character_tab_2",
                             "character_save_data_0"}) {
        SCOPED_TRACE(name);
        // The quotes on both sides make the whole name match, so character_tab_0 is not found
        // inside a longer name.
        EXPECT_NE(events.find(std::string("\"") + name + "\""), std::string::npos);
    }
    // The screen's banner; its interstitials wait for the cooldown after the opening ad.
    const std::string ads = testsupport::ReadFile(*out / "data/ads.jsonl");
    // Matched as raw text, so "frame" must directly follow "format" in the line, with no spaces
    // between.
    EXPECT_NE(ads.find("\"format\":\"Banner\",\"frame\""), std::string::npos);
}

} // namespace
