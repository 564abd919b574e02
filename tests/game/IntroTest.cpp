/*
 * Checks the intro: the quality settings it applies, how its first frame brings in the first scene
 * and the title state, its cloud movements, its sound and the methods that animations call by
 * name. MakeIntro builds managers, curtain and intro without stepping a frame, so each test can
 * still alter the set-up before anything starts. After one frame the intro has announced both of
 * its states and released the first scene, which becomes active a frame later.
 */
#include "tests/game/GameFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "kit/SoundKit.h"

using engine::Application;
using engine::QualitySettings;
using engine::RuntimePlatform;

namespace gametest {
namespace {

// Needs no world, because ApplySettings works on static state alone. That state outlives a test,
// hence the reset of the application at the end.
TEST(GameIntroSettings, QualityFollowsThePlatformAndTheScreenWidth) {
    struct Case {
        RuntimePlatform platform;
        int width;
        int quality;
    };
    // The first two rows sit on either side of the limit: an iPhone 1334 wide gets level 2, one
    // pixel less gives 1. On Android width does not lift the level, as 2400 still gives 1.
    const Case cases[] = {
        {RuntimePlatform::IPhonePlayer, 1334, 2},
        {RuntimePlatform::IPhonePlayer, 1333, 1},
        {RuntimePlatform::IPhonePlayer, 2732, 2},
        {RuntimePlatform::Android, 2400, 1},
        {RuntimePlatform::Desktop, 800, 0}, // left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.platform)) + " " + std::to_string(c.width));
        // The reset also clears what the previous case left in the application, so each case has
        // to set the frame rate of 60 itself.
        Application::ResetForTests();
        Application::SetPlatform(c.platform);
        engine::Screen::width = c.width;
        // Neither phone platform ends at level 0, so finding 0 again on the desktop means that the
        // level was not touched.
        QualitySettings::SetQualityLevel(0);
        Intro::ApplySettings();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
        EXPECT_EQ(Application::targetFrameRate, 60);
    }
    Application::ResetForTests();
}

/// The persistent set-up plus the intro with its canvas and clouds.
class GameIntro : public GameFixture {
protected:
    /// Builds the intro next to the managers; nothing starts before the frame.
    void MakeIntro(const std::string& firstScene) {
        world.SetActiveScene(world.CreateScene("Persistent", 0));
        // The batch holds back the creation code until the references between manager, UI, curtain
        // and intro are in place.
        world.BeginBatch();
        manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->firstSceneName = firstScene;
        ui = engine::GameObject::Create("UIController")->AddComponent<UIController>();
        curtain = MakeCurtain(ui->transform());
        ui->curtain = curtain;
        engine::GameObject* introObject = engine::GameObject::Create("Intro");
        intro = introObject->AddComponent<Intro>();
        manager->bramwickIntro = introObject;
        engine::GameObject* canvas = engine::RectTransform::CreateObject("IntroCanvas", introObject->transform());
        intro->introCanvas = canvas->AddComponent<engine::Canvas>();
        engine::Ref<engine::RectTransform>* slots[] = {&intro->cloud_1, &intro->cloud_2, &intro->cloud_3,
                                                       &intro->cloud_4, &intro->cloud_5};
        for (std::size_t i = 0; i < 5; ++i)
            *slots[i] = Rect(engine::RectTransform::CreateObject("Cloud", canvas->transform()));
        world.EndBatch();
        // Subscribed before any frame is stepped, so the Intro state announced in the first one is
        // caught too. There is no owning component here; the lambda uses the fixture, which lives
        // as long as the test.
        manager->gameStateChanged.Subscribe(nullptr, [this] { states.push_back(manager->gameState()); });
    }
    std::array<engine::RectTransform*, 5> IntroClouds() const {
        return {intro->cloud_1.get(), intro->cloud_2.get(), intro->cloud_3.get(), intro->cloud_4.get(),
                intro->cloud_5.get()};
    }

    Intro* intro = nullptr;
    std::vector<GameState> states;
};

TEST_F(GameIntro, FirstFrameLetsTheFirstSceneInAndShowsTheTitle) {
    MakeIntro("First");
    // A single frame must carry the intro from its start to its end; the checks up to the next
    // Frames call allow it no second one.
    Frames(1);
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Intro, GameState::GameTitle}));
    EXPECT_TRUE(intro->videoEnded());
    EXPECT_TRUE(intro->sceneLoaded());
    EXPECT_FALSE(intro->introCanvas->gameObject()->activeSelf());
    ASSERT_TRUE(intro->sceneLoader);
    EXPECT_TRUE(intro->sceneLoader->allowSceneActivation);
    EXPECT_EQ(world.FindScene("First"), nullptr); // it activates on the next frame
    Frames(1);
    // Added beside the persistent scene, which keeps what nobody moved.
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Persistent", "First", "DontDestroyOnLoad"}));
    // The intro was created in "Persistent" but has moved to the scene that is kept, so a later
    // Single load will not take it away.
    EXPECT_EQ(intro->gameObject()->scene(), world.persistentScene());
    Frames(10);
    // Ten more frames would reveal a title announced again on each update.
    EXPECT_EQ(states.size(), 2u); // once only
}

TEST_F(GameIntro, WithoutAFirstSceneNothingLoadsAndTheTitleStillComes) {
    MakeIntro("");
    Frames(2);
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Intro, GameState::GameTitle}));
    // An empty first scene name means that no load is begun at all, so the loader stays unset and
    // must be tested before use.
    EXPECT_FALSE(intro->sceneLoader);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Persistent", "DontDestroyOnLoad"}));
}

TEST_F(GameIntro, ShowAndHideMoveTheFiveCloudsInFourTenths) {
    struct Case {
        const char* name;
        // A pointer to the member function lets both movements go through the same checks.
        void (Intro::*move)();
        const std::array<engine::Vector2, 5>& targets;
    };
    MakeIntro("");
    Frames(1);
    // Show runs first, so Hide sets out from the Show positions. The halfway check needs that
    // distance: from its own targets a movement would have nowhere to go.
    for (const Case& c : {Case{"Show", &Intro::Show, Intro::ShowPositions}, Case{"Hide", &Intro::Hide, Intro::HidePositions}}) {
        SCOPED_TRACE(c.name);
        // The canvas is off after the first frame; the moves do not depend on it.
        (intro->*c.move)();
        Seconds(0.2f);
        // After 0.2 of the 0.4 seconds the fourth cloud must still be more than one unit from its
        // target, which rules out a jump.
        EXPECT_GT(std::abs(IntroClouds()[3]->anchoredPosition.x - c.targets[3].x), 1.0f);
        Seconds(0.2f);
        const auto clouds = IntroClouds();
        for (std::size_t i = 0; i < clouds.size(); ++i) {
            EXPECT_NEAR(clouds[i]->anchoredPosition.x, c.targets[i].x, 0.5f);
            EXPECT_NEAR(clouds[i]->anchoredPosition.y, c.targets[i].y, 0.5f);
        }
    }
}

TEST_F(GameIntro, OnIntroStartedPlaysTheClipOnTheEffectsChannel) {
    MakeIntro("");
    auto* kit = engine::GameObject::Create("SoundKit")->AddComponent<BramwickKit::SoundKit>();
    manager->soundKit = kit;
    // The test owns the clip and the intro only refers to it, so it has to live until the last
    // check. With 44100 samples at 44100 a second it lasts one second and is still playing when
    // checked.
    std::unique_ptr<engine::AudioClip> clip = engine::AudioClip::Create("IntroJingle", 44100, 1, 44100);
    intro->introClip = clip.get();
    Frames(1);
    intro->OnIntroStarted();
    EXPECT_EQ(kit->sfxChannels[0]->clip.get(), clip.get());
    EXPECT_TRUE(kit->sfxChannels[0]->isPlaying());
    // Music and voice must stay silent, so the clip cannot have been sent to a wrong channel or to
    // several.
    for (const auto& music : kit->musicChannels) EXPECT_FALSE(music->isPlaying());
    for (const auto& voice : kit->voiceChannels) EXPECT_FALSE(voice->isPlaying());
}

TEST_F(GameIntro, AnimationBindingsEndTheIntroByName) {
    // Animations reach these methods through the registered names and not through the compiler, so
    // renaming one without its registration would break them unnoticed.
    const engine::FieldList& fields = engine::FieldsOf<Intro>();
    for (const char* method : {"OnIntroStarted", "OnIntroEnded", "PlayDelayed", "Show", "Hide"})
        EXPECT_NE(fields.FindMethod(method), nullptr) << method;
    MakeIntro("");
    for (const char* method : {"OnIntroEnded", "PlayDelayed"}) {
        SCOPED_TRACE(method);
        Intro* fresh = engine::GameObject::Create("Other")->AddComponent<Intro>();
        // An enabled intro would set the flag by itself in its first frame. Here it is disabled
        // and no frame follows its creation, so only the call by name can turn videoEnded from
        // false to true.
        fresh->SetEnabled(false); // no Start: only the binding sets the flag
        EXPECT_FALSE(fresh->videoEnded());
        fields.FindMethod(method)->call(fresh);
        EXPECT_TRUE(fresh->videoEnded());
    }
}

} // namespace
} // namespace gametest
