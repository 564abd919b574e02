#include "game/ui/BramwickCurtain.h"

#include <utility>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UIController.h"

using engine::Ref;
using engine::RectTransform;
using engine::Tweens;

int BramwickCurtain::colorIndex = 0;

void BramwickCurtain::Fields(engine::FieldTable<BramwickCurtain>& t) {
    t.Field("curtainRootGroup", &BramwickCurtain::curtainRootGroup);
    t.Field("starBackground", &BramwickCurtain::starBackground);
    t.Field("logo", &BramwickCurtain::logo);
    t.Field("partsToBeColored", &BramwickCurtain::partsToBeColored);
    t.Field("cloud_1", &BramwickCurtain::cloud_1);
    t.Field("cloud_2", &BramwickCurtain::cloud_2);
    t.Field("cloud_3", &BramwickCurtain::cloud_3);
    t.Field("cloud_4", &BramwickCurtain::cloud_4);
    t.Field("cloud_5", &BramwickCurtain::cloud_5);
    t.State("isAnimating", &BramwickCurtain::animating);
    t.State("isFirst", &BramwickCurtain::first);
}

void BramwickCurtain::Start() {
    // The game opens behind the closed curtain; the UI controller's start-up opens it.
    SetRootActive(true);
    ChangeColor(true);
}

void BramwickCurtain::ChangeColor(bool isFirstTime) {
    if (!isFirstTime) ++colorIndex;
    if (colorIndex >= ColorCount || colorIndex < 0) colorIndex = 0;
    const engine::Color color = CurrentColor();
    for (const auto& part : partsToBeColored)
        if (part) part->color = color;
}

engine::Color BramwickCurtain::CurrentColor() const {
    const auto& row = curtainColors[static_cast<std::size_t>(colorIndex)];
    return engine::Color(row[0], row[1], row[2], 1.0f);
}

void BramwickCurtain::Show(std::function<void()> afterShow) {
    if (animating) return;
    ChangeColor(false);
    SetRootActive(true);
    animating = true;
    MoveClouds(ClosedPositions, std::move(afterShow));
    FadeRoot(1.0f);
}

void BramwickCurtain::Hide(engine::AsyncOperationPtr sceneLoader) {
    // The very first opening moves as every later one does: a cut from the
    // closed curtain to the menu is lost on a child.
    first = false;
    SetCloudsActive(true);
    Ref<BramwickCurtain> self(this);
    MoveClouds(OpenPositions, [self] {
        if (self) self->FinishOpening();
    });
    FadeRoot(0.0f);
    if (sceneLoader) sceneLoader->allowSceneActivation = true;
}

void BramwickCurtain::HideWithDelay() {
    Ref<BramwickCurtain> self(this);
    Tweens::Sequence()
        .AppendInterval(1.0f)
        .AppendCallback([self] {
            if (!self) return;
            // A scene change that closed the curtain in that second owns it now
            // and opens it itself; turning its clouds back would lose its load.
            if (self->animating) self->first = false;
            else self->Hide(nullptr);
        })
        .SetTarget(this);
}

void BramwickCurtain::LoadingScene(bool isShow) {
    if (UIController* ui = UIController::instance()) ui->isLoadingScence = isShow;
    SetCloudsActive(true);
    if (isShow) {
        SetRootActive(true);
        animating = true;
        MoveClouds(ClosedPositions, nullptr);
        FadeRoot(1.0f);
    } else {
        Ref<BramwickCurtain> self(this);
        MoveClouds(OpenPositions, [self] {
            if (self) self->FinishOpening();
        });
        FadeRoot(0.0f);
    }
}

std::array<RectTransform*, 5> BramwickCurtain::Clouds() const {
    return {cloud_1.get(), cloud_2.get(), cloud_3.get(), cloud_4.get(), cloud_5.get()};
}

void BramwickCurtain::SetCloudsActive(bool active) {
    for (RectTransform* cloud : Clouds())
        if (cloud) cloud->gameObject()->SetActive(active);
}

void BramwickCurtain::MoveClouds(const std::array<engine::Vector2, 5>& targets, std::function<void()> done) {
    const auto clouds = Clouds();
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        if (!clouds[i]) continue;
        // A movement that turns back ends the one before it, whose end would come too late.
        Tweens::Kill(clouds[i]);
        engine::TweenHandle move = Tweens::DOAnchorPos(clouds[i], targets[i], MoveSeconds);
        move.SetEase(engine::Ease::OutQuint);
        if (i == clouds.size() - 1 && done) move.OnComplete(done);
    }
    // Without its last cloud the movement still ends after its second, so no
    // caller waits for ever.
    if (!clouds.back() && done) Tweens::Sequence().AppendInterval(MoveSeconds).AppendCallback(std::move(done)).SetTarget(this);
}

void BramwickCurtain::SetRootActive(bool active) {
    if (curtainRootGroup) curtainRootGroup->gameObject()->SetActive(active);
    // The studio's heart lies over the clouds, so it comes and goes with the panel.
    if (logo) logo->gameObject()->SetActive(active);
}

void BramwickCurtain::FadeRoot(float alpha) {
    for (engine::CanvasGroup* group : FadingGroups()) {
        if (!group) continue;
        Tweens::Kill(group);
        // Closing: the panel is there before the clouds have met. Opening: it thins
        // out while the clouds leave, so the room shows through and nothing cuts.
        Tweens::DOFade(group, alpha, alpha > 0 ? MoveSeconds * 0.4f : MoveSeconds)
            .SetEase(alpha > 0 ? engine::Ease::OutQuad : engine::Ease::InOutSine);
    }
}

std::array<engine::CanvasGroup*, 2> BramwickCurtain::FadingGroups() const {
    return {curtainRootGroup ? curtainRootGroup->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr,
            logo ? logo->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr};
}

void BramwickCurtain::FinishOpening() {
    SetRootActive(false);
    animating = false;
    // Clear, so the next closing fades the panel in from nothing.
    for (engine::CanvasGroup* group : FadingGroups()) {
        if (!group) continue;
        Tweens::Kill(group);
        group->alpha = 0.0f;
    }
}
