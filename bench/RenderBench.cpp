// Offscreen frames of the render test scene at 1920 × 1080 on the GL device,
// and the CPU share of them spent building draw lists.
#include <cstdio>
#include <string>

#include "bench/BenchHarness.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneLoader.h"

namespace {

constexpr int WarmUpFrames = 20;
constexpr int Frames = 300;
constexpr int Width = 1920, Height = 1080;

} // namespace

int main() {
    engine::RegisterEngineComponents();
    std::string error;
    auto device = engine::Graphics::OffscreenDevice(error);
    if (!device) {
        std::fprintf(stderr, "render: %s\n", error.c_str());
        return 1;
    }
    engine::World world;
    engine::Scene* scene = world.CreateScene("RenderTest");
    world.SetActiveScene(scene);
    engine::Json doc;
    const std::string file = engine::Application::dataPath() + "/scenes/RenderTest.scene.json";
    if (!engine::SceneLoader::ReadJsonFile(file, doc) || !engine::SceneLoader::LoadInto(scene, doc, file)) return 1;
    engine::Screen::width = Width;
    engine::Screen::height = Height;

    auto& system = world.Service<engine::RenderSystem>();
    const engine::RenderTargetHandle target = device->CreateRenderTarget(Width, Height, 4, error);
    if (!target) {
        std::fprintf(stderr, "render: %s\n", error.c_str());
        return 1;
    }
    bench::Samples frame, drawList;
    frame.Reserve(Frames);
    drawList.Reserve(Frames);
    engine::Image image;
    int drawn = 0;
    const double start = bench::NowUs();
    for (int i = 0; i < WarmUpFrames + Frames; ++i) {
        system.ResetStats();
        // Reading the picture back waits for the GPU to finish the frame, as presenting would.
        const double us = bench::TimeUs([&] {
            system.RenderScreen(device, target, Width, Height);
            device->ReadPixels(target, image);
        });
        if (i < WarmUpFrames) continue;
        frame.Add(us);
        drawList.Add(system.stats.drawListUs);
        drawn = system.stats.drawn;
    }
    const double seconds = (bench::NowUs() - start) / 1e6;
    device->DestroyRenderTarget(target);

    const bench::Stats fs = frame.Stats();
    bench::PrintResult("render_frame", Frames, fs,
                       bench::Extras()
                           .Add("fps", 1e6 / fs.median)
                           .Add("width", Width)
                           .Add("height", Height)
                           .Add("msaa", 4)
                           .Add("draws", drawn)
                           .Add("device", device->description())
                           .Add("wall_s", seconds));
    bench::PrintResult("render_drawlist", Frames, drawList.Stats(), bench::Extras().Add("draws", drawn));
    return 0;
}
