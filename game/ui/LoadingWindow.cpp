/*
 * Shows a waiting popup with turning gears. Show sets the loading flag and fades the background
 * out, Update turns the gears while the flag is set, and OnClosing clears it and fades the
 * background back to half.
 */
#include "game/ui/LoadingWindow.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"

void LoadingWindow::Fields(engine::FieldTable<LoadingWindow>& t) {
    t.Inherit<PopupUIManagerWindowBase>();
    t.State("isLoading", &LoadingWindow::loading);
    t.Field("background", &LoadingWindow::background);
    t.Field("gear1", &LoadingWindow::gear1);
    t.Field("gear2", &LoadingWindow::gear2);
    t.Field("gear3", &LoadingWindow::gear3);
    t.Field("rotDelta", &LoadingWindow::rotDelta);
}

void LoadingWindow::FadeBackground(float alpha) {
    if (!background) return;
    // Opening and closing fade the same image, so a fade still running is stopped before it can
    // pull the alpha the other way.
    engine::Tweens::Kill(background.get());
    engine::Tweens::DOFade(background.get(), alpha, BackgroundFadeSeconds).SetEase(engine::Ease::OutQuad);
}

void LoadingWindow::Show() {
    loading = true;
    FadeBackground(0.0f);
    PopupUIManagerWindowBase::Show(false, 0.0f);
}

void LoadingWindow::Close() { PopupUIManagerWindowBase::Close(false, 0.0f, false); }

// Also when the controller closes it with the popups above it: it stops loading either way.
void LoadingWindow::OnClosing() {
    loading = false;
    FadeBackground(ClosedBackgroundAlpha);
}

void LoadingWindow::Update() {
    if (!loading) return;
    // The first and third gears turn against the second, as meshing gears do. At 60 frames per
    // second, 3 degrees a frame make 180 degrees a second.
    for (engine::RectTransform* gear : {gear1.get(), gear3.get()})
        if (gear) gear->SetLocalEulerAngles(gear->localEulerAngles() + rotDelta);
    if (gear2) gear2->SetLocalEulerAngles(gear2->localEulerAngles() - rotDelta);
}
