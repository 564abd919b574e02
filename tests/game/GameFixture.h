#pragma once
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/flow/GameManager.h"
#include "game/flow/Intro.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/UIController.h"
#include "kit/KitComponents.h"
#include "services/SDKManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdsConsentController.h"
#include "services/ads/FamiliesMode.h"
#include "services/config/GameConfig.h"
#include "tests/support/TempDir.h"

namespace gametest {

/// Stands in for the ad manager and writes each request into a shared
/// journal, so a test sees it in order with the curtain's moves.
class RecordingAdManager : public services::AdManager {
public:
    void ShowAd(services::AdType adType, const std::string& position) override {
        Note(std::string("ShowAd ") + engine::EnumName(adType) + " " + position);
    }
    void HideMREC() override { Note("HideMREC"); }
    void LoadAdManual() override { Note("LoadAdManual"); }

    std::vector<std::string>* journal = nullptr;
    /// Whether the curtain was closing at each request.
    std::vector<bool> curtainAnimating;
    engine::Ref<BramwickCurtain> curtain;

private:
    void Note(std::string what) {
        if (journal) journal->push_back(std::move(what));
        curtainAnimating.push_back(curtain && curtain->isAnimating());
    }
};

/// Marks a test scene's object so a test can tell which scene is loaded.
class SceneMarker : public engine::Component {};

/// The persistent set-up built in code, a data folder of its own with a build
/// list of small scenes, and a fresh world per case.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override {
        engine::RegisterEngineComponents();
        BramwickKit::RegisterKitComponents();
        game::RegisterGameComponents();
        engine::ComponentRegistry::Register<SceneMarker>("SceneMarker");
        setenv("PLAYHOUSE_DATA", data.path.c_str(), 1);
        engine::Application::ResetForTests();
        engine::Application::SetDataDir((data.path / "user").string());
        engine::PlayerPrefs::ResetForTests();
        services::GameConfig::ResetForTests();
        // The cases here pin the ads to their rules without families mode; its own cases switch it on.
        services::FamiliesMode::defaultOn = false;
        GameManager::ResetForTests();
        UIController::ResetForTests();
        services::AdManager::ResetForTests();
        services::AdsConsentController::ResetForTests();
        services::SDKManager::ResetForTests();
        BramwickCurtain::ResetForTests();
        const char* marked = R"({"objects": [{"name": "Marker", "components": [{"type": "SceneMarker"}]}]})";
        data.Write("scenes/build.json", R"({"scenes": ["Persistent", "First", "Second"]})");
        data.Write("scenes/Persistent.scene.json", R"({"objects": []})");
        data.Write("scenes/First.scene.json", marked);
        data.Write("scenes/Second.scene.json", marked);
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    }
    void TearDown() override {
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        services::GameConfig::ResetForTests();
        services::FamiliesMode::ResetForTests();
    }

    static engine::RectTransform* Rect(engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->transform());
    }

    /// A curtain as the persistent scene lays it out: a root panel painted
    /// with the colour, five clouds where the designer left them (closed).
    BramwickCurtain* MakeCurtain(engine::Transform* parent) {
        engine::GameObject* canvas = engine::RectTransform::CreateObject("CurtainCanvas", parent);
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* go = engine::RectTransform::CreateObject("Curtain", canvas->transform());
        auto* c = go->AddComponent<BramwickCurtain>();
        engine::GameObject* root = engine::RectTransform::CreateObject("Root", go->transform());
        c->curtainRootGroup = Rect(root);
        c->partsToBeColored = {root->AddComponent<engine::ui::Image>(),
                               engine::RectTransform::CreateObject("Stripe", root->transform())
                                   ->AddComponent<engine::ui::Image>()};
        engine::Ref<engine::RectTransform>* slots[] = {&c->cloud_1, &c->cloud_2, &c->cloud_3, &c->cloud_4,
                                                       &c->cloud_5};
        for (std::size_t i = 0; i < 5; ++i) {
            engine::GameObject* cloud =
                engine::RectTransform::CreateObject("Cloud_" + std::to_string(i + 1), go->transform());
            Rect(cloud)->SetAnchoredPosition(BramwickCurtain::ClosedPositions[i]);
            *slots[i] = Rect(cloud);
        }
        return c;
    }

    /// GameManager, UIController with its curtain and buttons, and the
    /// recording ad manager, in a scene of their own; started with one frame.
    void MakePersistent(bool allowDebug = true) {
        world.SetActiveScene(world.CreateScene("Persistent", 0));
        auto* adsObject = engine::GameObject::Create("Ads");
        ads = adsObject->AddComponent<RecordingAdManager>();
        ads->journal = &journal;

        world.BeginBatch();
        engine::GameObject* managerObject = engine::GameObject::Create("GameManager");
        manager = managerObject->AddComponent<GameManager>();
        manager->allowDebug = allowDebug;
        engine::GameObject* uiObject = engine::GameObject::Create("UIController");
        ui = uiObject->AddComponent<UIController>();
        curtain = MakeCurtain(uiObject->transform());
        ui->curtain = curtain;
        buttons = engine::GameObject::Create("BtnGroup", uiObject->transform());
        buttons->SetActive(false);
        ui->btnGroup = buttons;
        ads->curtain = curtain;
        world.EndBatch();
        engine::FrameLoop::Step(Frame);
    }

    /// Loads a test scene at once, beside what is there.
    void LoadNow(const char* name) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive));
    }

    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (engine::Scene* s : world.scenes()) names.push_back(s->name());
        return names;
    }

    static void Seconds(float s) { engine::FrameLoop::RunSeconds(s, Frame); }
    static void Frames(int n) { engine::FrameLoop::Run(n, Frame); }

    bool RootActive() const { return curtain->curtainRootGroup->gameObject()->activeSelf(); }
    std::array<engine::RectTransform*, 5> Clouds() const {
        return {curtain->cloud_1.get(), curtain->cloud_2.get(), curtain->cloud_3.get(), curtain->cloud_4.get(),
                curtain->cloud_5.get()};
    }
    void ExpectCloudsAt(const std::array<engine::Vector2, 5>& where, float eps = 0.5f) const {
        const auto clouds = Clouds();
        for (std::size_t i = 0; i < clouds.size(); ++i) {
            SCOPED_TRACE("cloud_" + std::to_string(i + 1));
            EXPECT_NEAR(clouds[i]->anchoredPosition.x, where[i].x, eps);
            EXPECT_NEAR(clouds[i]->anchoredPosition.y, where[i].y, eps);
        }
    }

    testsupport::TempDir data;
    engine::World world;
    std::vector<std::string> journal;
    GameManager* manager = nullptr;
    UIController* ui = nullptr;
    BramwickCurtain* curtain = nullptr;
    engine::GameObject* buttons = nullptr;
    RecordingAdManager* ads = nullptr;
};

} // namespace gametest
