/*
 * Decides when ads load and show, per format. Init starts the SDK and Start builds the units; once
 * the SDK is ready, LoadAdSequentially runs one loading routine per format that tries its units in
 * priority order. Units report back through the Trigger methods, which clear or raise penalties
 * and retry counts, schedule a retry or reload after a close. ShowAd picks among loaded units and
 * keeps the cooldown shared through lastAdShow, while a network monitor restarts loading after an
 * outage.
 */
#include "services/ads/AdManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "engine/core/EnumTable.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "services/ads/FamiliesMode.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/GameConfig.h"

namespace services {

using engine::Debug;

namespace {

std::string Name(AdType adType) { return std::string(engine::EnumName(adType)); }

std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

bool InternetReachable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

double Now() { return engine::Time::unscaledTimeAsDouble(); }

/// Seconds since `since`; a show never recorded lies infinitely far back.
double SecondsSince(const std::optional<double>& since) {
    return since ? Now() - *since : std::numeric_limits<double>::infinity();
}

} // namespace

void AdManager::Fields(engine::FieldTable<AdManager>& t) {
    t.State("isAdServiceInitialized", &AdManager::adServiceInitialized);
    t.State("IsCallLoadManual", &AdManager::isCallLoadManual);
    t.State("lastInternetReachable", &AdManager::lastInternetReachable);
}

void AdManager::Awake() {
    if (const AdConfigList* list = engine::Resources::Load<AdConfigList>("AdConfigList")) {
        adConfigList = list->adUnits;
    } else {
        // Without placements the manager still answers every call; it just has nothing to show.
        Debug::LogError("[AdManager] AdConfigList resource not found; no ad units");
    }
    Debug::Log("AdConfig loaded: " + std::to_string(adConfigList.size()) + " units");
}

void AdManager::Init() {
    // Once is enough: a second Init would subscribe its handlers twice.
    if (mediation) return;
    mediation = std::make_shared<GoogleAdmobMediation>();
    engine::Ref<AdManager> self(this);
    // Captures a Ref instead of this because the shared mediation can finish after the manager is
    // destroyed; the test then turns the late call into nothing.
    mediation->onInitDone.Add([self] {
        if (self) self->OnAdServiceInitDone();
    });
    // This handler holds a bare this, so OnDestroy must remove it by the stored number.
    appStateHandler = sdk::AdsClients::Current().ads().AppStateChanged.Add(
        [this](sdk::AppState state) { OnAppStateChanged(state); });
    mediation->Init();
}

void AdManager::Start() {
    for (const AdUnitConfig& config : adConfigList) {
        std::unique_ptr<AdUnit> unit = AdUnit::Create(config, this);
        // A repeated name replaces the earlier unit but keeps its place: names A, B, A leave the
        // second A first, then B. Place matters, as it breaks priority ties.
        auto it = std::find_if(adUnits.begin(), adUnits.end(), [&](const auto& u) { return u.first == config.adName; });
        if (it != adUnits.end())
            it->second = std::move(unit);
        else
            adUnits.emplace_back(config.adName, std::move(unit));
    }
    StartCoroutine(NetworkMonitorRoutine());
}

void AdManager::OnDestroy() {
    if (appStateHandler != 0) {
        sdk::AdsClients::Current().ads().AppStateChanged.Remove(appStateHandler);
        appStateHandler = 0;
    }
    SDKSingleton<AdManager>::OnDestroy();
}

void AdManager::OnAdServiceInitDone() {
    // Should the mediation report again, loads are asked for again, but listeners waiting for the
    // SDK hear only the first report.
    const bool first = !adServiceInitialized;
    adServiceInitialized = true;
    if (!GameConfig::InReview) InitializeAds();
    if (first) OnAdServiceInitialized.Raise();
}

// The scene with build index 0 asks for the opening ad at most and leaves the in-game formats to a
// later LoadAdManual; any other active scene, or none, asks for those formats straight away.
void AdManager::InitializeAds() {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->buildIndex() == 0) {
        // Children's apps open straight into play: no opening ad to wait for.
        if (FamiliesMode::IsOn())
            Debug::Log("[AdManager] Families mode: no InterstitialOpen at launch.");
        else
            LoadAdSequentially(AdType::InterstitialOpen);
    } else
        LoadAdManual();
}

void AdManager::LoadAdManual() {
    if (GameConfig::InReview || isCallLoadManual || !adServiceInitialized) return;
    // Set only past the checks, so a call made before the SDK is ready does not use up the one
    // effective call.
    isCallLoadManual = true;
    LoadAdSequentially(AdType::Interstitial);
    LoadAdSequentially(AdType::AppOpen);
}

std::vector<AdUnit*> AdManager::UnitsOf(AdType adType) const {
    std::vector<AdUnit*> out;
    for (const auto& [name, unit] : adUnits)
        if (unit->GetAdType() == adType) out.push_back(unit.get());
    return out;
}

AdUnit* AdManager::FindUnit(const std::string& adName) const {
    for (const auto& [name, unit] : adUnits)
        if (name == adName) return unit.get();
    return nullptr;
}

bool AdManager::IsAdReady(AdType adType) const {
    for (AdUnit* unit : UnitsOf(adType))
        if (unit->IsLoaded()) return true;
    return false;
}

bool AdManager::IsDurationInterstitialPass() const {
    return SecondsSince(lastAdShow) > static_cast<double>(GameConfig::AdDuration);
}

bool AdManager::IsDurationPanelBreak() const { return IsDurationInterstitialPass() && IsAdReady(AdType::Interstitial); }

bool AdManager::IsDurationCollapsePass() const {
    return SecondsSince(lastAdShowCollapse) > static_cast<double>(GameConfig::AdDurationNativeCollapse) &&
           IsAdReady(AdType::Native);
}

void AdManager::UpdateTimeShow() { lastAdShow = Now(); }

void AdManager::HideMREC() {
    for (AdUnit* unit : UnitsOf(AdType::MREC)) unit->HideMREC();
}

void AdManager::HideBanner() {
    for (AdUnit* unit : UnitsOf(AdType::Banner)) unit->HideBanner();
}

void AdManager::ShowAd(AdType adType, const std::string& position) {
    if (GameConfig::InReview || !adServiceInitialized) return;
    if (adType == AdType::InterstitialOpen && FamiliesMode::IsOn()) {
        Debug::Log("[AdManager] Families mode: no InterstitialOpen at launch.");
        return;
    }
    // Only this format is held back here: OnAppStateChanged tests the cooldown itself for AppOpen,
    // and a rewarded ad ignores it.
    if (adType == AdType::Interstitial && !IsDurationInterstitialPass()) {
        Debug::LogWarning("[AdManager] Interstitial cooldown not passed.");
        return;
    }
    AdUnit* best = nullptr;
    // A lower number wins and the strict comparison keeps the earlier unit on a tie: loaded units
    // with priorities 2, 1, 1 give the second.
    for (AdUnit* unit : UnitsOf(adType))
        if (unit->IsLoaded() && (!best || unit->GetPriority() < best->GetPriority())) best = unit;
    if (!best) {
        Debug::LogWarning("[AdManager] No loaded ad for type " + Name(adType));
        return;
    }
    best->ShowAd();
    // An interstitial counts from its close instead.
    if (adType == AdType::InterstitialOpen || adType == AdType::Rewarded || adType == AdType::AppOpen) UpdateTimeShow();

    std::string format = Name(adType);
    std::transform(format.begin(), format.end(), format.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (FirebaseManager* firebase = FirebaseManager::Instance())
        firebase->LogEvent("ad_" + format + "_" + position + "_show");
}

void AdManager::ShowReward(std::function<void()> onRewarded, const std::string& position) {
    OnUserEarnedReward = std::move(onRewarded);
    ShowAd(AdType::Rewarded, position);
}

void AdManager::OnAppStateChanged(sdk::AppState state) {
    if (state == sdk::AppState::Foreground && IsDurationInterstitialPass()) ShowAd(AdType::AppOpen, "");
}

void AdManager::LoadAdSequentially(AdType adType) {
    // The SDK's load calls are only valid once it is initialised; a run whose
    // consent was never given must not request anything at all.
    if (!adServiceInitialized) {
        Debug::Log("[AdManager] Ads SDK not initialised; " + Name(adType) + " not loaded.");
        return;
    }
    if (adType == AdType::MREC) HideMREC();
    if (adType == AdType::Banner) HideBanner();
    // One placement on screen at a time: the new view replaces the other kind.
    if (FamiliesMode::IsOn()) {
        if (adType == AdType::MREC) HideBanner();
        if (adType == AdType::Banner) HideMREC();
    }
    if (IsAdReady(adType)) {
        Debug::Log("[AdManager] AdType " + Name(adType) + " already has a loaded ad. Skip loading.");
        return;
    }
    // Routines don't remove their own entry, so the handle may belong to one that has ended.
    // Stopping a live one keeps two loaders from running for the same format.
    if (auto it = loadingRoutines.find(adType); it != loadingRoutines.end()) {
        StopCoroutine(it->second);
        loadingRoutines.erase(it);
    }
    loadingRoutines[adType] = StartCoroutine(SequentialLoadRoutine(adType));
}

// Tries one unit at a time, so a lower-ranked unit is asked only when those before it fail or stay
// silent. Units at MaxPenalty are left out, and the stable sort keeps configuration order on ties:
// with priorities 2, 1, 1 the second is tried first, then the third, then the first.
engine::Routine AdManager::SequentialLoadRoutine(AdType adType) {
    std::vector<AdUnit*> candidates;
    for (AdUnit* unit : UnitsOf(adType))
        if (unit->GetPenaltyScore() < AdUnit::MaxPenalty) candidates.push_back(unit);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const AdUnit* a, const AdUnit* b) { return a->GetPriority() < b->GetPriority(); });

    for (AdUnit* unit : candidates) {
        if (IsAdReady(adType)) co_return;
        if (unit->IsLoaded()) continue;

        bool finished = false;
        bool success = false;
        // Removed however the wait ends, a stopped routine included, so no
        // handler outlives the flags it writes.
        struct Subscription {
            AdManager* self;
            int loaded, failed;
            ~Subscription() {
                self->OnAdLoaded.Remove(loaded);
                self->OnAdFailedToLoad.Remove(failed);
            }
        } subscription{this,
                       OnAdLoaded.Add([&, adType](AdType t) {
                           if (t != adType) return;
                           finished = true;
                           success = true;
                       }),
                       OnAdFailedToLoad.Add([&, adType](AdType t, const sdk::AdError&) {
                           if (t == adType) finished = true;
                       })};

        // Called once both handlers are in place, in case it answers at once. They match by
        // format, not unit, so any answer for this format ends the wait; a failure leaves success
        // false and the loop moves on to the next unit.
        unit->LoadAd();
        // Silence costs about 10 seconds per unit, so three silent units take about 30. Nothing
        // here cancels the request that ran out of time.
        float remaining = LoadWaitSeconds;
        while (!finished && remaining > 0) {
            remaining -= engine::Time::deltaTime();
            co_await engine::NextFrame{};
        }
        // A break rather than co_return, so InterstitialOpen still raises its finish event, as it
        // does when every unit failed.
        if (success) break;
    }
    if (adType == AdType::InterstitialOpen) OnFinishLoadInterOpen.Raise();
}

// The report names only a format, so every unit of it is cleared, and before the event so that
// handlers see the reset counts.
void AdManager::TriggerAdLoaded(AdType adType) {
    for (AdUnit* unit : UnitsOf(adType)) {
        globalAdRetryController.ResetRetry(adType, unit->GetAdName());
        unit->ResetPenalty();
    }
    OnAdLoaded.Raise(adType);
}

void AdManager::TriggerAdFailedToLoad(AdType adType, const sdk::AdError& error) {
    // Raised first so that the loading routine learns of the failure even when the returns below
    // skip the retry.
    OnAdFailedToLoad.Raise(adType, error);
    if (adType == AdType::MREC || adType == AdType::InterstitialOpen) return;
    if (IsAdReady(adType)) return;

    const std::vector<AdUnit*> units = UnitsOf(adType);
    int highestRetry = 0;
    for (AdUnit* unit : units) {
        // Each report counts against all units of the format: two units failing in one pass bring
        // two increases to both, so RetryStopCount is reached sooner than with one unit.
        globalAdRetryController.IncreaseRetry(adType, unit->GetAdName());
        unit->IncreasePenalty();
        highestRetry = std::max(highestRetry, globalAdRetryController.GetRetryCount(adType, unit->GetAdName()));
    }
    if (highestRetry >= RetryStopCount) return;

    float delay = 0;
    for (AdUnit* unit : units) delay = std::max(delay, globalAdRetryController.GetRetryDelay(adType, unit->GetAdName()));
    StartRetry(adType, delay);
}

// The handle isn't kept, so several retries for one format can be pending; each ends without
// loading once an ad is ready.
void AdManager::StartRetry(AdType adType, float delay) { StartCoroutine(DelayedRetryRoutine(adType, delay)); }

engine::Routine AdManager::DelayedRetryRoutine(AdType adType, float delay) {
    Debug::Log("[AdManager] Retry coroutine started for " + Name(adType) + ", waiting " + OneDecimal(delay) + "s");
    float elapsed = 0;
    // With a delay of 2 and frames of 0.5 seconds this waits four frames; a delay of 0 goes on
    // without waiting for any.
    while (elapsed < delay) {
        if (IsAdReady(adType)) {
            Debug::Log("[AdManager] Ad " + Name(adType) + " loaded during retry delay. Abort retry.");
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (IsAdReady(adType)) co_return;
    Debug::Log("[AdManager] Retry loading " + Name(adType) + " now after delay.");
    LoadAdSequentially(adType);
}

void AdManager::TriggerAdClosed(AdType adType) {
    if (adType == AdType::Interstitial || adType == AdType::Rewarded || adType == AdType::AppOpen) {
        for (AdUnit* unit : UnitsOf(adType)) globalAdRetryController.ResetRetry(adType, unit->GetAdName());
        LoadAdSequentially(adType);
    }
    // Counts for every format and precedes the event, so a handler asking for an interstitial
    // already meets the new cooldown.
    lastAdShow = Now();
    OnAdClosed.Raise(adType);
}

engine::Routine AdManager::NetworkMonitorRoutine() {
    Debug::Log("[AdManager] Starting network monitor coroutine...");
    while (true) {
        const bool connected = InternetReachable();
        // lastInternetReachable starts true, so being online at launch is no recovery. A
        // connection returning just after a check is noticed about 5 seconds later and acted on 2
        // seconds after that, if still there.
        if (connected && !lastInternetReachable) {
            Debug::Log("[AdManager] Internet connection appears to be back. Validating...");
            co_await engine::WaitForSeconds{NetworkConfirmSeconds};
            if (InternetReachable()) {
                Debug::Log("[AdManager] Internet confirmed stable. Reloading ads...");
                OnNetworkRestored();
            }
        }
        lastInternetReachable = connected;
        co_await engine::WaitForSeconds{NetworkCheckSeconds};
    }
}

void AdManager::OnNetworkRestored() {
    Debug::Log("[AdManager] Network restored. Resetting penalties and retrying ad loads.");
    if (!adServiceInitialized) {
        // Nothing was loaded or penalised yet; the SDK's start-up does the first loads.
        Debug::Log("[AdManager] Ads SDK not initialised; nothing to reload.");
        return;
    }
    // Must precede the delays below, which are asked for after the retry counts are reset; the
    // penalty reset also lets units at MaxPenalty back into the loading routine.
    for (const auto& [name, unit] : adUnits) {
        Debug::Log("[AdManager] Resetting penalty and retry for Ad: " + name);
        unit->ResetPenalty();
        globalAdRetryController.ResetRetry(unit->GetAdType(), name);
    }
    for (AdType adType : {AdType::Interstitial, AdType::InterstitialOpen, AdType::Rewarded, AdType::AppOpen}) {
        for (AdUnit* unit : UnitsOf(adType)) {
            if (unit->IsLoaded()) continue;
            const float delay = globalAdRetryController.GetRetryDelay(adType, unit->GetAdName());
            Debug::Log("[AdManager] Scheduling retry for Ad: " + unit->GetAdName() + " after " + OneDecimal(delay) + "s");
            StartRetry(adType, delay);
        }
    }
    // Does the first in-game loads if no earlier call got through; otherwise it returns at once.
    LoadAdManual();
}

} // namespace services
