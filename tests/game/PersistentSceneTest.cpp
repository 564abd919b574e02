/*
 * Checks the game with its shipped build list and persistent scene, from the intro to the open
 * curtain and the popups over the menu. Two tests load the scene into a World of their own and
 * step frames, reading objects directly; the other runs the binary with a script and reads the
 * JSON dumps it leaves. All of them depend on StartShippedGame having pointed the game at the
 * temporary folder first. Picture checks run only where rendering works, while the rest of the
 * popup test runs either way.
 */
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/game/ShippedGame.h"

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/StateDump.h"
#include "game/ui/InfoWindow.h"
#include "game/ui/LoadingWindow.h"
#include "services/ServiceRegistration.h"
#include "services/analytics/FirebaseManager.h"

using engine::SceneManager;
using nlohmann::json;

namespace gametest {
namespace {

/// The game's own data: the build list and the persistent scene as shipped.
class GamePersistentScene : public ::testing::Test {
protected:
    // A test that needs a World makes it as a local, so it comes up after this set-up and is gone
    // before EndShippedGame runs.
    void SetUp() override { StartShippedGame(out.path.string()); }
    void TearDown() override { EndShippedGame(); }
    testsupport::TempDir out;
};

TEST_F(GamePersistentScene, RunsFromTheIntroToTheOpenCurtain) {
    engine::World world;
    ASSERT_TRUE(SceneManager::LoadBuildList());
    // The loading screen comes first and hands over to the persistent scene.
    ASSERT_EQ(SceneManager::SceneNameAt(0), "Loading");
    ASSERT_EQ(SceneManager::SceneNameAt(1), "PersistentScene");
    // Loading by name skips the loading screen. The scene's objects are looked up only after the
    // Step below.
    ASSERT_TRUE(SceneManager::LoadSceneAsync("PersistentScene"));
    // Starts capturing before the first frame, so errors raised while the scene comes up are
    // counted, here and again at the end of the test.
    engine::LogCapture log;
    engine::FrameLoop::Step(1.0f / 60);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Records().empty() ? "" : log.Records()[0].message);

    GameManager* manager = GameManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameState(), GameState::GameTitle); // the intro's first frame
    ASSERT_TRUE(manager->soundKit);
    ASSERT_TRUE(manager->analyticsKit);
    EXPECT_EQ(manager->firstSceneName, "Menu");
    UIController* ui = UIController::instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->curtain);
    BramwickCurtain* curtain = ui->curtain.get();
    ASSERT_TRUE(curtain->curtainRootGroup);
    EXPECT_TRUE(curtain->curtainRootGroup->gameObject()->activeSelf());
    ASSERT_EQ(curtain->partsToBeColored.size(), 1u);
    EXPECT_FLOAT_EQ(curtain->partsToBeColored[0]->color.g, 0.82f);
    // These have to outlive the scene they were loaded with. The sound kit is checked through its
    // root, because it sits below a parent object and it is the root that is moved.
    for (auto* persistent : {manager->gameObject(), ui->gameObject(), manager->bramwickIntro.get(),
                             manager->soundKit->transform()->root()->gameObject()})
        EXPECT_EQ(persistent->scene(), world.persistentScene()) << persistent->name();

    // The first scene named by the manager is there one frame later, while the curtain still
    // covers it.
    engine::FrameLoop::Step(1.0f / 60);
    EXPECT_NE(world.FindScene("Menu"), nullptr);
    // The curtain is still moving after 2.1 s and has switched its root off by 3.1 s; the two
    // waits bracket the end of the animation.
    engine::FrameLoop::RunSeconds(2.1f);
    EXPECT_TRUE(curtain->curtainRootGroup->gameObject()->activeSelf()); // opening, in motion
    engine::FrameLoop::RunSeconds(1.0f);
    EXPECT_FALSE(curtain->curtainRootGroup->gameObject()->activeSelf());
    EXPECT_TRUE(ui->btnGroup->activeSelf()); // the menu shows them when it starts
    engine::FrameLoop::RunSeconds(1.0f);
    EXPECT_TRUE(ui->btnGroup->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

/// One object of a dump by its path, or null.
const json* Find(const json& dump, const std::string& path) {
    // Scans the scenes in dump order and returns the first match. The result points into `dump`,
    // so the caller has to keep that object alive while using it.
    for (const json& scene : dump["scenes"])
        for (const json& o : scene["objects"])
            if (o["path"] == path) return &o;
    return nullptr;
}

TEST_F(GamePersistentScene, TheBinaryDumpsTheTitleStateOnceTheLoadingScreenHandsOver) {
    // The loading screen hands over at 5 s (frame 300); the persistent scene
    // activates on the next frame and its intro reaches the title at once.
    const std::string script = out.Write("s.json", R"({"steps": [{"wait": 0.0167}, {"dump": ")" + (out / "first.json") +
                                                      R"("}, {"wait": 4.9999}, {"dump": ")" + (out / "title.json") +
                                                      R"("}, {"wait": 5.5}]})");
    const std::string bin = std::string(PLAYHOUSE_BINARY_DIR) + "/playhouse";
    // The data folder goes in on the command line because the binary is a process of its own and
    // sees nothing of the fixture's state. `--dump` writes the final state after the script's last
    // wait.
    const std::string command = bin + " --headless --set families=off --set dataDir=" + out.path.string() + " --script " + script +
                                " --dump " + (out / "end.json") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const json first = json::parse(testsupport::ReadFile(out / "first.json"));
    EXPECT_EQ(first["frame"], 1);
    // During the loading screen the key is present but holds null, which is different from a
    // missing key.
    EXPECT_EQ(first["gameState"], nullptr);
    ASSERT_FALSE(first["scenes"].empty());
    EXPECT_EQ(first["scenes"][0]["name"], "Loading");

    const json title = json::parse(testsupport::ReadFile(out / "title.json"));
    // The two waits add up to 5.0166 s, or 300.996 frames at 60 a second, so the dump falls on
    // frame 301, the one after the hand-over.
    EXPECT_EQ(title["frame"], 301);
    EXPECT_EQ(title["gameState"], "GameTitle");
    EXPECT_EQ(title["scenes"][0]["name"], "PersistentScene");
    // The type is tested first because operator[] on a const json needs the key to exist, and only
    // the right component is sure to have these fields. The clip is compared as a whole object
    // with its resource path.
    bool jinglePlaying = false; // the studio intro's animation starts its clip
    for (const json& scene : title["scenes"])
        for (const json& o : scene["objects"])
            for (const json& c : o["components"])
                if (c["type"] == "AudioSource" && c["fields"]["isPlaying"] == true &&
                    c["fields"]["clip"] == json{{"resource", "Sounds/IntroJingle"}})
                    jinglePlaying = true;
    EXPECT_TRUE(jinglePlaying);

    const json end = json::parse(testsupport::ReadFile(out / "end.json"));
    EXPECT_EQ(end["gameState"], "GameTitle");
    std::vector<std::string> scenes;
    for (const json& s : end["scenes"]) scenes.push_back(s["name"]);
    // Compares the whole list in order, so a Loading scene that stayed behind would fail it too.
    EXPECT_EQ(scenes, (std::vector<std::string>{"PersistentScene", "Menu", "DontDestroyOnLoad"}));
    const json* root = Find(end, "DontDestroyOnLoad:/UIController/CurtainCanvas/Curtain/CurtainRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ((*root)["active"], false);
    const json* buttons = Find(end, "DontDestroyOnLoad:/UIController/MenuCanvas/BtnGroup");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ((*buttons)["active"], true);
    EXPECT_NE(Find(end, "DontDestroyOnLoad:/Kits/SoundKit"), nullptr);
    EXPECT_NE(Find(end, "DontDestroyOnLoad:/Kits/LanguageKit"), nullptr);
    EXPECT_NE(Find(end, "Menu:/Main Camera"), nullptr);
}

// Sum of the three colour channels, from 0 to 765, with alpha left out. The channels are added as
// int, so the sum cannot wrap.
int Brightness(engine::Rgba8 p) { return p.r + p.g + p.b; }

TEST_F(GamePersistentScene, ThePopupsOpenOverTheDimmedBlurredWorldAndTheirButtonsWork) {
    engine::World world;
    ASSERT_TRUE(SceneManager::LoadBuildList());
    // Straight into the persistent scene: the loading scene's opening ad would cover the popups.
    ASSERT_TRUE(SceneManager::LoadSceneAsync("PersistentScene"));
    // Past the 3.1 s or so that the curtain needs, so it no longer covers the pictures.
    engine::FrameLoop::RunSeconds(3.5f); // the curtain has opened
    UIController* ui = UIController::instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->infoTextWindow);
    ASSERT_TRUE(ui->loadingWindow);
    EXPECT_FALSE(ui->infoTextWindow->gameObject()->activeSelf());
    engine::CameraBlur* blur = nullptr;
    for (engine::CameraBlur* b : world.FindObjectsOfType<engine::CameraBlur>()) blur = b;
    ASSERT_NE(blur, nullptr);
    // The title state has raised the blur count. Passing true drops it to zero at once, so the
    // popup's own blur is the only one left and closing the window can switch the effect off.
    ui->HideBlur(true); // the world as play shows it

    std::string error;
    engine::Image plain, shown;
    // A failed first picture is not an error: `gl` then leaves out the pixel checks below and the
    // behaviour is still tested.
    const bool gl = Picture("PopupNone.png", plain, error);

    int yes = 0;
    ui->infoTextWindow->Show("Hello!", "A message for grown-ups.", "No", {}, "Yes", [&] { ++yes; });
    engine::FrameLoop::RunSeconds(0.5f);
    EXPECT_EQ(ui->actualPopup(), ui->infoTextWindow.get());
    EXPECT_TRUE(blur->enabled());
    EXPECT_TRUE(ui->background->gameObject()->activeSelf());
    if (gl) {
        ASSERT_TRUE(Picture("PopupInfoWindow.png", shown, error)) << error;
        // The panel's cream in a corner of the window; the world around it darker.
        EXPECT_GT(Brightness(shown.Pixel(960 - 480, 540 + 280)), 3 * 235) << "panel";
        // Compared with the same pixel of the picture taken before, so the background's own colour
        // does not matter. A drop of 60 over three channels is 20 for each on average.
        EXPECT_LT(Brightness(shown.Pixel(100, 900)), Brightness(plain.Pixel(100, 900)) - 60) << "dimmed";
    }

    // A real tap on the right-hand button runs its action and closes the window.
    const engine::Vector2 at = engine::RectTransform::ScreenCenter(*ui->infoTextWindow->positiveButton);
    EXPECT_NEAR(at.x, 960.0f + InfoWindow::ButtonOffset, 1.0f);
    // Down and Up go into separate frames, so the button sees a press and then a release, as from
    // a finger.
    engine::Input::PushPointer(engine::PointerPhase::Down, 0, at);
    engine::FrameLoop::Step(1.0f / 60);
    engine::Input::PushPointer(engine::PointerPhase::Up, 0, at);
    engine::FrameLoop::Step(1.0f / 60);
    EXPECT_EQ(yes, 1);
    // The controller lets go of the window in the frame of the tap, but the object stays active
    // until its closing animation ends, hence the wait before the next checks.
    EXPECT_EQ(ui->actualPopup(), nullptr);
    engine::FrameLoop::RunSeconds(0.5f);
    EXPECT_FALSE(ui->infoTextWindow->gameObject()->activeSelf());
    EXPECT_FALSE(ui->background->gameObject()->activeSelf());
    EXPECT_FALSE(blur->enabled());

    ui->loadingWindow->Show();
    engine::FrameLoop::RunSeconds(0.5f);
    EXPECT_TRUE(ui->loadingWindow->isLoading());
    if (gl) {
        engine::Image loading;
        ASSERT_TRUE(Picture("PopupLoadingWindow.png", loading, error)) << error;
        EXPECT_GT(loading.Pixel(960 - 210, 540 + 20).r, 200) << "the yellow gear"; // #FFD100
    }
    ui->loadingWindow->Close();
    engine::FrameLoop::RunSeconds(0.5f);
    EXPECT_FALSE(ui->loadingWindow->gameObject()->activeSelf());
    // Comes last so that every check without a picture has already run; the skip only reports that
    // the pixels were not looked at.
    if (!gl) GTEST_SKIP() << "no pictures without GL: " << error;
}

} // namespace
} // namespace gametest
