/*
 * Plays a JSON scenario against the running game. Load or LoadJson keeps the step list and the
 * name put in front of error messages; Run then hands the steps in order to RunStep, which passes
 * pointer kinds on to RunPointerStep. Input steps push an event and step the frame loop by the
 * fixed `frame` length, so game time follows the script and not the clock. The first step that
 * fails stops the run, and what earlier steps did stays done. The scenes must be up before Run,
 * because object targets are looked up when their step plays.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenPoint.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "engine/window/Window.h"

namespace playhouse {

using engine::Debug;
using nlohmann::json;

namespace {
// An hour of game time: far more than any scenario waits, and its frame
// count stays an int (a bigger wait would overflow or run for days).
constexpr double MaxStepSeconds = 3600;
} // namespace

// The path doubles as the scenario's name, so errors point at the file. When reading fails, the
// steps and name of an earlier load stay as they were.
bool ScriptRunner::Load(const std::string& file) {
    json doc;
    if (!engine::SceneLoader::ReadJsonFile(file, doc)) return false;
    return LoadJson(doc, file);
}

// Checks the outer shape alone. Each step is checked when it plays, so a mistake in step 5 shows
// up after steps 1 to 4 have run.
bool ScriptRunner::LoadJson(const json& script, const std::string& name) {
    source = name;
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array()) {
        Debug::LogError(name + ": a scenario is {\"steps\": [...]}");
        return false;
    }
    steps = script["steps"];
    return true;
}

// True also for an empty list, for a runner that loaded nothing (a null json has size 0) and for a
// run that a quit cut short.
bool ScriptRunner::Run() {
    // A quit ends the scenario as it would end the app; what ran still counts.
    for (std::size_t i = 0; i < steps.size() && !engine::Application::isQuitting(); ++i)
        if (!RunStep(steps[i], i)) return false;
    return true;
}

bool ScriptRunner::RunStep(const json& step, std::size_t index) {
    // The index counts from 0 and messages from 1: index 2 of a.json is reported as "a.json: step
    // 3".
    const std::string where = source + ": step " + std::to_string(index + 1);
    // One action key, and "finger" beside a pointer action.
    const json* finger = nullptr;
    if (step.is_object())
        if (auto f = step.find("finger"); f != step.end()) finger = &*f;
    // Once "finger" is counted, exactly one key must be left. {"tap": T, "finger": 1} passes with
    // two keys; {"tap": T, "wait": 1} and a lone {"finger": 1} are refused. This also guarantees
    // that the code below finds an action.
    if (!step.is_object() || step.size() != (finger ? 2u : 1u)) {
        Debug::LogError(where + ": a step is an object with one key");
        return false;
    }
    // nlohmann::json keeps object keys sorted, not in file order: "down" and "drag" come before
    // "finger", while "move", "tap" and "up" come after it. Stepping over "finger" finds the
    // action in both cases.
    auto action = step.begin();
    if (action.key() == "finger") ++action;
    const std::string kind = action.key();
    const json& arg = action.value();
    if (IsPointerStep(kind)) {
        int id = 0;
        if (finger) {
            if (!finger->is_number_integer() || finger->get<int>() < 0) {
                Debug::LogError(where + ": \"finger\" is a number from 0");
                return false;
            }
            id = finger->get<int>();
        }
        return RunPointerStep(kind, arg, id, where);
    }
    // A misspelt pointer kind beside a "finger" ends here too, not at the unknown step error.
    if (finger) {
        Debug::LogError(where + ": \"finger\" belongs to a pointer step");
        return false;
    }
    if (kind == "wait") {
        if (!arg.is_number() || arg.get<double>() < 0 || arg.get<double>() > MaxStepSeconds) {
            Debug::LogError(where + ": \"wait\" takes seconds (a number from 0 to 3600)");
            return false;
        }
        // Rounds to the nearest whole frame: at 1/60 s a wait of 0.5 is 30 frames, and 0.005 comes
        // to 0.3 and so to none. The upper bound checked above means at most 216000 frames at that
        // rate.
        auto frames = static_cast<int>(std::lround(arg.get<double>() / frame));
        engine::FrameLoop::Run(frames, frame);
        return true;
    }
    if (kind == "set") {
        if (!arg.is_object()) {
            Debug::LogError(where + ": \"set\" takes {\"key\": value}");
            return false;
        }
        // Keys are applied in sorted order, not as written, and those applied before a refused one
        // stay in force.
        for (const auto& [key, value] : arg.items()) {
            // Settings are applied as text: a string goes without its JSON quotes, and other
            // values as JSON writes them, so 3 becomes "3".
            std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            if (!engine::RunnerSettings::Apply(key, text)) return false;
        }
        return true;
    }
    if (kind == "dump") {
        if (!arg.is_string()) {
            Debug::LogError(where + ": \"dump\" takes a file name");
            return false;
        }
        if (!engine::StateDump::Write(arg.get<std::string>())) return false;
        std::printf("Dump written to %s\n", arg.get<std::string>().c_str());
        return true;
    }
    if (kind == "key") {
        // A key pressed on one frame and let go on the next, like a tap.
        static const std::pair<const char*, engine::KeyCode> keys[] = {
            {"back", engine::KeyCode::Escape},   {"left", engine::KeyCode::LeftArrow},
            {"right", engine::KeyCode::RightArrow}, {"up", engine::KeyCode::UpArrow},
            {"down", engine::KeyCode::DownArrow}};
        // An argument that is no string matches no entry, so it gets the same error as an unknown
        // name.
        const auto* found = std::find_if(std::begin(keys), std::end(keys),
                                         [&](const auto& k) { return arg.is_string() && arg == k.first; });
        if (found == std::end(keys)) {
            Debug::LogError(where + ": \"key\" takes \"back\", \"left\", \"right\", \"up\" or \"down\"");
            return false;
        }
        // One frame runs between press and release. The release is pushed after it and has to wait
        // for a later step to run the next frame.
        engine::Input::PushKey(found->second);
        engine::FrameLoop::Step(frame);
        engine::Input::PushKeyUp(found->second);
        return true;
    }
    if (kind == "close") {
        // As the window's close button does; headless, the same request to quit.
        if (arg != true) {
            Debug::LogError(where + ": \"close\" takes true");
            return false;
        }
        // If the app is quitting after this frame, Run skips the remaining steps and still reports
        // success.
        if (!engine::Window::PushCloseEvent()) engine::Application::RequestQuit();
        engine::FrameLoop::Step(frame);
        return true;
    }
    if (kind == "screenshot") {
        if (!arg.is_string() || arg.get<std::string>().empty()) {
            Debug::LogError(where + ": \"screenshot\" takes a file name");
            return false;
        }
        const std::string& file = arg.get_ref<const std::string&>();
        // Both calls share the error string, and a failed capture skips the write, so the message
        // comes from whichever failed. No frame is stepped here, so a picture takes no game time.
        engine::Image image;
        std::string error;
        if (!engine::Screenshot::CaptureImage(image, error) || !image.WritePng(file, error)) {
            Debug::LogError(where + ": no screenshot " + file + ": " + error);
            return false;
        }
        std::printf("Screenshot written to %s\n", file.c_str());
        return true;
    }
    Debug::LogError(where + ": unknown step \"" + kind + "\"");
    return false;
}

// A new pointer kind has to be added here and in RunPointerStep, whose last branch sends any kind
// it does not name as an "up".
bool ScriptRunner::IsPointerStep(const std::string& kind) {
    return kind == "tap" || kind == "drag" || kind == "down" || kind == "move" || kind == "up";
}

// An empty result has already been logged, so callers just return false. An array that is not two
// numbers falls through to the string check and gets the format error.
std::optional<engine::Vector2> ScriptRunner::Target(const json& target, const std::string& where) {
    if (target.is_array() && target.size() == 2 && target[0].is_number() && target[1].is_number())
        return engine::Vector2(target[0].get<float>(), target[1].get<float>());
    if (!target.is_string()) {
        Debug::LogError(where + ": a target is \"Scene:/Path/To/Object\" or [x, y]");
        return std::nullopt;
    }
    const std::string& path = target.get_ref<const std::string&>();
    engine::GameObject* object = engine::StateDump::Find(path);
    if (!object) {
        Debug::LogError(where + ": no object " + path);
        return std::nullopt;
    }
    // The point is taken once; an object that moves afterwards is not followed.
    auto point = engine::ScreenPointOf(object);
    if (!point) Debug::LogError(where + ": " + path + " is not on screen");
    return point;
}

bool ScriptRunner::RunPointerStep(const std::string& kind, const json& arg, int finger, const std::string& where) {
    using engine::Input;
    using engine::PointerPhase;
    // One event and one frame each: a tap takes two frames, and a drag of the default 0.5 s takes
    // 32 at 1/60 s (down, 30 moves, up).
    auto press = [&](PointerPhase phase, const engine::Vector2& at) {
        Input::PushPointer(phase, finger, at);
        engine::FrameLoop::Step(frame);
    };
    if (kind == "drag") {
        const json* from = arg.is_object() && arg.contains("from") ? &arg["from"] : nullptr;
        const json* to = arg.is_object() && arg.contains("to") ? &arg["to"] : nullptr;
        if (!from || !to) {
            Debug::LogError(where + ": \"drag\" takes {\"from\": target, \"to\": target, \"seconds\": s}");
            return false;
        }
        const json* secondsJ = arg.contains("seconds") ? &arg["seconds"] : nullptr;
        if (secondsJ && (!secondsJ->is_number() || secondsJ->get<double>() > MaxStepSeconds)) {
            Debug::LogError(where + ": \"drag\" takes \"seconds\" as a number up to 3600");
            return false;
        }
        const double seconds = secondsJ ? secondsJ->get<double>() : 0.5;
        auto a = Target(*from, where);
        // Both ends are resolved before the finger goes down, so a missing target leaves no finger
        // pressed. The end point is therefore where the object stood before the drag began.
        auto b = a ? Target(*to, where) : std::nullopt;
        if (!a || !b) return false;
        press(PointerPhase::Down, *a);
        // One move a frame along the line, at least ten.
        int moves = std::max(10, static_cast<int>(std::lround(seconds / frame)));
        // Counting from 1 avoids sending the press point again, and the last move reaches the end
        // point before the release there. A drag of 0 seconds still makes ten moves, each a tenth
        // of the way.
        for (int i = 1; i <= moves; ++i) press(PointerPhase::Move, *a + (*b - *a) * (static_cast<float>(i) / moves));
        press(PointerPhase::Up, *b);
        return true;
    }
    auto at = Target(arg, where);
    if (!at) return false;
    if (kind == "tap") {
        press(PointerPhase::Down, *at);
        press(PointerPhase::Up, *at);
    } else {
        press(kind == "down" ? PointerPhase::Down : kind == "move" ? PointerPhase::Move : PointerPhase::Up, *at);
    }
    return true;
}

} // namespace playhouse
