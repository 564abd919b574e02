#pragma once
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

namespace gametest {

using nlohmann::json;

using testsupport::FindComponent;
using testsupport::FindObject;

/// One headless run of a play-scene script (in place of the menu) shared by
/// every case of the suite, with its dumps read back. `Script` names the file
/// under data/scripts.
template <const char* Script>
class PlaySceneRun : public ::testing::Test {
protected:
    // One run serves every case.
    static void SetUpTestSuite() {
        out = new testsupport::TempDir;
        ran = testsupport::RunScript(*out, PLAYHOUSE_BINARY_DIR, "PlayScene", Script);
    }
    static void TearDownTestSuite() {
        delete out;
        out = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(ran) << testsupport::ReadFile(*out / "run.log"); }

    static json Dump(const std::string& name) { return json::parse(testsupport::ReadFile(*out / name)); }

    struct Seen {
        std::string state;
        float cameraX;
        int room;
    };
    static Seen At(const std::string& name) {
        const json dump = Dump(name);
        const json* camera = FindObject(dump, "PlayScene:/Main Camera");
        const json* controller = FindObject(dump, "PlayScene:/SceneController");
        if (!camera || !controller) return {"missing", 0, -1};
        return {dump["gameState"].get<std::string>(), (*camera)["position"][0].get<float>(),
                (*FindComponent(*controller, "SceneController"))["fields"]["actualRoom"].get<int>()};
    }

    static inline testsupport::TempDir* out = nullptr;
    static inline bool ran = false;
};

} // namespace gametest
