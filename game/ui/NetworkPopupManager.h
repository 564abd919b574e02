#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/sdk/IAdsSdk.h"

/// While the device is offline and the configuration requires internet,
/// covers the screen with a no-internet popup; it goes away by itself when
/// the connection returns. Connectivity is looked at every `checkInterval`
/// seconds. Its button asks for the system's network settings, a link out
/// of the game that only a grown-up may follow. It stays across scene loads.
class NetworkPopupManager : public engine::Component {
public:
    static void Fields(engine::FieldTable<NetworkPopupManager>& t);

    /// The reason the parental gate is shown with for the settings link.
    static constexpr const char* GateReason = "NetworkSettings";

    engine::Ref<engine::GameObject> popupPanel; ///< scaled from 0 to 1 when shown
    engine::Ref<engine::ui::Image> wifiIcon;    ///< part of the look only
    engine::Ref<engine::ui::Button> okButton;   ///< asks for the network settings
    float checkInterval = 2.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowPopup();
    void HidePopup();
    /// The button: the settings link goes through the parental gate.
    void RequestSystemSettings();
    /// Opens the system's Wi-Fi settings; a failure is logged, never thrown.
    void OpenSystemSettings();

    bool IsConnected() const { return isConnected; }

private:
    engine::Routine CheckNetworkRoutine();
    void OnAppStateChanged(services::sdk::AppState state);

    bool isConnected = true;
    engine::TweenHandle popupTween;
    int appStateHandler = 0;
};
