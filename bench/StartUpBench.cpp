// Start-up and the whole loop as a headless run lives it: process start to
// the menu's first frame, the menu → play scene change (the frames' work,
// not the curtain's wait), process start to the first frame in Playing in
// room 0, and the peak resident memory of the run.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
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
#include "game/rooms/SceneController.h"

namespace {

const double staticInitUs = bench::NowUs(); // before main, after exec, loading and the libraries' set-up

/// When the kernel started this process, on the bench clock: the start time
/// from /proc/self/stat (clock ticks since boot, so up to a tick early) moved
/// from the boot clock onto the monotonic one. Null where /proc has none.
std::optional<double> ProcessStartUs() {
    std::ifstream stat("/proc/self/stat");
    std::string text;
    if (!std::getline(stat, text)) return std::nullopt;
    // The command name in parentheses may hold spaces: count fields after it.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) {
            const long ticks = sysconf(_SC_CLK_TCK);
            timespec boot{};
            if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return std::nullopt;
            const double startSinceBootUs = std::stod(field) * 1e6 / static_cast<double>(ticks);
            const double nowSinceBootUs = static_cast<double>(boot.tv_sec) * 1e6 + static_cast<double>(boot.tv_nsec) / 1e3;
            return bench::NowUs() - (nowSinceBootUs - startSinceBootUs);
        }
    return std::nullopt;
}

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
    const std::optional<double> kernelStartUs = ProcessStartUs();
    if (!kernelStartUs) std::fprintf(stderr, "no start time in /proc/self/stat: timing from the static initialisers\n");
    const double processStartUs = kernelStartUs.value_or(staticInitUs);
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
        auto* rooms = world.FindObjectOfType<SceneController>();
        return manager && manager->gameState() == GameState::Playing && rooms && rooms->GetActualRoomNumber() == 0;
    });
    const double playingUs = bench::NowUs() - processStartUs;

    bench::Stats one;
    one.count = 1;
    one.median = one.p90 = one.p99 = one.mean = one.min = one.max = menuUs;
    bench::PrintResult("startup_to_menu", 1, one,
                       bench::Extras()
                           .Add("from", kernelStartUs ? "proc_start" : "static_init")
                           .Add("before_main_us", staticInitUs - processStartUs)
                           .Add("tick_us", 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK))));
    one.median = one.p90 = one.p99 = one.mean = one.min = one.max = changeWorkUs;
    bench::PrintResult("menu_to_play_scene_work", changeFrames.size(), one,
                       bench::Extras().Add("frames", changeFrames.size()).Add("worst_frame_us", worstUs));
    one.median = one.p90 = one.p99 = one.mean = one.min = one.max = playingUs;
    bench::PrintResult("startup_to_playing_room0", 1, one,
                       bench::Extras().Add("reached", playing ? "yes" : "no").Add("peak_rss_mb", PeakResidentMb()));
    if (!playing) {
        std::fprintf(stderr, "no frame in Playing in room 0 within %d frames\n", MaxFrames);
        return 1;
    }
    return 0;
}
