#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/time/AsyncOperation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdType.h"

/// The first scene of the build: starts the services, loads the persistent
/// scene with its activation held back and fills a bar with the waiting
/// time. After `minWait` with the opening interstitial loaded, or at
/// `maxWaitTime` whatever happens, it shows that ad and lets the persistent
/// scene replace it. The bar shows the wait, and runs up to full just
/// before a hand-over at the minimum wait.
class LoadingScreen : public engine::Component {
public:
    static void Fields(engine::FieldTable<LoadingScreen>& t);

    static constexpr const char* NextScene = "PersistentScene";
    /// Seconds before an expected hand-over in which the bar eases up to full.
    static constexpr float FinishSeconds = 0.3f;

    /// The bar: a filled image whose fill is the value over its maximum.
    engine::Ref<engine::ui::Image> progressBar;
    engine::Ref<engine::ui::Text> progressText; ///< "40%"
    float maxWaitTime = 10.0f;                  ///< seconds; the bar's maximum
    float minWait = 5.0f;                       ///< seconds

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsOpenAdsReady() const { return isOpenAdsReady; }
    bool IsLoadNextScene() const { return isLoadNextScene; }
    /// Seconds waited so far, at most the bar's maximum.
    float BarValue() const { return barValue; }
    float BarMaxValue() const { return barMaxValue; }
    const engine::AsyncOperationPtr& Operation() const { return operation; }

private:
    void OnInterOpenLoaded(services::AdType type);
    void SetBar(float value);
    /// What the bar and its label show: the wait against the maximum, eased
    /// up to full in the last FinishSeconds before a hand-over at `minWait`.
    float DisplayedFill() const;
    void ShowFill(float fill);
    void RequestLoadNextScene();

    bool isOpenAdsReady = false;
    engine::AsyncOperationPtr operation;
    bool isLoadNextScene = false;
    float barValue = 0.0f;
    float barMaxValue = 1.0f;
    engine::Ref<services::AdManager> adManager;
    int adLoadedHandler = 0;
};
