// Offscreen frames of the render test scene at 1920 × 1080 on the GL device,
// and the CPU share of them spent building draw lists; then the same scene
// under a UI of 200 images and 20 texts, and the CPU time of the UI's draw
// list. Each at every step of the window's picture quality (the first step
// under the plain names), and the UI once more drawn element by element.
// Last, the furnished kitchen of the play scene with the character dock open,
// as the child sees it, at every step.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/Game.h"
#include "bench/BenchHarness.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "game/characters/CharacterSelectionDockSlider.h"
#include "game/rooms/SceneController.h"

namespace {

constexpr int WarmUpFrames = 10;
constexpr int Frames = 90;
constexpr int Width = 1920, Height = 1080;
constexpr int UiImages = 200, UiTexts = 20;
constexpr int PlaySceneFrames = 40;
int onlyStep = -1; // "step=NAME" measures that step alone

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

/// The scene's frames at step `stepIndex` into a picture of that step: one
/// RESULT line for the frame and one for the CPU time of its draw list.
bool RunStep(const std::shared_ptr<engine::RenderDevice>& device, const std::string& name, const std::string& listName,
             bool ui, int stepIndex, int frames = Frames) {
    auto& system = engine::World::Current().Service<engine::RenderSystem>();
    if (onlyStep >= 0 && stepIndex != onlyStep) return true;
    std::string error;
    const auto& step = engine::QualitySettings::frameSteps()[static_cast<std::size_t>(stepIndex)];
    system.ApplyStep(step);
    const int pw = engine::RenderSystem::Scaled(Width, step.scale), ph = engine::RenderSystem::Scaled(Height, step.scale);
    const engine::RenderTargetHandle target = device->CreateRenderTarget(pw, ph, step.samples, error);
    if (!target) {
        std::fprintf(stderr, "render: %s\n", error.c_str());
        return false;
    }
    bench::Samples frame, drawList;
    frame.Reserve(static_cast<std::size_t>(frames));
    drawList.Reserve(static_cast<std::size_t>(frames));
    int drawn = 0, items = 0, calls = 0, casters = 0, uiDraws = 0, merged = 0;
    engine::Image image;
    const double start = bench::NowUs();
    auto& overlay = engine::UiRenderer::Current();
    for (int i = 0; i < WarmUpFrames + frames; ++i) {
        // The game goes on between pictures, as in the window (not timed).
        engine::FrameLoop::Step(1.0f / 60);
        system.ResetStats();
        device->drawCalls = 0;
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
        calls = device->drawCalls;
        casters = system.stats.shadowCasters;
        uiDraws = overlay.stats.drawn;
        merged = system.stats.merged;
    }
    const double seconds = (bench::NowUs() - start) / 1e6;
    device->DestroyRenderTarget(target);
    system.ApplyStep(engine::QualitySettings::frameSteps().front());
    const bench::Stats fs = frame.Stats();
    bench::PrintResult(name, static_cast<std::size_t>(frames), fs,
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
                           .Add("draw_calls", calls)
                           .Add("shadow_casters", casters)
                           .Add("merged", merged)
                           .Add("ui_draws", uiDraws)
                           .Add("ui_items", ui ? items : 0)
                           .Add("device", device->description())
                           .Add("wall_s", seconds));
    bench::PrintResult(listName, static_cast<std::size_t>(frames), drawList.Stats(), bench::Extras().Add("draws", drawn));
    return true;
}

std::string Suffix(int stepIndex) {
    std::string name = engine::QualitySettings::frameSteps()[static_cast<std::size_t>(stepIndex)].name;
    for (char& c : name)
        if (c == '-') c = '_';
    return stepIndex == 0 ? std::string() : "_" + name;
}

int StepCount() { return static_cast<int>(engine::QualitySettings::frameSteps().size()); }

bool RenderTestScene(const std::shared_ptr<engine::RenderDevice>& device) {
    engine::World world;
    engine::Scene* scene = world.CreateScene("RenderTest");
    world.SetActiveScene(scene);
    engine::Json doc;
    const std::string file = engine::Application::dataPath() + "/scenes/RenderTest.scene.json";
    if (!engine::SceneLoader::ReadJsonFile(file, doc) || !engine::SceneLoader::LoadInto(scene, doc, file)) return false;
    engine::Screen::width = Width;
    engine::Screen::height = Height;
    for (int k = 0; k < StepCount(); ++k)
        if (!RunStep(device, "render_frame" + Suffix(k), "render_drawlist" + Suffix(k), false, k)) return false;
    BuildUi();
    for (int k = 0; k < StepCount(); ++k)
        if (!RunStep(device, "render_ui_frame" + Suffix(k), "render_ui_drawlist" + Suffix(k), true, k)) return false;
    engine::UiRenderer::Current().batching = false;
    const bool ok = RunStep(device, "render_ui_frame_unbatched", "render_ui_drawlist_unbatched", true, 0);
    engine::UiRenderer::Current().batching = true;
    return ok;
}

bool LoadScene(engine::World& world, const std::string& name) {
    engine::Json document;
    if (!engine::SceneLoader::ReadJsonFile(engine::Application::dataPath() + "/scenes/" + name + ".scene.json", document))
        return false;
    return engine::SceneLoader::LoadInto(world.CreateScene(name), document, name);
}

/// The kitchen, furnished, its five characters parked in the dock and the
/// dock opened by a tap on its handle, as a child opens it.
bool PlayScene(const std::shared_ptr<engine::RenderDevice>& device) {
    using namespace engine;
    constexpr float Frame = 1.0f / 60;
    // Whatever the scene saves goes to a folder of its own, not the player's.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("playhouse-bench-" + std::to_string(::getpid()));
    Application::ResetForTests();
    Application::SetDataDir(folder.string());
    playhouse::Game::RegisterAll();
    SceneController::ResetForTests();
    Random::InitState(7);
    bool ok = false;
    {
        World world;
        Screen::width = Width;
        Screen::height = Height;
        if (!LoadScene(world, "PersistentScene") || !LoadScene(world, "PlayScene")) return false;
        world.SetActiveScene(world.FindScene("PlayScene"));
        FrameLoop::Step(Frame);
        auto* controller = world.FindObjectOfType<SceneController>();
        auto* slider = world.FindObjectOfType<CharacterSelectionDockSlider>();
        Camera* camera = Camera::main();
        if (!controller || !slider || !slider->dragger || !camera) {
            std::fprintf(stderr, "render: the play scene has no room controller, dock handle or camera\n");
            return false;
        }
        controller->ChangeRoom(1);
        FrameLoop::RunSeconds(4.5f, Frame);
        const Vector3 handle = camera->WorldToScreenPoint(slider->dragger->position());
        Input::PushPointer(PointerPhase::Down, 0, {handle.x, handle.y});
        FrameLoop::Step(Frame);
        Input::PushPointer(PointerPhase::Up, 0, {handle.x, handle.y});
        FrameLoop::RunSeconds(1.5f, Frame);
        if (!slider->dockOpened) {
            std::fprintf(stderr, "render: a tap on the dock's handle did not open it\n");
            return false;
        }
        // Long enough for what stands still to be merged, as a child sees the room after a moment.
        auto& system = world.Service<RenderSystem>();
        {
            const auto& last = QualitySettings::frameSteps().back();
            system.ApplyStep(last);
            const int pw = RenderSystem::Scaled(Width, last.scale), ph = RenderSystem::Scaled(Height, last.scale);
            std::string error;
            const RenderTargetHandle target = device->CreateRenderTarget(pw, ph, last.samples, error);
            if (!target) return false;
            for (int i = 0; i < StaticBatch::SettleFrames + 20; ++i) {
                FrameLoop::Step(Frame);
                system.RenderScreen(device, target, Width, Height, pw, ph);
            }
            device->DestroyRenderTarget(target);
            system.ApplyStep(QualitySettings::frameSteps().front());
        }
        ok = true;
        for (int k = 0; k < StepCount() && ok; ++k)
            ok = RunStep(device, "render_play_scene" + Suffix(k), "render_play_scene_drawlist" + Suffix(k), false, k,
                         PlaySceneFrames);
        // The same frames with every draw on its own, for comparison.
        system.staticBatching = false;
        for (int k = 0; k < StepCount() && ok; ++k)
            ok = RunStep(device, "render_play_scene_unmerged" + Suffix(k), "render_play_scene_drawlist_unmerged" + Suffix(k),
                         false, k, PlaySceneFrames);
        system.staticBatching = true;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return ok;
}

} // namespace

/// Arguments pick the parts to run ("scene", "play"; without either, both)
/// and "step=NAME" one step of the picture alone.
int main(int argc, char** argv) {
    bool scene = false, play = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        scene = scene || arg == "scene";
        play = play || arg == "play";
        if (arg.rfind("step=", 0) == 0) onlyStep = engine::QualitySettings::FrameStepNamed(arg.substr(5));
    }
    if (!scene && !play) scene = play = true;
    engine::RegisterEngineComponents();
    std::string error;
    auto device = engine::Graphics::OffscreenDevice(error);
    if (!device) {
        std::fprintf(stderr, "render: %s\n", error.c_str());
        return 1;
    }
    if (scene && !RenderTestScene(device)) return 1;
    if (play && !PlayScene(device)) return 1;
    return 0;
}
