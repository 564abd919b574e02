#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace {

void Usage() {
    std::printf(
        "usage: playhouse [--headless] [--script FILE] [--dump FILE] [--set key=value]...\n"
        "  --headless     run without a window, as fast as it can\n"
        "  --script FILE  play a scenario {\"steps\": [...]}\n"
        "  --dump FILE    write the state of the run at its end\n"
        "  --set k=v      change a runner setting:\n");
    for (const auto& [key, help] : engine::RunnerSettings::List()) std::printf("      %-14s %s\n", key.c_str(), help.c_str());
}

} // namespace

int main(int argc, char** argv) {
    playhouse::Game::RegisterAll();
    bool headless = false;
    std::string script, dump;
    std::vector<std::string> settings;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", flag);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") headless = true;
        else if (a == "--script") script = value("--script");
        else if (a == "--dump") dump = value("--dump");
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

    engine::World world;
    engine::Random::InitState(1);
    if (!playhouse::Game::ApplySettings(settings)) return 2;

    // There is no window yet: without a scenario the game plays its demo
    // headless and says where the result went.
    bool demo = false;
    if (!headless || script.empty()) {
        if (!headless) std::printf("No window in this build yet: running headless.\n");
        if (script.empty()) {
            demo = true;
            script = engine::Application::dataPath() + "/scripts/demo.json";
            if (dump.empty()) dump = engine::Application::persistentDataPath() + "/demo-dump.json";
        }
    }

    if (!playhouse::Game::Start()) return 1;
    playhouse::ScriptRunner runner;
    if (!runner.Load(script)) return 2;
    bool ok = runner.Run();
    // A run always takes at least the frame that activates the first scene.
    if (engine::Time::frameCount() == 0) engine::FrameLoop::Step(1.0f / 60.0f);
    if (!dump.empty()) {
        if (!engine::StateDump::Write(dump)) return 1;
        std::printf("Dump written to %s\n", dump.c_str());
    }
    if (demo) std::printf("Demo finished after %d frames.\n", engine::Time::frameCount());
    return ok ? 0 : 1;
}
