/*
 * Plays one scripted scene a single time for the whole suite and then checks the JSON dumps it
 * left behind. Each test parses its own dump, finds objects by their hierarchy path, and reads
 * component fields from them. Because a path includes the parents, moving a character between dock
 * and room shows up as one path vanishing and another appearing.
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
const std::string ParkedMia = Group + "/ButtonMia/View/Mia";
const std::string FreeMia = "PlayScene:/Rooms/Room2/Mia";

/// The play scene through the runner: to the bathroom, the dock opened, Mia
/// pulled up out of her button into the room and dropped back on the dock.
class DockScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        out = new testsupport::TempDir;
        ran = testsupport::RunScript(*out, PLAYHOUSE_BINARY_DIR, "PlayScene", "DockPullAndPark.json");
    }
    static void TearDownTestSuite() {
        delete out;
        out = nullptr;
    }
    // A failed ASSERT here stops the test body from running, so no test tries to parse dumps of a
    // run that failed, and the run's log becomes the failure message.
    void SetUp() override { ASSERT_TRUE(ran) << testsupport::ReadFile(*out / "run.log"); }

    static json Dump(const std::string& name) { return json::parse(testsupport::ReadFile(*out / name)); }
    // Returns a reference into `dump`, so the dump must outlive it. The fallback object is static
    // so that the reference stays valid when the object or component is not found.
    static const json& Fields(const json& dump, const std::string& path, const std::string& type) {
        static const json none = json::object();
        const json* object = FindObject(dump, path);
        const json* component = object ? FindComponent(*object, type) : nullptr;
        return component ? (*component)["fields"] : none;
    }
    static json RoomCharacters(const json& dump, int room) {
        return Fields(dump, "PlayScene:/Rooms/Room" + std::to_string(room), "RoomController")["RoomCharacters"];
    }

    static inline testsupport::TempDir* out = nullptr;
    static inline bool ran = false;
};

TEST_F(DockScenario, OpenInTheBathroomTheDockHoldsAllFive) {
    const json dump = Dump("dock-open.json");
    EXPECT_EQ(Fields(dump, "PlayScene:/SceneController", "SceneController")["actualRoom"], 2);
    const json& dock = Fields(dump, "PlayScene:/Main Camera/CharacterDock", "CharacterSelectionDock");
    EXPECT_EQ(dock["activeButtons"].size(), 5u);
    for (const char* name : {"Coco", "Neil", "Mia", "Gus", "Matt"}) {
        SCOPED_TRACE(name);
        // For "Mia" this builds the same path as ParkedMia: the character sits under the View of
        // its own button.
        const std::string path = Group + "/Button" + name + "/View/" + name;
        EXPECT_EQ(Fields(dump, path, "Character")["isCharacterInDock"], true);
        const json* parked = FindObject(dump, path);
        ASSERT_NE(parked, nullptr);
        EXPECT_TRUE((*parked)["screen"].is_array()); // in front of the camera
    }
    EXPECT_EQ(RoomCharacters(dump, 1), json::array()); // they left the kitchen for the dock
}

TEST_F(DockScenario, PulledUpMiaIsInTheBathroomUnderTheFinger) {
    const json dump = Dump("dock-pulled.json");
    // Mia now hangs under Room2, so her old path under the button must find nothing.
    EXPECT_EQ(FindObject(dump, ParkedMia), nullptr);
    const json& mia = Fields(dump, FreeMia, "Character");
    EXPECT_EQ(mia["isCharacterInDock"], false);
    EXPECT_EQ(mia["ActualRoomNumber"], 2);
    EXPECT_EQ(RoomCharacters(dump, 2), json::array({FreeMia}));
    EXPECT_EQ(Fields(dump, FreeMia + "/Touch", "InteractableDragAndDrop")["IsDragging"], true);
    EXPECT_EQ(Fields(dump, "PlayScene:/Main Camera/CharacterDock", "CharacterSelectionDock")["activeButtons"].size(), 4u);
    // Her button still exists but is switched off, which matches the count above dropping from
    // five to four.
    EXPECT_EQ((*FindObject(dump, Group + "/ButtonMia"))["active"], false);
}

TEST_F(DockScenario, DroppedOnTheDockMiaIsParkedInHerButtonAgain) {
    const json dump = Dump("end.json");
    // The reverse of the pull: the room path is gone, the button path is back, and the count
    // returns to five.
    EXPECT_EQ(FindObject(dump, FreeMia), nullptr);
    EXPECT_EQ(Fields(dump, ParkedMia, "Character")["isCharacterInDock"], true);
    EXPECT_EQ(RoomCharacters(dump, 2), json::array());
    EXPECT_EQ(Fields(dump, "PlayScene:/Main Camera/CharacterDock", "CharacterSelectionDock")["activeButtons"].size(), 5u);
    EXPECT_EQ(Fields(dump, Group + "/ButtonMia", "CharacterSelectionButton")["isAnimating"], false);
}

} // namespace
