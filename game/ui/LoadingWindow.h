#pragma once
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupUIManagerWindowBase.h"

/// The "please wait" popup: three gears turn while it is loading; the
/// back key leaves it alone meanwhile.
class LoadingWindow : public PopupUIManagerWindowBase {
public:
    static void Fields(engine::FieldTable<LoadingWindow>& t);

    static constexpr float BackgroundFadeSeconds = 0.3f;
    /// The background's alpha once closed.
    static constexpr float ClosedBackgroundAlpha = 0.5f;

    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::RectTransform> gear1, gear2, gear3;
    engine::Vector3 rotDelta{0.0f, 0.0f, 3.0f}; ///< degrees per frame, not per second

    bool isLoading() const { return loading; }

    /// Opens without sound and starts the gears.
    void Show();
    /// Closes without sound and stops them.
    void Close();

    void Update() override;

protected:
    void OnClosing() override;

private:
    void FadeBackground(float alpha);
    bool loading = false;
};
