// Start-up and the whole loop as a headless run lives it: process start to
// the menu's first frame, the menu → play scene change (the frames' work,
// not the curtain's wait), process start to the first frame in Playing in
// room 0, and the peak resident memory of the run.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bench/BenchHarness.h"
#include "engine/core/World.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"
#include "game/flow/GameManager.h"
#include "game/menu/MenuToRoom.h"

namespace {

const double processStartUs = bench::NowUs(); // before main: as near the process start as we get

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int MaxFrames = 60 * 60; // a minute of game time: far more than the loop needs

/// Frames until `done` holds; the wall time of each frame goes to `frameUs`. False on running out.
template <class Done>
bool RunUntil(Done done, std::vector<double>* frameUs = nullptr) {
    for (int i = 0; i < MaxFrames; ++i) {
        if (done()) return true;
        const double start = bench::NowUs();
        engine::FrameLoop::Step(FrameSeconds);
        if (frameUs) frameUs->push_back(bench::NowUs() - start);
    }
    return done();
}

bool SceneIsIn(const char* name) {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
    return scene && scene->isLoaded();
}

double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main() {
    const std::string dataDir = (std::filesystem::temp_directory_path() / "playhouse-bench-startup").string();
    std::filesystem::remove_all(dataDir);
    playhouse::Game::RegisterAll();
    engine::World world;
    engine::Random::InitState(1);
    if (!playhouse::Game::ApplySettings({"dataDir=" + dataDir, "audio=null"}) || !playhouse::Game::Start()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }

    if (!RunUntil([] { return SceneIsIn("Menu"); })) {
        std::fprintf(stderr, "the menu never came\n");
        return 1;
    }
    engine::FrameLoop::Step(FrameSeconds); // the menu's first frame
    const double menuUs = bench::NowUs() - processStartUs;

    engine::RunnerSettings::Apply("ads.close", "yes"); // the opening ad, if it is still up
    MenuToRoom* room0 = nullptr;
    for (MenuToRoom* button : world.FindObjectsOfType<MenuToRoom>())
        if (button->numRoom == 0) room0 = button;
    if (!room0) {
        std::fprintf(stderr, "the menu has no button for room 0\n");
        return 1;
    }
    room0->OnTap();
    std::vector<double> changeFrames;
    if (!RunUntil([] { return SceneIsIn("PlayScene"); }, &changeFrames)) {
        std::fprintf(stderr, "the play scene never came\n");
        return 1;
    }
    engine::FrameLoop::Step(FrameSeconds); // its first frame builds what it starts
    double changeWorkUs = 0, worstUs = 0;
    for (double us : changeFrames) {
        changeWorkUs += us;
        worstUs = std::max(worstUs, us);
    }

    const bool playing = RunUntil([&world] {
        GameManager* manager = world.FindObjectOfType<GameManager>();
        return manager && manager->gameState() == GameState::Playing;
    });
    const double playingUs = bench::NowUs() - processStartUs;

    bench::Stats one;
    one.count = 1;
    one.median = one.p90 = one.p99 = one.mean = one.min = one.max = menuUs;
    bench::PrintResult("startup_to_menu", 1, one, bench::Extras().Add("target_us", 150000));
    one.median = one.p90 = one.p99 = one.mean = one.min = one.max = changeWorkUs;
    bench::PrintResult("menu_to_play_scene_work", changeFrames.size(), one,
                       bench::Extras().Add("frames", changeFrames.size()).Add("worst_frame_us", worstUs).Add("target_us", 30000));
    one.median = one.p90 = one.p99 = one.mean = one.min = one.max = playingUs;
    bench::PrintResult("startup_to_playing_room0", 1, one,
                       bench::Extras().Add("reached", playing ? "yes" : "no").Add("peak_rss_mb", PeakResidentMb()).Add("target_rss_mb", 100));
    return 0;
}
