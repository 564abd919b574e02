// The runner's scenario files: read by the runner's own file reader and
// played on a world with one UI panel to aim at. Steps that write files
// (dump, screenshot) or point the run at other files are left out: they do
// what the scenario's author asks, on purpose.
#include <algorithm>
#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::array<std::string_view, 8> SafeSettings{"screen", "platform", "language", "reachability",
                                                       "version", "focus", "seed", "remoteConfig.fetch"};

/// Whether every step only plays input, waits and changes harmless settings.
bool Playable(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array()) return true;
    for (const auto& step : doc["steps"]) {
        if (!step.is_object()) continue;
        for (const auto& [kind, arg] : step.items()) {
            if (kind == "dump" || kind == "screenshot") return false;
            if (kind == "set" && arg.is_object())
                for (const auto& [key, value] : arg.items())
                    if (std::find(SafeSettings.begin(), SafeSettings.end(), key) == SafeSettings.end()) return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Init();
    playhouse::Game::RegisterAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!Playable(nlohmann::json::parse(data, data + size, nullptr, false))) return 0;
    const auto file = fuzzsupport::Root() / "script.json";
    fuzzsupport::WriteFile(file, data, size);
    engine::LogCapture quiet(fuzzsupport::Echo());
    engine::Application::ResetForTests();
    engine::Application::SetDataDir(fuzzsupport::UserDir().string());
    {
        engine::World world;
        world.SetActiveScene(world.CreateScene("Fuzz"));
        engine::GameObject* canvas = engine::RectTransform::CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* panel = engine::RectTransform::CreateObject("Panel", canvas->transform());
        static_cast<engine::RectTransform*>(panel->transform())->SetSizeDelta({400, 400});
        panel->AddComponent<engine::Graphic>();
        engine::FrameLoop::Step(1.0f / 60);
        playhouse::ScriptRunner runner;
        if (runner.Load(file.string())) runner.Run();
    }
    fuzzsupport::Clear(fuzzsupport::UserDir());
    return 0;
}
