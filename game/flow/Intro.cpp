/*
 * Takes the game from the studio intro to its title screen. Start announces the Intro state,
 * applies the device settings and starts LoadLevel, which loads the first scene beside this one
 * but holds back its activation. Update waits for isVideoEnded and then, once only, releases the
 * held scene, hides the canvas and announces GameTitle. Two flags carry the control: isVideoEnded
 * opens the gate, isSceneLoaded shuts it for good.
 */
#include "game/flow/Intro.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"

void Intro::Fields(engine::FieldTable<Intro>& t) {
    t.Field("introClip", &Intro::introClip);
    t.Field("introCanvas", &Intro::introCanvas);
    t.Field("cloud_1", &Intro::cloud_1);
    t.Field("cloud_2", &Intro::cloud_2);
    t.Field("cloud_3", &Intro::cloud_3);
    t.Field("cloud_4", &Intro::cloud_4);
    t.Field("cloud_5", &Intro::cloud_5);
    t.State("isVideoEnded", &Intro::isVideoEnded);
    t.State("isSceneLoaded", &Intro::isSceneLoaded);
    t.Method("OnIntroStarted", &Intro::OnIntroStarted);
    t.Method("OnIntroEnded", &Intro::OnIntroEnded);
    t.Method("PlayDelayed", &Intro::PlayDelayed);
    t.Method("Show", &Intro::Show);
    t.Method("Hide", &Intro::Hide);
}

void Intro::Start() {
    if (GameManager* manager = GameManager::instance()) manager->SetGameState(GameState::Intro);
    ApplySettings();
    StartCoroutine(LoadLevel());
    isVideoEnded = true;
}

void Intro::ApplySettings() {
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::IPhonePlayer:
        // A width of 1333 gives level 1 and 1334 gives level 2. Android gets level 1 at any width,
        // and the desktop keeps the level it has.
        engine::QualitySettings::SetQualityLevel(engine::Screen::width < HighQualityMinWidth ? 1 : 2);
        break;
    case engine::RuntimePlatform::Android:
        engine::QualitySettings::SetQualityLevel(1);
        break;
    case engine::RuntimePlatform::Desktop:
        break;
    }
    engine::Application::targetFrameRate = 60;
}

engine::Routine Intro::LoadLevel() {
    GameManager* manager = GameManager::instance();
    // Without a name sceneLoader stays empty; Update allows for that and still moves on to
    // GameTitle.
    if (!manager || manager->firstSceneName.empty()) co_return;
    sceneLoader = engine::SceneManager::LoadSceneAsync(manager->firstSceneName, engine::LoadSceneMode::Additive);
    if (!sceneLoader) co_return;
    // Holds the scene back once it is loaded, until Update sets this to true.
    sceneLoader->allowSceneActivation = false;
    co_await sceneLoader;
}

void Intro::Update() {
    if (!isVideoEnded || isSceneLoaded) return;
    // Set before the hand-over, so later frames return at the first line.
    isSceneLoaded = true;
    if (sceneLoader) sceneLoader->allowSceneActivation = true;
    if (introCanvas) introCanvas->gameObject()->SetActive(false);
    if (GameManager* manager = GameManager::instance()) manager->SetGameState(GameState::GameTitle);
}

void Intro::OnIntroStarted() {
    GameManager* manager = GameManager::instance();
    if (manager && manager->soundKit) manager->soundKit->PlayClip(introClip.get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
}

void Intro::Show() { MoveClouds(ShowPositions); }
void Intro::Hide() { MoveClouds(HidePositions); }

void Intro::MoveClouds(const std::array<engine::Vector2, 5>& targets) {
    // In the order of the position tables: cloud_1 takes targets[0], which is (-1069, 547) for
    // Show. An unset cloud is skipped without shifting the others.
    engine::RectTransform* clouds[] = {cloud_1.get(), cloud_2.get(), cloud_3.get(), cloud_4.get(), cloud_5.get()};
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (clouds[i]) engine::Tweens::DOAnchorPos(clouds[i], targets[i], CloudSeconds).SetEase(engine::Ease::OutQuint);
}
