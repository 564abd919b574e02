/*
 * Writes a file of saved outfits into a temporary folder, runs the play scene on it once, and
 * checks the dumps of that run. The first test follows the saved names through to the meshes and
 * materials on the characters in the dock; the second checks that one of them keeps her outfit
 * after moving into the room. The tests share the folder and the run's result through static
 * members and change neither.
 */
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

const std::string Group = "PlayScene:/Main Camera/CharacterDock/BottomAnchor/Strip/CharactersGroup";
const std::string Dock = "PlayScene:/Main Camera/CharacterDock";

// Derives both sleeve names from the shirt, so "Dress_Pink" gives "Dress_Pink_Sleeve_L" and
// "Dress_Pink_Sleeve_R", and marks the slot as saved.
json Slot(const std::string& hair, const std::string& hairMaterial, const std::string& shirt,
          const std::string& shirtMaterial, bool isDress, const std::string& pants, const std::string& pantsMaterial) {
    return {{"m_hairMesh", hair},           {"m_hairMaterial", hairMaterial},
            {"m_shirtMesh", shirt},         {"m_sleeveL", shirt + "_Sleeve_L"},
            {"m_sleeveR", shirt + "_Sleeve_R"}, {"m_shirtMaterial", shirtMaterial},
            {"m_isDress", isDress},         {"m_shortMesh", pants},
            {"m_shortMaterial", pantsMaterial}, {"m_hasData", true}};
}

/// The play scene started with outfits saved in an earlier run (slots 0 and
/// 2 dressed, slot 1 never saved): the dock is opened in the bathroom and the
/// girl of slot 0 is pulled up out of her button into the room.
class CustomDockScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        out = new testsupport::TempDir;
        json empty = Slot("", "", "", "", false, "", "");
        // Slot appends the sleeve suffixes and sets m_hasData whatever it is given, so an unsaved
        // slot needs the sleeve names and the flag overwritten.
        for (const char* key : {"m_sleeveL", "m_sleeveR"}) empty[key] = "";
        empty["m_hasData"] = false;
        // The inner braces become a JSON array of four, and the position in it is the slot number:
        // 0 and 2 are dressed, 1 and 3 are empty.
        const json file = {{"characterCloths",
                            {Slot("Hair_Pigtails", "Hair_Blonde", "Dress_Pink", "Cloth_Pink", true, "Character_KShorts",
                                  "Clothes"),
                             empty,
                             Slot("Hair_Spiky", "Hair_Yellow", "Shirt_Tee", "Cloth_Red", false, "Pants_Dungarees",
                                  "Cloth_LightDenim"),
                             empty}}};
        // Must be written before the script runs, since the scene builds the custom buttons from
        // the outfits it finds.
        out->Write("data/character_cloths.json", file.dump(2));
        ran = testsupport::RunScript(*out, PLAYHOUSE_BINARY_DIR, "PlayScene", "DockCustomCharacters.json");
    }
    static void TearDownTestSuite() {
        delete out;
        out = nullptr;
    }
    // Static members are needed because GoogleTest builds a new fixture object for each test; a
    // failed run stops every test here and prints its log.
    void SetUp() override { ASSERT_TRUE(ran) << testsupport::ReadFile(*out / "run.log"); }

    static json Dump(const std::string& name) { return json::parse(testsupport::ReadFile(*out / name)); }
    // Returns a copy, so the result does not depend on the dump staying alive. An object or
    // component that is not found gives an empty object.
    static json Fields(const json& dump, const std::string& path, const std::string& type) {
        const json* object = FindObject(dump, path);
        const json* component = object ? FindComponent(*object, type) : nullptr;
        return component ? (*component)["fields"] : json::object();
    }

    static inline testsupport::TempDir* out = nullptr;
    static inline bool ran = false;
};

TEST_F(CustomDockScenario, EverySavedSlotGetsAButtonWithItsCharacterDressedAsSaved) {
    const json dump = Dump("custom-dock-open.json");
    const json active = Fields(dump, Dock, "CharacterSelectionDock")["activeButtons"];
    // Five standard characters plus the saved slots 0 and 2 make seven. The dumped list is printed
    // on failure, and the ASSERT stops the test before the later lookups.
    ASSERT_EQ(active.size(), 7u) << active.dump();
    EXPECT_NE(std::find(active.begin(), active.end(), Group + "/ButtonCustom0"), active.end());
    EXPECT_NE(std::find(active.begin(), active.end(), Group + "/ButtonCustom2"), active.end());
    EXPECT_EQ(FindObject(dump, Group + "/ButtonCustom1"), nullptr); // never saved
    EXPECT_EQ(FindObject(dump, Group + "/ButtonTemplate"), nullptr);

    // Each path starts at the character's name, and the expected names carry the "C/" resource
    // prefix that the saved names lack: "Hair_Pigtails" in the file is "C/Hair_Pigtails" in the
    // dump. The sleeves are expected to share the shirt's material.
    const struct {
        std::string part, mesh, material;
    } parts[] = {
        {"Custom0/View/Figure/Body/Head/Hair", "C/Hair_Pigtails", "C/Hair_Blonde"},
        {"Custom0/View/Figure/Body/Torso", "C/Dress_Pink", "C/Cloth_Pink"},
        {"Custom0/View/Figure/Body/LeftArm/Sleeve", "C/Dress_Pink_Sleeve_L", "C/Cloth_Pink"},
        {"Custom0/View/Figure/Legs/Pants", "C/Character_KShorts", "C/Clothes"},
        {"Custom2/View/Figure/Body/Head/Hair", "C/Hair_Spiky", "C/Hair_Yellow"},
        {"Custom2/View/Figure/Body/RightArm/Sleeve", "C/Shirt_Tee_Sleeve_R", "C/Cloth_Red"},
        {"Custom2/View/Figure/Legs/Pants", "C/Pants_Dungarees", "C/Cloth_LightDenim"},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.part);
        // The path's prefix picks the button, so "Custom0/View/Figure/Legs/Pants" is looked up
        // under "/ButtonCustom0/View/".
        const std::string button = p.part.starts_with("Custom0") ? "/ButtonCustom0/View/" : "/ButtonCustom2/View/";
        const json renderer = Fields(dump, Group + button + p.part, "MeshRenderer");
        // The nested braces form an object with the single key "resource", which is how the dump
        // writes a reference to an asset.
        EXPECT_EQ(renderer["sharedMesh"], json({{"resource", p.mesh}}));
        EXPECT_EQ(renderer["material"], json({{"resource", p.material}}));
    }
    const json character = Fields(dump, Group + "/ButtonCustom0/View/Custom0", "Character");
    // The dump writes a reference to a scene object as its path, so this shows that the character
    // is linked to its own button.
    EXPECT_EQ(character["selectionButton"], Group + "/ButtonCustom0");
    EXPECT_EQ(character["isCharacterInDock"], true);
}

TEST_F(CustomDockScenario, PulledUpTheDressedGirlIsInTheBathroomAndHerButtonLeavesTheRow) {
    const json dump = Dump("custom-pulled.json");
    const json room = Fields(dump, "PlayScene:/Rooms/Room2", "RoomController")["RoomCharacters"];
    EXPECT_EQ(room, json::array({"PlayScene:/Rooms/Room2/Custom0"}));
    const json active = Fields(dump, Dock, "CharacterSelectionDock")["activeButtons"];
    // One fewer than the seven of the open dock; the next check makes sure it is slot 0's button
    // that left.
    EXPECT_EQ(active.size(), 6u);
    EXPECT_EQ(std::find(active.begin(), active.end(), Group + "/ButtonCustom0"), active.end());
    // The torso is now found under Room2 and still has the saved dress, so the move did not
    // undress her.
    const json torso = Fields(dump, "PlayScene:/Rooms/Room2/Custom0/View/Figure/Body/Torso", "MeshRenderer");
    EXPECT_EQ(torso["sharedMesh"], json({{"resource", "C/Dress_Pink"}}));
}

} // namespace
