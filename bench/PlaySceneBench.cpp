// The play scene as the child plays it: the persistent scene and the play
// scene loaded through the game's own registration, every room furnished,
// five characters standing in the kitchen and one drag in progress (the
// finger held down and moving every frame). Reports milliseconds per frame
// split into our components, tweens and the physics step, and the same with
// 4x and 16x the interactables (every room cloned beside the house). Then
// the same world's physics stepped alone for as many frames, the cookie
// following the path it took, to show what the game adds on top of Bullet.
// The dock is open (the child's usual screen), and the game reads and writes
// a fresh temporary data folder, never the player's own.
// PLAYHOUSE_BENCH_PICTURES=0 leaves out the GL pictures (quick frame figures).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bench/BenchHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"
#include "engine/ui/UiRenderer.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/characters/CharacterSelectionDockSlider.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;

constexpr float Frame = 1.0f / 60;
constexpr int WarmUpFrames = 600;
constexpr int Frames = 1800;
constexpr CharacterName Names[] = {CharacterName::COCO, CharacterName::NEIL, CharacterName::MIA, CharacterName::GUS,
                                   CharacterName::MATT};

bool PicturesWanted() {
    const char* v = std::getenv("PLAYHOUSE_BENCH_PICTURES");
    return !v || std::string(v) != "0";
}

/// A finger's tap on the dock's handle, as a child opens it; the buttons it shows.
int OpenDock(World& world, Camera& camera) {
    auto* slider = world.FindObjectOfType<CharacterSelectionDockSlider>();
    if (!slider) return false;
    if (!slider->dockOpened) {
        const Vector3 at = camera.WorldToScreenPoint(slider->transform()->position());
        Input::PushPointer(PointerPhase::Down, 1, {at.x, at.y});
        FrameLoop::Step(Frame);
        Input::PushPointer(PointerPhase::Up, 1, {at.x, at.y});
        FrameLoop::RunSeconds(1.0f, Frame);
    }
    if (!slider->dockOpened || !slider->selectionDock) return -1;
    return static_cast<int>(slider->selectionDock->activeButtonsValue().size());
}

bool Load(World& world, const std::string& name) {
    Json document;
    if (!SceneLoader::ReadJsonFile(Application::dataPath() + "/scenes/" + name + ".scene.json", document)) return false;
    return SceneLoader::LoadInto(world.CreateScene(name), document, name);
}

/// Every room `copies - 1` more times far to the right of the house, each copy
/// on its own floor; a copy's view shows when the original's does. A copy is
/// numbered past the house's rooms: with no camera place of its own, its
/// things and characters are not lost for lying out of the house camera's picture.
void CloneRooms(SceneController& controller, int copies) {
    int number = static_cast<int>(SceneController::ArrivalSlot.size());
    for (int room = 0; room < 6; ++room) {
        RoomController* original = controller.GetRoom(room);
        for (int c = 1; c < copies; ++c) {
            GameObject* copy = Instantiate(original->gameObject(), original->transform()->parent());
            const Vector3 at = original->transform()->position();
            copy->transform()->SetPosition({at.x + 200.0f * static_cast<float>(c), at.y, at.z});
            copy->GetComponent<RoomController>()->RoomNumber = number;
            // Its characters belong to the copy, not to the house's room.
            for (Character* character : copy->GetComponentsInChildren<Character>(true))
                character->ActualRoomNumber = number;
            ++number;
        }
    }
}

/// The physics step alone, frame by frame, as the frame loop runs it but with
/// no input, components, tweens or render; the cookie is steered along
/// `path` as the drag steered it (backwards), so the same bodies get pushed.
void StepPhysicsAlone(Rigidbody& cookie, const std::vector<Vector3>& path, bench::Samples& into) {
    // Back along the path from where the drag left it, so no frame jumps.
    for (auto target = path.rbegin(); target != path.rend(); ++target) {
        cookie.SetVelocity((*target - cookie.position()) / Frame);
        into.Add(bench::TimeUs([] { FrameLoop::StepPhysicsOnly(Frame); }));
    }
}

/// The picture of the held-cookie frame on the GL device (llvmpipe here),
/// with the room's shadows at the High size and with them off.
struct Picture {
    bench::Samples frame;
    int drawCalls = 0, shadowCasters = 0, uiDraws = 0, uiItems = 0;
};
constexpr int PictureFrames = 40, PictureWarmUp = 5;

struct Run {
    bench::Samples frame, components, tweens, physics, rest, physicsAlone;
    Picture shadowsOn, shadowsOff;
    std::vector<Picture> steps; // one per QualitySettings::frameSteps()
    std::string device;
    long long interactables = 0;
    int dynamicBodies = 0, awakeBodies = 0, busy = 0, dockButtons = 0;
};

bool Measure(int copies, Run& out) {
    Application::ResetForTests();
    testsupport::TempDir data; // what the game writes goes here, never to the player's folder
    if (data.path.empty()) {
        std::fprintf(stderr, "play scene bench: no temporary data folder\n");
        return false;
    }
    Application::SetDataDir(data.path.string());
    playhouse::Game::RegisterAll();
    SceneController::ResetForTests();
    Random::InitState(7);
    World world;
    if (!Load(world, "PersistentScene") || !Load(world, "PlayScene")) return false;
    world.SetActiveScene(world.FindScene("PlayScene"));
    FrameLoop::Step(Frame);
    auto* controller = world.FindObjectOfType<SceneController>();
    auto* prefab = Resources::Load<GameObject>("Prefabs/Character");
    if (!controller || !prefab) return false;

    // Into the kitchen, the camera panned to its left half; the characters
    // stand to the right, away from the finger, so the cookie is not eaten up.
    controller->ChangeRoom(1);
    FrameLoop::RunSeconds(4.5f, Frame);
    RoomController* kitchen = controller->GetActualRoom();
    // Cloned once the kitchen shows, so the kitchen's copies are live too.
    CloneRooms(*controller, copies);
    FrameLoop::Run(60, Frame);
    // The scene's own five characters, made only where a scene has none; the
    // room copies keep theirs.
    std::vector<Character*> characters = world.FindObjectsOfType<Character>();
    std::erase_if(characters, [](const Character* c) {
        return c->ActualRoomNumber >= static_cast<int>(SceneController::ArrivalSlot.size());
    });
    for (std::size_t i = characters.size(); i < 5; ++i) {
        GameObject* go = Instantiate(prefab, {}, {});
        go->GetComponent<Character>()->CharacterName = Names[i];
        characters.push_back(go->GetComponent<Character>());
    }
    for (std::size_t i = 0; i < characters.size(); ++i) {
        Character* character = characters[i];
        if (character->isCharacterInDock) character->OnCharacterPulledFromDock();
        character->transform()->SetPosition({9.5f + 4.0f + 1.5f * static_cast<float>(i), 0.02f, -3.0f});
        if (!kitchen->CheckIfCharacterIsInRoom(character)) kitchen->OnCharacterJoined(character);
    }
    FrameLoop::Run(60, Frame);

    Camera* camera = Camera::main();
    out.dockButtons = camera ? OpenDock(world, *camera) : -1;
    if (out.dockButtons < 0) {
        std::fprintf(stderr, "play scene bench: the dock did not open\n");
        return false;
    }

    // The finger takes the cookie off the table and keeps moving.
    Transform* touch = kitchen->transform()->Find("View/Props/Cookie/Touch");
    if (!touch) return false;
    GameObject* cookie = touch->gameObject();
    const Vector3 grab = camera->WorldToScreenPoint(cookie->transform()->position());
    Input::PushPointer(PointerPhase::Down, 0, {grab.x, grab.y});
    int frame = 0;
    auto moveFinger = [&] {
        const float t = static_cast<float>(frame++) * Frame;
        Input::PushPointer(PointerPhase::Move, 0,
                           {grab.x - 300.0f + 200.0f * std::sin(t * 1.3f), grab.y + 60.0f + 50.0f * std::cos(t * 0.9f)});
    };
    for (int i = 0; i < WarmUpFrames; ++i) {
        moveFinger();
        FrameLoop::Step(Frame);
    }
    auto* drag = cookie->GetComponent<InteractableDragAndDrop>();
    if (!drag || !drag->IsDragging) {
        std::fprintf(stderr, "the drag did not take hold of the cookie\n");
        return false;
    }

    for (auto* s : {&out.frame, &out.components, &out.tweens, &out.physics, &out.rest, &out.physicsAlone})
        s->Reserve(Frames);
    Rigidbody* cookieBody = drag->Interactable ? drag->Interactable->Rigidbody.get() : nullptr;
    if (!cookieBody) return false;
    std::vector<Vector3> path;
    path.reserve(Frames);
    FrameProfile profile;
    for (int i = 0; i < Frames; ++i) {
        moveFinger();
        profile = {};
        FrameLoop::profile = &profile;
        const double took = bench::TimeUs([] { FrameLoop::Step(Frame); });
        FrameLoop::profile = nullptr;
        out.frame.Add(took);
        out.components.Add(profile.components);
        out.tweens.Add(profile.tweens);
        out.physics.Add(profile.physics);
        out.rest.Add(took - profile.physics);
        path.push_back(cookieBody->position());
    }
    if (!drag->IsDragging) {
        std::fprintf(stderr, "the drag ended while measuring\n");
        return false;
    }
    for (Interactable* it : world.FindObjectsOfType<Interactable>()) {
        out.interactables += it->gameObject()->activeInHierarchy();
        out.busy += it->GetBusy(); // held, stored or popping back: a churn of returns shows here
    }
    for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>()) out.dynamicBodies += !rb->isKinematic();
    out.awakeBodies = Physics::awakeBodyCount();
    StepPhysicsAlone(*cookieBody, path, out.physicsAlone);
    if (copies == 1 && PicturesWanted()) {
        std::string error;
        auto device = engine::Graphics::OffscreenDevice(error);
        const int width = 1920, height = 1080;
        const engine::RenderTargetHandle target = device ? device->CreateRenderTarget(width, height, 4, error) : engine::RenderTargetHandle{};
        if (!target) {
            std::fprintf(stderr, "play scene bench: no GL picture: %s\n", error.c_str());
            return false;
        }
        out.device = device->description();
        engine::Screen::width = width;
        engine::Screen::height = height;
        auto& system = world.Service<engine::RenderSystem>();
        engine::Image image;
        for (auto [size, into] : {std::pair{2048, &out.shadowsOn}, std::pair{0, &out.shadowsOff}}) {
            engine::QualitySettings::SetShadowResolution(size);
            into->frame.Reserve(PictureFrames);
            for (int i = 0; i < PictureWarmUp + PictureFrames; ++i) {
                system.ResetStats();
                device->drawCalls = 0;
                // Reading the picture back waits for the frame to finish, as presenting would.
                const double us = bench::TimeUs([&] {
                    system.RenderScreen(device, target, width, height);
                    device->ReadPixels(target, image);
                });
                if (i < PictureWarmUp) continue;
                into->frame.Add(us);
                into->drawCalls = device->drawCalls;
                into->shadowCasters = system.stats.shadowCasters;
            }
        }
        engine::QualitySettings::Reset();
        device->DestroyRenderTarget(target);
        // Each step of the window's picture, as the window would draw it.
        const auto& steps = engine::QualitySettings::frameSteps();
        out.steps.resize(steps.size());
        for (std::size_t k = 0; k < steps.size(); ++k) {
            system.ApplyStep(steps[k]);
            const int pw = engine::RenderSystem::Scaled(width, steps[k].scale);
            const int ph = engine::RenderSystem::Scaled(height, steps[k].scale);
            const engine::RenderTargetHandle picture = device->CreateRenderTarget(pw, ph, steps[k].samples, error);
            if (!picture) return false;
            Picture& into = out.steps[k];
            into.frame.Reserve(PictureFrames);
            for (int i = 0; i < PictureWarmUp + PictureFrames; ++i) {
                system.ResetStats();
                device->drawCalls = 0;
                const double us = bench::TimeUs([&] {
                    system.RenderScreen(device, picture, width, height, pw, ph);
                    device->ReadPixels(picture, image);
                });
                if (i < PictureWarmUp) continue;
                into.frame.Add(us);
                into.drawCalls = device->drawCalls;
                into.shadowCasters = system.stats.shadowCasters;
                into.uiDraws = engine::UiRenderer::Current().stats.drawn;
                into.uiItems = engine::UiRenderer::Current().stats.items;
            }
            device->DestroyRenderTarget(picture);
        }
        system.ApplyStep(steps.front());
    }
    Input::PushPointer(PointerPhase::Up, 0, {grab.x, grab.y});
    FrameLoop::Step(Frame);
    return true;
}

} // namespace

int main() {
    double single = 0;
    for (int copies : {1, 4, 16}) {
        Run run;
        if (!Measure(copies, run)) {
            std::fprintf(stderr, "play scene bench: set-up failed at %dx\n", copies);
            return 1;
        }
        const bench::Stats frame = run.frame.Stats();
        if (copies == 1) single = frame.median;
        const std::string name = "play_scene_" + std::to_string(copies) + "x";
        bench::PrintResult(name, Frames, frame,
                           bench::Extras()
                               .Add("interactables_active", run.interactables)
                               .Add("interactables_busy", run.busy)
                               .Add("dock_buttons", run.dockButtons)
                               .Add("dynamic_bodies", run.dynamicBodies)
                               .Add("awake_bodies", run.awakeBodies)
                               .Add("components_median_us", run.components.Stats().median)
                               .Add("tweens_median_us", run.tweens.Stats().median)
                               .Add("physics_median_us", run.physics.Stats().median)
                               .Add("physics_p99_us", run.physics.Stats().p99)
                               .Add("physics_alone_median_us", run.physicsAlone.Stats().median)
                               .Add("physics_alone_p99_us", run.physicsAlone.Stats().p99)
                               .Add("frame_vs_physics_alone",
                                    run.physicsAlone.Stats().median > 0 ? frame.median / run.physicsAlone.Stats().median : 0.0)
                               .Add("not_physics_median_us", run.rest.Stats().median)
                               .Add("growth_vs_1x", single > 0 ? frame.median / single : 0.0));
        if (copies != 1) continue;
        for (auto [picture, on] : {std::pair{&run.shadowsOn, true}, std::pair{&run.shadowsOff, false}}) {
            const bench::Stats ps = picture->frame.Stats();
            bench::PrintResult(on ? "play_scene_picture_shadows_on" : "play_scene_picture_shadows_off", PictureFrames, ps,
                               bench::Extras()
                                   .Add("width", 1920)
                                   .Add("height", 1080)
                                   .Add("shadow_map", on ? 2048 : 0)
                                   .Add("draw_calls", picture->drawCalls)
                                   .Add("shadow_casters", picture->shadowCasters)
                                   .Add("device", run.device));
        }
        const auto& steps = engine::QualitySettings::frameSteps();
        for (std::size_t k = 0; k < run.steps.size(); ++k) {
            const Picture& picture = run.steps[k];
            std::string stepName = steps[k].name;
            for (char& c : stepName)
                if (c == '-') c = '_';
            const bench::Stats ps = picture.frame.Stats();
            bench::PrintResult("play_scene_picture_" + stepName, PictureFrames, ps,
                               bench::Extras()
                                   .Add("fps", 1e6 / ps.median)
                                   .Add("width", 1920)
                                   .Add("height", 1080)
                                   .Add("drawn_width", engine::RenderSystem::Scaled(1920, steps[k].scale))
                                   .Add("drawn_height", engine::RenderSystem::Scaled(1080, steps[k].scale))
                                   .Add("msaa", steps[k].samples)
                                   .Add("shadow_limit", steps[k].shadowLimit)
                                   .Add("draw_calls", picture.drawCalls)
                                   .Add("ui_draws", picture.uiDraws)
                                   .Add("ui_items", picture.uiItems)
                                   .Add("shadow_casters", picture.shadowCasters)
                                   .Add("device", run.device));
        }
    }
    return 0;
}
