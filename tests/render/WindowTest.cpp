/*
 * Tests the game's window at two levels. The fixture tests open a window in this process on SDL's
 * offscreen driver, push hand-made SDL events, let the window pump them, and then read the
 * engine's pending input, screen size and close state. The later tests start the built game under
 * xvfb-run with a JSON script of steps, and judge it from what the run leaves in a temporary
 * directory: its log, screenshots and scene dumps. The parental gate tests build on one another's
 * pieces: one helper runs the script, another reads the gate's challenge out of the dump, and a
 * second run answers it.
 */
#include <SDL.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <cstdlib>
#include <optional>
#include <utility>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/EventSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/DumpQuery.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Color;
using engine::PointerPhase;

/// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may not
    // survive a change to the environment.
    ScopedEnv(const char* key, const char* value) : name(key) {
        if (const char* old = std::getenv(key)) previous = old;
        ::setenv(key, value, 1);
    }
    // A variable that was set to an empty string is restored as empty, while one that did not
    // exist is removed again; the optional keeps the two apart.
    ~ScopedEnv() { previous ? ::setenv(name, previous->c_str(), 1) : ::unsetenv(name); }

private:
    // Only the pointer is kept, so the key must outlive this object; the callers here pass string
    // literals.
    const char* name;
    std::optional<std::string> previous;
};

/// A 1000 × 700 window on SDL's offscreen driver (EGL, no display) showing
/// a 480 × 270 screen: bars of 68 and 69 rows above and below.
class WindowOffscreen : public rendertest::RenderWorld {
protected:
    // Both GTEST_SKIP and FAIL return from here and keep the test body from running, so the tests
    // may use the window without a null check. A failure to open counts as a skip only when the
    // variable is exactly "1".
    void SetUp() override {
        RenderWorld::SetUp();
        std::string error;
        window = engine::Window::Open({1000, 700}, error);
        if (!window) {
            const char* allow = std::getenv("PLAYHOUSE_ALLOW_NO_GL");
            if (allow && std::string(allow) == "1") GTEST_SKIP() << error;
            FAIL() << error << " (set PLAYHOUSE_ALLOW_NO_GL=1 to skip the GL tests)";
        }
        // The screen follows the window at opening; a smaller one set after
        // that shows how any screen is fitted into the window.
        EXPECT_EQ(engine::Screen::width, window->pixelWidth());
        // With these numbers the width decides the scale: 1000 / 480 is about 2.08, so 270 rows
        // become 562.5, drawn as 563. The 137 rows left over split into 68 above and 69 below, and
        // the probes and pointer positions in the tests rest on that.
        engine::Screen::width = 480;
        engine::Screen::height = 270;
    }
    // Undoes SetUp in reverse, the window before the world. It also runs after a skipped or failed
    // SetUp, where the window is null and reset does nothing.
    void TearDown() override {
        window.reset();
        RenderWorld::TearDown();
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error. A failed ASSERT leaves only this function, so the calling test goes on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Motion and button events lie in different members of the SDL_Event union, so the position
    // must go into the one that matches the type. Coordinates are window pixels with y growing
    // downwards.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, not in pixels: 0.5, 0.5 is
    // the pixel 500, 350 here.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    // Member initialisers run before SetUp, so the driver names are in place by the time
    // Window::Open starts SDL's video. Being declared before the window, they are also restored
    // after it is destroyed.
    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<engine::Window> window;
};

TEST_F(WindowOffscreen, AScreenshotReadsTheWindowAtItsSizeWithTheBars) {
    HouseCamera()->backgroundColor = Color::green();
    auto* canvas = engine::RectTransform::CreateObject("Canvas")->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {480, 270};
    auto* go = engine::RectTransform::CreateObject("Red", canvas->transform());
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta({240, 270}); // the left half of the screen
    // Anchored at the centre, a 240 wide rectangle moved by -120 covers screen x from 0 to 240,
    // which is window x from 0 to 500. That puts the first probe on red and the second on the
    // green background.
    rt->SetAnchoredPosition({-120, 0});
    go->AddComponent<engine::ui::Image>()->color = Color::red();
    engine::FrameLoop::Run(2);

    engine::Image shot;
    std::string error;
    ASSERT_TRUE(engine::Screenshot::CaptureImage(shot, error)) << error;
    ASSERT_EQ(shot.width, 1000);
    ASSERT_EQ(shot.height, 700);
    struct Probe {
        int x, y;
        int r, g, b;
    };
    // The last two probes lie in the bars, rows 0 to 67 and 631 to 699, and must be black rather
    // than the camera's green. The tolerance of 4 leaves room for small colour rounding.
    for (const Probe p : {Probe{250, 350, 255, 0, 0}, Probe{750, 350, 0, 255, 0}, Probe{500, 30, 0, 0, 0},
                          Probe{500, 680, 0, 0, 0}}) {
        const engine::Rgba8 px = shot.Pixel(p.x, p.y);
        EXPECT_NEAR(px.r, p.r, 4) << p.x << "," << p.y;
        EXPECT_NEAR(px.g, p.g, 4) << p.x << "," << p.y;
        EXPECT_NEAR(px.b, p.b, 4) << p.x << "," << p.y;
    }
    // Without the window, pictures are offscreen again, at the screen's size.
    window.reset();
    ASSERT_TRUE(engine::Screenshot::CaptureImage(shot, error)) << error;
    EXPECT_EQ(shot.width, 480);
}

// Eleven events go in and eight pointers must come out, in the order pushed. The expected
// positions are in screen units with y growing upwards, so the top-left corner of the picture is
// 0, 270 and the bottom-right one is 480, 0.
TEST_F(WindowOffscreen, TheMouseIsFingerZeroAndEachTouchItsOwnPointer) {
    struct Expected {
        PointerPhase phase;
        int id;
        float x, y;
    };
    Push(Mouse(SDL_MOUSEMOTION, 10, 10));              // not pressed: nothing
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 500, 350));        // the centre
    // Row 631 is 68 rows of bar plus 563 rows of picture, so this maps to y = 0 on the screen.
    Push(Mouse(SDL_MOUSEMOTION, 1000, 631));           // the bottom-right corner of the picture
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)); // a touch copied as mouse: ignored
    Push(Mouse(SDL_MOUSEBUTTONUP, 1000, 631));
    Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 99, 0.0f, 68.0f / 700.0f)); // the top-left corner
    Push(Finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f));
    Push(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f));          // takes the freed id
    Push(Finger(SDL_FINGERUP, 12345, 0.5f, 0.5f));         // never pressed: nothing
    window->PumpEvents();
    const Expected expected[] = {
        {PointerPhase::Down, 0, 240, 135}, {PointerPhase::Move, 0, 480, 0}, {PointerPhase::Up, 0, 480, 0},
        {PointerPhase::Down, 1, 240, 135}, {PointerPhase::Down, 2, 0, 270}, {PointerPhase::Move, 1, 120, 135},
        {PointerPhase::Up, 1, 120, 135},   {PointerPhase::Down, 1, 240, 135},
    };
    const auto& got = engine::EventSystem::Current().pendingPointers;
    // This has to be an ASSERT, since the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].phase, expected[i].phase);
        EXPECT_EQ(got[i].pointerId, expected[i].id);
        // Half a unit of slack is needed because the centre row does not map exactly: row 350 is
        // 282 of 563 rows down, which gives about 134.8 instead of 135.
        EXPECT_NEAR(got[i].position.x, expected[i].x, 0.5f);
        EXPECT_NEAR(got[i].position.y, expected[i].y, 0.5f);
    }
}

TEST_F(WindowOffscreen, EscapeAndTheBackKeyAreTheBackKeyAndClosingEndsTheRun) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_b}) { // b is no key of the game
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        Push(e);
    }
    window->PumpEvents();
    const auto& keys = engine::EventSystem::Current().pendingKeys;
    // Two keys from three presses shows that b was dropped, and the ASSERT keeps the indexing in
    // the next line within bounds.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys[0].key == engine::KeyCode::Escape && keys[1].key == engine::KeyCode::Escape);
    EXPECT_FALSE(window->closed());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    const int before = engine::Time::frameCount();
    // The close is already queued, so the loop can end by itself; without it this call would have
    // nothing here to stop it.
    window->RunUntilClosed(); // one frame reads the close, then it returns
    EXPECT_TRUE(window->closed());
    EXPECT_EQ(engine::Time::frameCount(), before + 1);
}

TEST_F(WindowOffscreen, TheScreenFollowsTheWindowEdgeToEdgeAndLetterboxedWhenPortrait) {
    struct Case {
        int w, h;      // the window
        int sw, sh;    // the screen in it
    };
    // The three landscape shapes fill the window, from 4:3 to 21:9. The portrait one gets a 16:9
    // screen across its full width: 540 * 9 / 16 is 303.75, rounded to 304, with bars over the
    // rest of the 1000 rows.
    for (const Case c : {Case{1000, 700, 1000, 700}, Case{1440, 1080, 1440, 1080}, Case{1260, 540, 1260, 540},
                         Case{540, 1000, 540, 304}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        // The SDL window is found through the current GL context, so the window's context must be
        // current on this thread.
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), c.w, c.h);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        // Pushing the size event by hand makes the pump see a change whether or not the driver
        // reports one itself.
        Push(e);
        window->PumpEvents();
        // The skip ends the whole test, not just this case. The first case has the size the window
        // was opened with, so it is checked even on a driver that ignores resizing.
        if (window->pixelWidth() != c.w) GTEST_SKIP() << "the video driver keeps the window's size";
        EXPECT_EQ(engine::Screen::width, c.sw);
        EXPECT_EQ(engine::Screen::height, c.sh);
        EXPECT_EQ(engine::Screen::Letterboxed(), c.sw != c.w || c.sh != c.h);
    }
}

TEST_F(WindowOffscreen, FullscreenTakesTheKeyboardWhenTheGameWantsItAndACloseAsksTheGameFirst) {
    // The grab is expected only when fullscreen and wanted are both true. The order matters: the
    // third case withdraws the wish while the window is already fullscreen, so the grab must be
    // let go without leaving fullscreen.
    const struct {
        const char* name;
        bool fullscreen, wanted, grab;
    } cases[] = {
        {"windowed, wanted", false, true, false},
        {"fullscreen, wanted", true, true, true},
        {"fullscreen, not wanted", true, false, false},
        {"windowed again, wanted", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::keyboardGrabInFullscreen = c.wanted;
        window->SetFullscreen(c.fullscreen);
        window->PumpEvents();
        EXPECT_EQ(engine::Screen::fullScreen, c.fullscreen);
        EXPECT_EQ(window->keyboardGrabRequested(), c.grab);
    }

    // F11 leaves fullscreen only while the game does not hold the keyboard.
    for (const bool wanted : {true, false}) {
        SCOPED_TRACE(wanted ? "F11, wanted" : "F11, not wanted");
        engine::Application::keyboardGrabInFullscreen = wanted;
        window->SetFullscreen(true);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F11;
        Push(key);
        window->PumpEvents();
        // The expected value equals the wish: a held keyboard means F11 changes nothing and the
        // window stays fullscreen, otherwise it goes back to windowed.
        EXPECT_EQ(window->fullscreen(), wanted);
    }

    int asked = 0;
    bool hold = true;
    // Returning true from the guard holds the game open, and false lets it close. The lambda
    // refers to locals of this test, so flipping hold below changes its answer without setting a
    // new guard.
    engine::Application::SetQuitGuard([&] {
        ++asked;
        return hold;
    });
    ASSERT_TRUE(engine::Window::PushCloseEvent());
    window->PumpEvents();
    // At least one call is required, not exactly one, so the test does not fix how often a single
    // close asks.
    EXPECT_GE(asked, 1);
    EXPECT_FALSE(window->closed()) << "held by the game";
    EXPECT_FALSE(engine::Application::isQuitting());
    hold = false;
    ASSERT_TRUE(engine::Window::PushCloseEvent());
    window->PumpEvents();
    EXPECT_TRUE(window->closed());
    EXPECT_TRUE(engine::Application::isQuitting());
    window.reset();
    EXPECT_FALSE(engine::Window::PushCloseEvent()) << "no window open";
    engine::Application::ResetForTests();
}

/// The game itself in a window on a virtual X display.
TEST(WindowXvfb, TheScreenshotStepWritesAPictureOfTheWindowsSize) {
    // The shell's command -v exits with a non-zero status when the program is not on the path, and
    // its output is thrown away.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (tools/test installs the xvfb package), so there is no X display "
                        "for the window test";
    testsupport::TempDir dir;
    // The / operator binds tighter than +, so dir / "shot.png" becomes a path first and is then
    // joined into the JSON. Write returns the path of the new file, which goes to --script.
    const std::string script =
        dir.Write("shot.json", R"({"steps": [{"wait": 0.2}, {"screenshot": ")" + dir / "shot.png" + R"("}]})");
    // Removing SDL_VIDEODRIVER keeps an inherited offscreen setting from hiding the X display.
    // With -a xvfb-run picks a free display number, and the 1280x800 screen has room for the
    // 960x600 window. Both output streams end up in the log.
    const std::string command = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " +
                                std::string(PLAYHOUSE_BINARY_DIR) + "/playhouse --window 960x600 --script " + script +
                                " --set dataDir=" + dir / "data" + " >" + dir / "log.txt" + " 2>&1";
    const int rc = std::system(command.c_str());
    ASSERT_EQ(rc, 0) << testsupport::ReadFile(dir / "log.txt");
    // Shows that SDL really took the X display; a picture of the right size alone would not prove
    // it.
    EXPECT_NE(testsupport::ReadFile(dir / "log.txt").find("SDL x11"), std::string::npos) << testsupport::ReadFile(dir / "log.txt");
    engine::Image shot;
    std::string error;
    ASSERT_TRUE(engine::Image::ReadPng(dir / "shot.png", shot, error)) << error;
    EXPECT_EQ(shot.width, 960);
    EXPECT_EQ(shot.height, 600);
    // 16:10 is drawn edge to edge, as a headless run of that size draws it: no bars.
    for (const auto& [x, y] : {std::pair{480, 2}, std::pair{480, 597}, std::pair{2, 300}, std::pair{957, 300}}) {
        const engine::Rgba8 edge = shot.Pixel(x, y);
        EXPECT_GT(edge.r + edge.g + edge.b, 0) << x << "," << y;
    }
}

/// Plays `steps` in the game's window on a virtual X display with `env`
/// before the command; the run's output is in "log.txt". True when it succeeded.
bool RunInXvfb(const testsupport::TempDir& dir, const std::string& env, const std::string& args, const std::string& steps) {
    const std::string script = dir.Write("steps.json", "{\"steps\": " + steps + "}");
    // Changing into the directory first makes relative names in the steps, such as "gate.json",
    // land where the tests read them. Both env and args are pasted in unquoted, so the shell
    // splits them into words and expands variables like $PATH.
    const std::string command = "cd " + dir.path.string() + " && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " + env +
                                " xvfb-run -a -s '-screen 0 800x450x24' " + std::string(PLAYHOUSE_BINARY_DIR) +
                                "/playhouse " + args + " --script " + script + " --set dataDir=" +
                                dir / "data" + " >" + dir / "log.txt" + " 2>&1";
    return std::system(command.c_str()) == 0;
}

bool XvfbMissing() { return std::system("command -v xvfb-run >/dev/null 2>&1") != 0; }

/// The settings button held still and the gate opened, dumped as "gate.json".
constexpr const char* ToTheGate = R"([
  {"wait": 8.0},
  {"down": "PlayScene:/HUD/SettingsButton"},
  {"wait": 1.6},
  {"up": "PlayScene:/HUD/SettingsButton"},
  {"wait": 0.6},
  {"dump": "gate.json"})";

/// The gate's challenge in that run's dump: the lock's colour and its taps.
std::pair<std::string, int> GateChallenge(const testsupport::TempDir& dir) {
    const auto dump = nlohmann::json::parse(testsupport::ReadFile(dir / "gate.json"));
    const auto* gate = testsupport::FindObject(dump, "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate");
    const auto* fields = gate ? testsupport::FindComponent(*gate, "ParentalGate") : nullptr;
    if (!fields) return {};
    return {(*fields)["fields"]["selectedColor"].get<std::string>(), (*fields)["fields"]["remainingTaps"].get<int>()};
}

// Plays the game twice. The first run stops at the gate to read its challenge, and the second
// repeats the same steps, answers with the right taps and presses the link button. This works only
// while equal steps lead to an equal challenge, which is checked after the second run.
TEST(WindowXvfb, APassedGateHandsTheAddressToTheSystemBrowserAsOneArgument) {
    if (XvfbMissing()) GTEST_SKIP() << "xvfb-run is not installed (tools/test installs the xvfb package)";
    // The first run learns the gate's challenge; the same steps draw it again.
    testsupport::TempDir first;
    ASSERT_TRUE(RunInXvfb(first, "", "--window 640x360 --set scene=PlayScene", std::string(ToTheGate) + "]")) << testsupport::ReadFile(first / "log.txt");
    const auto challenge = GateChallenge(first);
    ASSERT_FALSE(challenge.first.empty()) << testsupport::ReadFile(first / "log.txt");

    testsupport::TempDir dir;
    // An opener first on the path that writes down how many arguments it was given, then each on its own line.
    const std::string opener = dir.Write("bin/xdg-open", "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >\"" +
                                                              (dir / "opened.txt") + ".part\" && mv \"" + (dir / "opened.txt") +
                                                              ".part\" \"" + (dir / "opened.txt") + "\"\n");
    // Without the execute bit the path lookup would pass over this script.
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    const std::string lock = "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate/Locks/" + challenge.first;
    std::string steps = ToTheGate;
    // One tap and a pause are added for each remaining tap, so a challenge of 3 adds three pairs
    // of steps on the lock named after the colour.
    for (int i = 0; i < challenge.second; ++i) steps += R"(, {"tap": ")" + lock + R"("}, {"wait": 0.4})";
    steps += R"(, {"wait": 1.0}, {"tap": "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalControl/TwitterButton"}, {"wait": 0.5}])";
    ASSERT_TRUE(RunInXvfb(dir, "PATH=" + (dir / "bin") + ":$PATH", "--window 640x360 --set scene=PlayScene", steps))
        << testsupport::ReadFile(dir / "log.txt");
    // The second run dumps the gate too, before any lock is tapped. If it differed, the taps would
    // have gone to the wrong lock or in the wrong number, so this reports the cause before the
    // missing file would.
    ASSERT_EQ(GateChallenge(dir), challenge) << "the same steps drew another challenge";
    // The opener may outlive the game, so its file is polled for up to 50 * 100 ms, about five
    // seconds.
    for (int waited = 0; waited < 50 && !std::filesystem::exists(dir / "opened.txt"); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(testsupport::ReadFile(dir / "opened.txt"), "1\nhttps://twitter.com/bramwickplay\n")
        << testsupport::ReadFile(dir / "log.txt");
    EXPECT_NE(testsupport::ReadFile(dir / "data/links.jsonl").find("https://twitter.com/bramwickplay"), std::string::npos);
}

// Takes the two ways out of the game, the window's close and the back key with its dialog, and
// expects both to end at the gate with the reason "Quit". A dump after each stage records which
// popup is up.
TEST(WindowXvfb, FullscreenTheChildLockTakesTheKeyboardAndClosingOrQuittingAsksTheGate) {
    if (XvfbMissing()) GTEST_SKIP() << "xvfb-run is not installed (tools/test installs the xvfb package)";
    testsupport::TempDir dir;
    const std::string gate = "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate";
    const std::string steps = R"([
      {"wait": 10.0},
      {"close": true},
      {"wait": 0.8},
      {"dump": "closed.json"},
      {"tap": ")" + gate + R"(/CloseButton"},
      {"wait": 0.8},
      {"key": "back"},
      {"wait": 0.8},
      {"dump": "dialog.json"},
      {"tap": "DontDestroyOnLoad:/UIController/PopupCanvas/InfoWindow/PositiveButton"},
      {"wait": 0.8},
      {"dump": "yes.json"}
    ])";
    // The script playing to its end is the game still running after the close and the "Yes".
    ASSERT_TRUE(RunInXvfb(dir, "", "--fullscreen", steps)) << testsupport::ReadFile(dir / "log.txt");
    const std::string log = testsupport::ReadFile(dir / "log.txt");
    EXPECT_NE(log.find("Window: the keyboard goes to the game while fullscreen"), std::string::npos) << log;
    // The gate is never passed here, so a quit in the log would mean that one of the two ways got
    // round it.
    EXPECT_EQ(log.find("Application quit"), std::string::npos) << log;
    const auto read = [&](const char* name) { return nlohmann::json::parse(testsupport::ReadFile(dir / name)); };
    // A gate that is absent from the dump and one that is present but inactive both read as
    // "(closed)". The reason is looked up only on an active gate, so one kept from an earlier
    // opening is not mistaken for a current one.
    const auto reason = [&](const nlohmann::json& dump) {
        const auto* o = testsupport::FindObject(dump, gate);
        if (!o || !(*o)["active"].get<bool>()) return std::string("(closed)");
        return (*testsupport::FindComponent(*o, "ParentalGate"))["fields"]["parentalGateReason"].get<std::string>();
    };
    EXPECT_EQ(reason(read("closed.json")), "Quit") << "the window's close asks the gate";
    const auto dialog = read("dialog.json");
    EXPECT_EQ(reason(dialog), "(closed)");
    EXPECT_TRUE(testsupport::IsActive(dialog, "DontDestroyOnLoad:/UIController/PopupCanvas/InfoWindow")) << "the quit dialog";
    EXPECT_EQ(reason(read("yes.json")), "Quit") << "its Yes asks the gate";
}

} // namespace
