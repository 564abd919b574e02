#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testsupport::FieldsOf;

namespace {

const std::string Scene = "CharacterCustomize:";

/// data/scripts/CustomizeSelectByTouch.json on the dressing screen, by screen
/// points only: the right arrow, three more taps on it (one past the last
/// stand), the left arrow, a tap on the stand at the side and one on the
/// stand then in front.
class SelectByTouch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        out = new testsupport::TempDir;
        ran = testsupport::RunScript(*out, PLAYHOUSE_BINARY_DIR, "CharacterCustomize", "CustomizeSelectByTouch.json");
    }
    static void TearDownTestSuite() {
        delete out;
        out = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(ran) << testsupport::ReadFile(*out / "run.log"); }

    static inline testsupport::TempDir* out = nullptr;
    static inline bool ran = false;
};

TEST_F(SelectByTouch, TheArrowsStepAlongTheStandsAndATapBringsAStandToTheFrontThenOpensIt) {
    const struct {
        const char* dump;
        int index;        ///< the stand in front
        double cameraX;   ///< the camera settled on it (the custom view's model at 29)
        const char* state;
        int slot;         ///< the slot being dressed
    } cases[] = {
        {"select-start.json", 0, 0.0, "SelectCharacter", 0},
        {"select-right.json", 1, 2.7, "SelectCharacter", 0},
        {"select-end.json", 3, 8.1, "SelectCharacter", 0}, // the last stand holds
        {"select-left.json", 2, 5.4, "SelectCharacter", 0},
        {"select-side.json", 1, 2.7, "SelectCharacter", 0}, // the side stand only came to the front
        {"select-open.json", 1, 29.0, "CustomCharacter", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dump);
        const json dump = json::parse(testsupport::ReadFile(*out / c.dump));
        EXPECT_EQ(FieldsOf(dump, Scene + "/SelectView", "NavigationCustom")["index"], c.index);
        const json* camera = testsupport::FindObject(dump, Scene + "/Main Camera");
        ASSERT_TRUE(camera);
        EXPECT_NEAR((*camera)["position"][0].get<double>(), c.cameraX, 0.05);
        const json screen = FieldsOf(dump, Scene + "/CharacterCustomize", "CharacterCustomize");
        EXPECT_EQ(screen["currentState"], c.state);
        EXPECT_EQ(screen["characterIndex"], c.slot);
        const bool selecting = std::string(c.state) == "SelectCharacter";
        EXPECT_EQ(testsupport::IsActive(dump, Scene + "/Canvas/SelectCharacterUI"), selecting);
        EXPECT_EQ(testsupport::IsActive(dump, Scene + "/Canvas/CustomizeUI"), !selecting);
        // Only the stand in front is raised.
        for (int i = 0; i < 4; ++i) {
            const json* stand = testsupport::FindObject(dump, Scene + "/SelectView/Stands/Stand" + std::to_string(i));
            ASSERT_TRUE(stand);
            EXPECT_NEAR((*stand)["position"][1].get<double>(), i == c.index ? 0.5 : 0.0, 0.01) << "stand " << i;
        }
    }
}

} // namespace

namespace {

// Two quick taps: the arrow, then the stand in front before the arrow's squash
// ends. The stand opens the custom view and the select screen goes away; the
// arrow's press must go with it, not reach a select view that is gone.
TEST(SelectByTouchQuickly, AnArrowTappedJustBeforeTheStandOpensDoesNothingOnceTheScreenHasGone) {
    testsupport::TempDir out;
    const std::string steps = R"([
      {"wait": 10.0},
      {"tap": [1800, 210]},
      {"wait": 0.03},
      {"tap": [960, 850]},
      {"wait": 1.2},
      {"dump": "OPEN"}
    ])";
    std::string script = steps;
    script.replace(script.find("OPEN"), 4, out / "open.json");
    ASSERT_TRUE(testsupport::RunSteps(out, PLAYHOUSE_BINARY_DIR, "--set scene=CharacterCustomize", script))
        << testsupport::ReadFile(out / "run.log");
    const std::string log = testsupport::ReadFile(out / "run.log");
    EXPECT_EQ(log.find("no enabled receiver"), std::string::npos) << log;
    const json open = json::parse(testsupport::ReadFile(out / "open.json"));
    EXPECT_EQ(FieldsOf(open, Scene + "/CharacterCustomize", "CharacterCustomize")["currentState"], "CustomCharacter");
}

} // namespace
