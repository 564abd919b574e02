/*
 * Polls the connection and shows or hides a popup when it changes. Start hides the panel, binds
 * its button and launches the polling coroutine, which compares each reading with isConnected and
 * acts on differences only. ShowPopup and HidePopup share one tween handle, so the newer animation
 * replaces the older one. The button takes a separate path: through the parental gate to
 * OpenSystemSettings, which catches and logs a failure. OnDestroy gives back the app-state handler
 * and stops the tween.
 */
#include "game/ui/NetworkPopupManager.h"

#include <exception>
#include <stdexcept>

#include "engine/core/EnumTable.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/UIController.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/GameConfig.h"

using engine::Debug;
using engine::Vector3;

namespace {

void LogEvent(const char* name) {
    // Without a Firebase manager the event is dropped, so the popup works without analytics.
    if (services::FirebaseManager* firebase = services::FirebaseManager::Instance()) firebase->LogEvent(name);
}

bool Reachable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

/// The Android Wi-Fi settings screen. This build has no bridge to Android
/// activities, so on every platform it reports that there is nothing to open.
void StartWifiSettingsActivity() {
    throw std::runtime_error("no Android activity bridge on " +
                             std::string(engine::ToString(engine::Application::platform())));
}

} // namespace

void NetworkPopupManager::Fields(engine::FieldTable<NetworkPopupManager>& t) {
    t.Field("popupPanel", &NetworkPopupManager::popupPanel);
    t.Field("wifiIcon", &NetworkPopupManager::wifiIcon);
    t.Field("okButton", &NetworkPopupManager::okButton);
    t.Field("checkInterval", &NetworkPopupManager::checkInterval);
    t.State("isConnected", &NetworkPopupManager::isConnected);
    t.Method("RequestSystemSettings", &NetworkPopupManager::RequestSystemSettings);
}

// The root is kept, not just this object, because a child goes away together with its parent.
void NetworkPopupManager::Awake() { engine::DontDestroyOnLoad(transform()->root()->gameObject()); }

void NetworkPopupManager::Start() {
    if (popupPanel) {
        // Scale zero matches the start of the show animation, and the panel stays inactive until
        // the first loss of connection.
        popupPanel->transform()->SetLocalScale(Vector3{0, 0, 0});
        popupPanel->SetActive(false);
    }
    if (okButton) okButton->onClick.Subscribe(this, [this] { RequestSystemSettings(); });
    StartCoroutine(CheckNetworkRoutine());
    appStateHandler = services::sdk::AdsClients::Current().ads().AppStateChanged.Add(
        [self = engine::Ref<NetworkPopupManager>(this)](services::sdk::AppState state) {
            if (self) self->OnAppStateChanged(state);
        });
}

void NetworkPopupManager::OnDestroy() {
    // Zero stands for no handler, as when the object is destroyed before Start has run.
    if (appStateHandler != 0) services::sdk::AdsClients::Current().ads().AppStateChanged.Remove(appStateHandler);
    appStateHandler = 0;
    popupTween.Kill();
}

engine::Routine NetworkPopupManager::CheckNetworkRoutine() {
    // Read once: a later remote value does not start the checks.
    if (!services::GameConfig::IsRequireInternet) co_return;
    Debug::Log("CheckNetworkRoutine started");
    while (true) {
        // Waiting comes first, so nothing is checked at launch. With the default of 2 s, a
        // connection lost at 3 s is noticed at about 4 s.
        co_await engine::WaitForSeconds{checkInterval};
        const bool reachable = Reachable();
        // isConnected starts as true, so a device online from the start triggers nothing, while
        // one that starts offline gets the popup at the first check.
        if (reachable == isConnected) continue;
        isConnected = reachable;
        if (reachable) HidePopup();
        else ShowPopup();
    }
}

void NetworkPopupManager::ShowPopup() {
    Debug::Log("ShowPopup called");
    if (!popupPanel) return;
    popupPanel->SetActive(true);
    popupPanel->transform()->SetLocalScale(Vector3{0, 0, 0});
    // A hide still running must stop here, or its completion would switch off the panel just
    // shown.
    popupTween.Kill();
    popupTween = engine::Tweens::DOScale(popupPanel->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    LogEvent("internet_show_popup");
}

void NetworkPopupManager::HidePopup() {
    Debug::Log("HidePopup called");
    if (!popupPanel) return;
    popupTween.Kill();
    popupTween = engine::Tweens::DOScale(popupPanel->transform(), 0.0f, 0.3f)
                     .SetEase(engine::Ease::InBack)
                     .OnComplete([panel = popupPanel] {
                         if (panel) panel->SetActive(false);
                     });
    LogEvent("internet_hide_popup");
}

void NetworkPopupManager::RequestSystemSettings() {
    // The settings are a link out of the game: only a grown-up past the gate may follow it.
    UIController* ui = UIController::instance();
    if (!ui || !ui->parentalGate) {
        Debug::LogWarning("[NetworkPopupManager] No parental gate: the network settings stay closed.");
        return;
    }
    // The gate answers later, when this object may no longer exist, so the callback checks a Ref.
    engine::Ref<NetworkPopupManager> self(this);
    ui->parentalGate->Show(GateReason, [self] {
        if (self) self->OpenSystemSettings();
    });
}

void NetworkPopupManager::OpenSystemSettings() {
    try {
        // StartWifiSettingsActivity throws on every platform, so control passes to the warning and
        // then on to the log and event below.
        StartWifiSettingsActivity();
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("[NetworkPopupManager] The Wi-Fi settings could not be opened: ") + e.what());
    }
    Debug::Log(">>OpenSystemSettings called");
    LogEvent("internet_show_setting");
}

void NetworkPopupManager::OnAppStateChanged(services::sdk::AppState state) {
    // App-state changes are only logged, and do not trigger a connection check.
    if (services::GameConfig::IsRequireInternet) Debug::Log(std::string(">>>>>>>>>>>AppState: ") + engine::EnumName(state));
}
