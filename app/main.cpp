/*
 * Turns the command line into one run of the game: random monkey events, a scenario, the built-in
 * demo, or play in a window until it is closed. Arguments are read first, then the world is made
 * and settings applied, and the choice between window and headless falls before Game::Start,
 * because the network mode and the default script follow from it. After the run come the optional
 * state dump, the saving of preferences and the end of desktop notifications. The exit code is 2
 * for bad arguments, settings or a script that does not load, and 1 when the start, the run or the
 * dump fails.
 */
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Monkey.h"
#include "app/ScriptRunner.h"
#include "engine/net/HttpClient.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/platform/SystemBrowser.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/window/Window.h"
#include "services/sdk/DesktopNotifier.h"
#include "services/sdk/LocalNotificationScheduler.h"

namespace {

void Usage() {
    std::printf(
        "usage: playhouse [--headless] [--window WxH] [--fullscreen] [--script FILE] [--monkey EVENTS [--seed N]]\n"
        "                 [--dump FILE] [--set key=value]...\n"
        "  --headless     run without a window, as fast as it can\n"
        "  --window WxH   the window's size in pixels (default: 16:9, most of the display)\n"
        "  --fullscreen   start fullscreen (F11 or Alt+Enter switch)\n"
        "  --script FILE  play a scenario {\"steps\": [...]}\n"
        "  --monkey N     play N random toddler events headless, checking the game after every frame\n"
        "  --seed N       the seed of the monkey and of the run (the same as --set seed=N)\n"
        "  --dump FILE    write the state of the run at its end\n"
        "  --set k=v      change a runner setting:\n");
    // The list comes from RunnerSettings, so a new setting shows up here without a change to this
    // text.
    for (const auto& [key, help] : engine::RunnerSettings::List()) std::printf("      %-14s %s\n", key.c_str(), help.c_str());
}

// For an unsigned type from_chars takes digits alone, without sign or leading blank, and reports a
// number too big for 64 bits. The pointer check refuses trailing text: "20k" stops at the k. `out`
// may have been written even when this returns false.
bool ParseCount(const std::string& text, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

/// Plays the monkey; false at a breach, which goes to standard error with
/// the seed, the frame and the last log lines.
bool RunMonkey(std::uint64_t events, std::uint64_t seed) {
    playhouse::Monkey::InstallCrashNote();
    playhouse::Monkey monkey(seed);
    auto breach = monkey.Run(static_cast<long>(events));
    if (!breach) {
        // The casts are there because %llu needs unsigned long long, and std::uint64_t is a
        // different type on some platforms.
        std::printf("Monkey: %llu events, %d frames, seed %llu: no breach\n", static_cast<unsigned long long>(events),
                    engine::Time::frameCount(), static_cast<unsigned long long>(seed));
        return true;
    }
    std::fprintf(stderr, "Monkey breach at %s\nLast log lines:\n", monkey.Describe(*breach).c_str());
    for (const auto& record : monkey.recentLog())
        std::fprintf(stderr, "  %s: %s\n", engine::ToString(record.level), record.message.c_str());
    return false;
}

// Takes a lower-case x between two whole numbers above 0. `used` is how many characters stoi read:
// "1280x720" gives 4 and then 3, which match, while "1280x720p" gives 3 of 4 and is refused. On
// false, w and h may already have changed.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    // stoi throws when a side has no digits, as in "x720", or does not fit an int; both end as a
    // plain false.
    try {
        std::size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        h = std::stoi(text.substr(x + 1), &used);
        return used == text.size() - x - 1 && w > 0 && h > 0;
    } catch (const std::exception&) {
        return false;
    }
}

/// The demo scenario with its pictures and dumps put in the data folder.
nlohmann::json DemoScript(const std::string& file) {
    // The paths are changed in memory, not in the file, and absolute ones stay as they are. If
    // reading fails, the document goes back as it is and LoadJson judges its shape.
    nlohmann::json doc;
    if (!engine::SceneLoader::ReadJsonFile(file, doc)) return doc;
    // Steps of an unexpected shape are passed over here, because ScriptRunner reports them with
    // their step number.
    if (doc.is_object() && doc.contains("steps") && doc["steps"].is_array())
        for (auto& step : doc["steps"])
            for (const char* kind : {"screenshot", "dump"})
                if (step.is_object() && step.contains(kind) && step[kind].is_string() &&
                    !std::filesystem::path(step[kind].get<std::string>()).is_absolute())
                    step[kind] = engine::Application::persistentDataPath() + "/" + step[kind].get<std::string>();
    return doc;
}

} // namespace

int main(int argc, char** argv) {
    playhouse::Game::RegisterAll();
    bool headless = false;
    engine::WindowOptions windowOptions;
    std::string script, dump;
    std::vector<std::string> settings;
    std::uint64_t monkeyEvents = 0, seed = 1;
    bool monkey = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the flag's value and moves `i` past it, so the loop does not
        // read it as a flag. The value is not looked at: "--script --headless" makes "--headless"
        // the file name.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", flag);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") headless = true;
        else if (a == "--fullscreen") windowOptions.fullscreen = true;
        else if (a == "--window") {
            if (!ParseSize(value("--window"), windowOptions.width, windowOptions.height)) {
                std::fprintf(stderr, "--window takes WxH, e.g. 1280x720\n");
                return 2;
            }
        }
        else if (a == "--script") script = value("--script");
        else if (a == "--dump") dump = value("--dump");
        else if (a == "--monkey") {
            if (!ParseCount(value("--monkey"), monkeyEvents) || monkeyEvents == 0) {
                std::fprintf(stderr, "--monkey takes a number of events, e.g. 20000\n");
                return 2;
            }
            monkey = true;
        } else if (a == "--seed") {
            if (!ParseCount(value("--seed"), seed)) {
                std::fprintf(stderr, "--seed takes a whole number from 0\n");
                return 2;
            }
            // The seed is passed on as a setting too, in command-line order among the --set
            // values, so one flag feeds both the monkey and the run.
            settings.push_back("seed=" + std::to_string(seed));
        }
        else if (a == "--set") settings.emplace_back(value("--set"));
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
            Usage();
            return 2;
        }
    }

    // Checked after the loop, so the order of the two flags does not matter.
    if (monkey && !script.empty()) {
        std::fprintf(stderr, "--monkey plays on its own; it does not take --script\n");
        return 2;
    }
    // The monkey drives the frames itself, as fast as it can.
    if (monkey) headless = true;

    // Declared before the window, so it is destroyed after it.
    engine::World world;
    // Comes before ApplySettings, so that a seed given there is not overwritten by this default.
    engine::Random::InitState(1);
    if (!playhouse::Game::ApplySettings(settings)) return 2;

    // Without a display the game plays its demo headless and says where the result went.
    std::unique_ptr<engine::Window> window;
    if (!headless) {
        // This text covers the case where no display is found and Open is not tried; Open gets the
        // same string for its own reason.
        std::string why = "no display: DISPLAY and WAYLAND_DISPLAY are unset";
        if (engine::Window::DisplayAvailable()) window = engine::Window::Open(windowOptions, why);
        if (window) {
            std::printf("Window %dx%d (%s)\n", window->pixelWidth(), window->pixelHeight(), window->description().c_str());
            // Due local notifications pop up on the desktop when it has a notification service.
            if (services::sdk::DesktopNotifier::Connect("Playhouse"))
                services::sdk::LocalNotificationScheduler::SetDesktopDisplay(&services::sdk::DesktopNotifier::Show);
            // Someone is at the screen: links the grown-ups open go to the system browser.
            engine::SystemBrowser::SetEnabled(true);
        } else {
            std::printf("No window (%s): running %s headless.\n", why.c_str(),
                        script.empty() ? "the built-in demo" : "the script");
            // Output to a pipe is buffered, so without the flush the notice could appear only
            // after the whole headless run.
            std::fflush(stdout);
            // From here on the run counts as headless, just as if the flag had been given; the
            // network mode and the demo choice below depend on it.
            headless = true;
        }
    }
    // Frames run faster than any network here: answers come in the next frame, so a run replays alike.
    engine::HttpClient::SetLockstep(headless);
    // A headless run with neither script nor monkey would have nothing to play, so the demo steps
    // in. A --dump name given by the user is kept.
    bool demo = false;
    if (headless && script.empty() && !monkey) {
        demo = true;
        script = engine::Application::dataPath() + "/scripts/demo.json";
        if (dump.empty()) dump = engine::Application::persistentDataPath() + "/demo-dump.json";
    }

    if (!playhouse::Game::Start()) return 1;
    // Carries the result of the run to the exit code, so that the dump and the saving below still
    // happen after a failed step or a breach.
    bool ok = true;
    if (monkey) {
        ok = RunMonkey(monkeyEvents, seed);
    } else if (window && script.empty()) {
        window->RunUntilClosed();
    } else {
        // Also taken when there is both a window and a script: the program then ends after the
        // last step and does not wait for the window to be closed.
        playhouse::ScriptRunner runner;
        // The demo goes through DemoScript for its output paths, but keeps the real file as its
        // name for error messages.
        if (demo ? !runner.LoadJson(DemoScript(script), script) : !runner.Load(script)) return 2;
        ok = runner.Run();
    }
    // A run always takes at least the frame that activates the first scene.
    if (engine::Time::frameCount() == 0) engine::FrameLoop::Step(1.0f / 60.0f);
    if (!dump.empty()) {
        if (!engine::StateDump::Write(dump)) return 1;
        std::printf("Dump written to %s\n", dump.c_str());
    }
    if (demo) std::printf("Demo finished after %d frames.\n", engine::Time::frameCount());
    // Quitting keeps what the game set but did not save yet (a review asked, a tutorial seen).
    engine::PlayerPrefs::SaveIfChanged();
    // The callback is taken out before the notifier disconnects, so the scheduler is not left
    // pointing at a closed connection. Headless runs pass here as well, though they set up
    // neither.
    services::sdk::LocalNotificationScheduler::SetDesktopDisplay(nullptr);
    services::sdk::DesktopNotifier::Disconnect();
    return ok ? 0 : 1;
}
