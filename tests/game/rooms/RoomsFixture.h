/*
 * Builds a small play scene in code and gives tests short ways to drive and read it. SetUp resets
 * the static state, catches analytics posts in a list and hands the kits to the manager; a test
 * then calls MakePlayScene itself, so it can act before the scene exists or leave one room out.
 * ChangeAndArrive moves the camera and lets the move end, while ShownViews, CameraX, State and
 * PostsNamed read the outcome. TearDown undoes the global settings.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "kit/AnalyticsKit.h"
#include "kit/SoundKit.h"
#include "tests/game/GameFixture.h"

namespace gametest {

/// One analytics post as the kit's sink received it.
struct Post {
    std::string name;
    BramwickKit::AnalyticsData data;
};

/// The persistent set-up with a sound kit and an analytics kit whose posts
/// are kept, and a play scene of six rooms side by side (slots 6 and 7
/// empty), three tracks and the five band loops, all built in code.
class RoomsFixture : public GameFixture {
protected:
    // Lengths of Track0 to Track2, by the same index as in their names.
    static constexpr float TrackSeconds[3] = {3.0f, 4.0f, 5.0f};

    void SetUp() override {
        GameFixture::SetUp();
        SceneController::ResetForTests();
        engine::RenderSettings::Reset();
        // The sink holds a pointer to this fixture, so it must be taken out again before the
        // fixture is gone.
        BramwickKit::AnalyticsKit::SetSink(
            [this](const std::string& name, const BramwickKit::AnalyticsData& eventData) { posts.push_back({name, eventData}); });
        MakePersistent();
        kit = engine::GameObject::Create("SoundKit")->AddComponent<BramwickKit::SoundKit>();
        manager->soundKit = kit;
        manager->analyticsKit = engine::GameObject::Create("AnalyticsKit")->AddComponent<BramwickKit::AnalyticsKit>();
    }
    void TearDown() override {
        // Cleared before the rest is taken down, so a late post cannot reach the list of a fixture
        // that is going away.
        BramwickKit::AnalyticsKit::SetSink(nullptr);
        engine::RenderSettings::Reset();
        GameFixture::TearDown();
    }

    // Makes a clip of constant value, 48000 samples a second: 3 s gives 144000. The fixture keeps
    // ownership, so the returned pointer is good until the fixture is destroyed.
    engine::AudioClip* Clip(const std::string& name, float seconds) {
        clips.push_back(engine::AudioClip::FromSamples(
            name, std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.2f), 1, 48000));
        return clips.back().get();
    }

    /// Builds the play scene and starts it with one frame; `emptySlot`
    /// leaves that room number without a controller.
    void MakePlayScene(int emptySlot = -1) {
        world.SetActiveScene(world.CreateScene("PlayScene"));
        world.BeginBatch();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->transform()->SetLocalPosition({0, 5, -9.7f});
        cam->transform()->SetEulerAngles({22, 0, 0});
        camera = cam->AddComponent<engine::Camera>();
        camera->isMainCamera = true;

        scene = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
        scene->MainCamera = camera;
        for (int i = 0; i < 6; ++i) {
            // The default of -1 matches no index, so all six rooms are built.
            if (i == emptySlot) continue;
            engine::GameObject* roomObject = engine::GameObject::Create("Room" + std::to_string(i));
            auto* room = roomObject->AddComponent<RoomController>();
            room->RoomNumber = i;
            room->RoomLightIntensity = 0.8f;
            engine::GameObject* view = engine::GameObject::Create("View", roomObject->transform());
            // Only room 0, where the scene starts, is shown at first.
            view->SetActive(i == 0);
            room->RoomView = view->transform();
            // The slot must equal the room number, since GetRoom looks rooms up by number.
            scene->RoomList[static_cast<std::size_t>(i)] = room;
        }
        for (int i = 0; i < 3; ++i) scene->Musics.emplace_back(Clip("Track" + std::to_string(i), TrackSeconds[i]));
        for (const char* name : {"Drum", "Guitar", "Keyboard", "Tambourine", "Trumpet"})
            scene->TheatreInstruments.emplace_back(Clip(name, 8.0f));
        world.EndBatch();
        Frames(1);
    }

    RoomController* Room(int n) const { return scene->GetRoom(n); }
    // Needs a room with a controller; ShownViews tests for one before it asks.
    bool ViewShown(int n) const { return Room(n)->RoomView->gameObject()->activeSelf(); }
    // Goes through rooms 0 to 5 in rising order, so the result can be compared with a plain list.
    // Slots 6 and 7 are not looked at.
    std::vector<int> ShownViews() const {
        std::vector<int> shown;
        for (int i = 0; i < 6; ++i)
            if (Room(i) && ViewShown(i)) shown.push_back(i);
        return shown;
    }
    float CameraX() const { return camera->transform()->localPosition().x; }
    GameState State() const { return manager->gameState(); }

    /// Moves and waits until the move has ended (1 s and a frame).
    void ChangeAndArrive(int delta) {
        // The delta is a step from the current room and not a room number: 2 from room 1 leads to
        // room 3.
        scene->ChangeRoom(delta);
        Seconds(SceneController::MoveSeconds + Frame);
    }

    // Returns copies in the order the posts arrived, so the last one is the newest.
    std::vector<Post> PostsNamed(const std::string& name) const {
        std::vector<Post> found;
        for (const Post& p : posts)
            if (p.name == name) found.push_back(p);
        return found;
    }

    BramwickKit::SoundKit* kit = nullptr;
    engine::Camera* camera = nullptr;
    SceneController* scene = nullptr;
    // Each clip has its own allocation, so pointers handed out earlier stay valid while the vector
    // grows.
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    std::vector<Post> posts;
};

} // namespace gametest
