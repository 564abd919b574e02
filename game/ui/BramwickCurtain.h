#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/time/AsyncOperation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

/// The full-screen cover of every scene change: five clouds move in over a
/// coloured panel and out again. `Show`/`Hide` close and open it around a
/// callback; `LoadingScene` does the same for routines that drive a load
/// themselves. Each `Show` paints the panel in the next colour of the table.
/// A canvas group on the root panel, when there is one, fades in as the
/// clouds close and out as they open, so an opening never ends in a cut.
class BramwickCurtain : public engine::Component {
public:
    static void Fields(engine::FieldTable<BramwickCurtain>& t);

    static constexpr int ColorCount = 8;
    /// Seconds of every cloud movement.
    static constexpr float MoveSeconds = 1.0f;
    static constexpr std::array<engine::Vector2, 5> ClosedPositions{
        {{-703, 506}, {219, 204}, {934, 552}, {-621, -621}, {879, -412}}};
    static constexpr std::array<engine::Vector2, 5> OpenPositions{
        {{-1606, 1069}, {-219, 1205}, {2123, 1217}, {-1753, -1163}, {2123, -1063}}};

    engine::Ref<engine::RectTransform> curtainRootGroup; ///< on while closed or moving
    engine::Ref<engine::ui::Image> starBackground;
    engine::Ref<engine::ui::Image> logo; ///< the studio's heart, drawn over the clouds
    std::vector<engine::Ref<engine::ui::Image>> partsToBeColored; ///< painted with the current colour
    engine::Ref<engine::RectTransform> cloud_1;
    engine::Ref<engine::RectTransform> cloud_2;
    engine::Ref<engine::RectTransform> cloud_3;
    engine::Ref<engine::RectTransform> cloud_4;
    engine::Ref<engine::RectTransform> cloud_5;

    /// Red, green, blue in 0–1; alpha is always 1.
    const std::array<std::array<float, 3>, ColorCount> curtainColors{{
        {1.0f, 0.82f, 0.0f},
        {1.0f, 0.529f, 0.196f},
        {0.98f, 0.255f, 0.196f},
        {1.0f, 0.314f, 0.706f},
        {0.549f, 0.431f, 0.784f},
        {0.0f, 0.784f, 1.0f},
        {0.196f, 0.882f, 0.784f},
        {0.745f, 0.871f, 0.275f},
    }};

    /// The row in use, shared by every curtain for the whole run.
    static int colorIndex;

    void Start() override;

    /// Advances to the next row unless `isFirstTime`, wraps after the last,
    /// and paints `partsToBeColored`.
    void ChangeColor(bool isFirstTime);
    /// Closes in 1 s, then runs `afterShow` once. Ignored, and `afterShow`
    /// dropped, while the curtain is animating.
    void Show(std::function<void()> afterShow);
    /// Opens in 1 s, the very first time too (the game's first picture is
    /// the closed curtain). A given load may activate at once, without
    /// waiting for the clouds.
    void Hide(engine::AsyncOperationPtr sceneLoader);
    /// Hide(none) after 1 s, unless a closing has begun in that second.
    void HideWithDelay();
    /// Closes (true) or opens (false) for a routine that loads on its own;
    /// no colour change, no callback. Sets UIController.isLoadingScence.
    void LoadingScene(bool isShow);

    bool isAnimating() const { return animating; }
    bool isFirst() const { return first; }
    /// The colour of the current row.
    engine::Color CurrentColor() const;

    static void ResetForTests() { colorIndex = 0; }

private:
    std::array<engine::RectTransform*, 5> Clouds() const;
    void SetCloudsActive(bool active);
    /// Moves every cloud there in 1 s; `done` runs when cloud_5 arrives.
    void MoveClouds(const std::array<engine::Vector2, 5>& targets, std::function<void()> done);
    void SetRootActive(bool active);
    void FinishOpening();
    /// Fades the root panel's and the logo's canvas groups (those there are) with the clouds' movement.
    void FadeRoot(float alpha);
    std::array<engine::CanvasGroup*, 2> FadingGroups() const;

    bool animating = false;
    bool first = true;
};
