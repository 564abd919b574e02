/*
 * Loads the next scene in the background with its activation held back, while a bar counts the
 * seconds waited. Awake prepares the bar and listens for the opening ad, Start queues the load,
 * and Update advances the bar and asks for the hand-over. That request is granted once, and only
 * when the load has reached ReadyProgress. With the ad in, asking begins at minWait; without it,
 * when maxWaitTime has run out; in families mode, from the first update.
 */
#include "game/loading/LoadingScreen.h"

#include <algorithm>
#include <string>

#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "services/SDKManager.h"
#include "services/ads/FamiliesMode.h"

using engine::Debug;
using services::AdType;

namespace {
/// The engine holds a load whose activation waits at this progress.
constexpr float ReadyProgress = 0.9f;
} // namespace

void LoadingScreen::Fields(engine::FieldTable<LoadingScreen>& t) {
    t.Field("progressBar", &LoadingScreen::progressBar);
    t.Field("progressText", &LoadingScreen::progressText);
    t.Field("maxWaitTime", &LoadingScreen::maxWaitTime);
    t.Field("minWait", &LoadingScreen::minWait);
    t.State("isOpenAdsReady", &LoadingScreen::isOpenAdsReady);
    t.State("isLoadNextScene", &LoadingScreen::isLoadNextScene);
    t.State("barValue", &LoadingScreen::barValue);
    t.State("barMaxValue", &LoadingScreen::barMaxValue);
}

void LoadingScreen::Awake() {
    // The bar is measured in seconds, so its maximum is the longest wait.
    barMaxValue = maxWaitTime;
    SetBar(0.0f);
    if (services::SDKManager* sdk = services::SDKManager::Instance()) sdk->Init();
    if (services::AdManager* ads = services::AdManager::Instance()) {
        adManager = ads;
        // The handler captures this object, so its id is kept for OnDestroy to remove it.
        adLoadedHandler = ads->OnAdLoaded.Add([this](AdType type) { OnInterOpenLoaded(type); });
    }
    Debug::Log("Register value..............");
}

void LoadingScreen::Start() {
    if (operation) return;
    Debug::Log("Calling LoadSceneAsync");
    operation = engine::SceneManager::LoadSceneAsync(NextScene, engine::LoadSceneMode::Single);
    // Otherwise the new scene would take over as soon as it is loaded, cutting short the wait for
    // the ad.
    if (operation) operation->allowSceneActivation = false;
}

void LoadingScreen::OnInterOpenLoaded(AdType type) {
    if (type != AdType::InterstitialOpen) return;
    Debug::Log(">>>>>>>>>>OnInterOpenLoaded<<<<<<<<<<<");
    isOpenAdsReady = true;
}

void LoadingScreen::SetBar(float value) {
    barValue = std::clamp(value, 0.0f, std::max(barMaxValue, 0.0f));
    // A maximum of zero counts as a full bar, which avoids dividing by zero.
    const float fill = barMaxValue > 0.0f ? barValue / barMaxValue : 1.0f;
    if (progressBar) progressBar->fillAmount = fill;
}

float LoadingScreen::DisplayedFill() const {
    const float fill = barMaxValue > 0.0f ? barValue / barMaxValue : 1.0f;
    // With the ad in, the hand-over comes at the minimum wait: the bar runs
    // up to full over the last moments instead of stopping half-way.
    const float from = minWait - FinishSeconds;
    if (!isOpenAdsReady || barValue < from) return fill;
    const float s = std::clamp((barValue - from) / FinishSeconds, 0.0f, 1.0f);
    // Fast at first and slow at the end: half-way through, s = 0.5 gives 0.75, so a plain fill of
    // 0.4 is shown as 0.4 + 0.6 * 0.75 = 0.85.
    const float eased = 1.0f - (1.0f - s) * (1.0f - s);
    return fill + (1.0f - fill) * eased;
}

void LoadingScreen::ShowFill(float fill) {
    if (progressBar) progressBar->fillAmount = fill;
    if (progressText) progressText->text = std::to_string(engine::Mathf::RoundToInt(fill * 100.0f)) + "%";
}

void LoadingScreen::Update() {
    if (isLoadNextScene || !operation) return;
    if (services::FamiliesMode::IsOn()) {
        // No opening ad to wait for: hand over as soon as the scene is ready.
        SetBar(barValue + engine::Time::deltaTime());
        ShowFill(DisplayedFill());
        RequestLoadNextScene();
        return;
    }
    if (barValue < barMaxValue) {
        SetBar(barValue + engine::Time::deltaTime());
        ShowFill(DisplayedFill());
        if (barValue < minWait) return;
        if (!isOpenAdsReady) return;
        RequestLoadNextScene();
    } else {
        Debug::Log("LoadNextScene endtime............ ");
        // Runs again every frame from here on until the load is far enough to be handed over.
        RequestLoadNextScene();
    }
}

void LoadingScreen::RequestLoadNextScene() {
    Debug::Log("Request LoadNextScene.........");
    // Returning early leaves isLoadNextScene false, so Update simply asks again on the next frame.
    if (!operation || operation->progress() < ReadyProgress || isLoadNextScene) return;
    Debug::Log(">>>>>>>>>> LoadNextScene.........");
    // From here on Update returns at once, so the ad and the activation are not requested twice.
    isLoadNextScene = true;
    SetBar(barMaxValue);
    if (progressText) progressText->text = "100%";
    if (services::AdManager* ads = adManager.get(); ads && !services::FamiliesMode::IsOn())
        ads->ShowAd(AdType::InterstitialOpen, "");
    operation->allowSceneActivation = true;
}

void LoadingScreen::OnDestroy() {
    // Without this the ad manager could call into a destroyed screen.
    if (services::AdManager* ads = adManager.get()) ads->OnAdLoaded.Remove(adLoadedHandler);
    adLoadedHandler = 0;
}
