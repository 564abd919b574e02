// Offscreen frames of the render test scene at 1920 × 1080 on the GL device,
// and the CPU share of them spent building draw lists; then the same scene
// under a UI of 200 images and 20 texts, and the CPU time of the UI's draw
// list. Each at every step of the window's picture quality (the first step
// under the plain names), and the UI once more drawn element by element.
#include <cstdio>
#include <string>

#include "bench/BenchHarness.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace {

constexpr int WarmUpFrames = 10;
constexpr int Frames = 90;
constexpr int Width = 1920, Height = 1080;
constexpr int UiImages = 200, UiTexts = 20;

/// A grid of shapes and a column of labels over the whole screen.
void BuildUi() {
    auto* canvas = engine::RectTransform::CreateObject("Canvas")->AddComponent<engine::Canvas>();
    const char* sprites[] = {"Rect", "RoundedRect", "Circle", "Cloud", "Star", "Heart", "Arrow", "Pill"};
    auto place = [&](const char* name, float x, float y, float w, float h) {
        auto* go = engine::RectTransform::CreateObject(name, canvas->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x - Width / 2.0f, y - Height / 2.0f});
        return go;
    };
    for (int i = 0; i < UiImages; ++i) {
        auto* image = place("Image", 60.0f + (i % 20) * 95.0f, 60.0f + (i / 20) * 100.0f, 80, 80)
                          ->AddComponent<engine::ui::Image>();
        image->sprite = sprites[i % 8];
        const float t = static_cast<float>(i % 20) / 20.0f;
        image->color = {1.0f - 0.5f * t, 0.6f + 0.3f * t, 0.4f + 0.5f * t, 0.8f};
    }
    for (int i = 0; i < UiTexts; ++i) {
        auto* text = place("Text", 960, 40.0f + i * 50.0f, 900, 48)->AddComponent<engine::ui::Text>();
        text->text = "¡Hola! Olá, coração — label " + std::to_string(i);
        text->fontSize = 36;
        text->alignment = engine::ui::TextAnchor::MiddleCenter;
    }
}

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
    engine::Image image;
    const auto run = [&](const std::string& name, const std::string& listName, bool ui, int stepIndex) {
        const auto& step = engine::QualitySettings::frameSteps()[static_cast<std::size_t>(stepIndex)];
        system.ApplyStep(step);
        const int pw = engine::RenderSystem::Scaled(Width, step.scale), ph = engine::RenderSystem::Scaled(Height, step.scale);
        const engine::RenderTargetHandle target = device->CreateRenderTarget(pw, ph, step.samples, error);
        if (!target) {
            std::fprintf(stderr, "render: %s\n", error.c_str());
            return false;
        }
        bench::Samples frame, drawList;
        frame.Reserve(Frames);
        drawList.Reserve(Frames);
        int drawn = 0, items = 0;
        const double start = bench::NowUs();
        auto& overlay = engine::UiRenderer::Current();
        for (int i = 0; i < WarmUpFrames + Frames; ++i) {
            system.ResetStats();
            // Reading the picture back waits for the GPU to finish the frame, as presenting would.
            const double us = bench::TimeUs([&] {
                system.RenderScreen(device, target, Width, Height, pw, ph);
                device->ReadPixels(target, image);
            });
            if (i < WarmUpFrames) continue;
            frame.Add(us);
            drawList.Add(ui ? overlay.stats.buildUs : system.stats.drawListUs);
            drawn = ui ? overlay.stats.drawn : system.stats.drawn;
            items = overlay.stats.items;
        }
        const double seconds = (bench::NowUs() - start) / 1e6;
        device->DestroyRenderTarget(target);
        const bench::Stats fs = frame.Stats();
        bench::PrintResult(name, Frames, fs,
                           bench::Extras()
                               .Add("fps", 1e6 / fs.median)
                               .Add("step", step.name)
                               .Add("width", Width)
                               .Add("height", Height)
                               .Add("drawn_width", pw)
                               .Add("drawn_height", ph)
                               .Add("msaa", step.samples)
                               .Add("shadow_limit", step.shadowLimit)
                               .Add("draws", drawn)
                               .Add("ui_items", ui ? items : 0)
                               .Add("device", device->description())
                               .Add("wall_s", seconds));
        bench::PrintResult(listName, Frames, drawList.Stats(), bench::Extras().Add("draws", drawn));
        return true;
    };
    const auto suffix = [](int stepIndex) {
        std::string name = engine::QualitySettings::frameSteps()[static_cast<std::size_t>(stepIndex)].name;
        for (char& c : name)
            if (c == '-') c = '_';
        return stepIndex == 0 ? std::string() : "_" + name;
    };
    const int steps = static_cast<int>(engine::QualitySettings::frameSteps().size());
    for (int k = 0; k < steps; ++k)
        if (!run("render_frame" + suffix(k), "render_drawlist" + suffix(k), false, k)) return 1;
    BuildUi();
    for (int k = 0; k < steps; ++k)
        if (!run("render_ui_frame" + suffix(k), "render_ui_drawlist" + suffix(k), true, k)) return 1;
    engine::UiRenderer::Current().batching = false;
    if (!run("render_ui_frame_unbatched", "render_ui_drawlist_unbatched", true, 0)) return 1;
    return 0;
}
