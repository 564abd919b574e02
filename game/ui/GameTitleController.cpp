/*
 * Plays the title card's entrance and then keeps its parts gently moving. Show puts the parts in
 * their starting pose through Reset, switches the object on and starts overlapping tweens whose
 * delays set the order of arrival. Update writes its motion every frame from the clock, including
 * while the entrance is still running. The two do not clash because they drive different
 * properties of each part: the cloud, for instance, is turned by a tween but scaled by Update.
 * Missing references are skipped, so a card with fewer parts still plays.
 */
#include "game/ui/GameTitleController.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

namespace {

void FadeIn(const engine::Ref<engine::ui::Image>& image, float seconds, float delay) {
    if (image) Tweens::DOFade(image.get(), 1.0f, seconds).SetEase(Ease::OutQuad).SetDelay(delay);
}

void ScaleTo(const engine::Ref<engine::RectTransform>& t, float scale, float seconds, Ease ease, float delay) {
    if (t) Tweens::DOScale(t.get(), scale, seconds).SetEase(ease).SetDelay(delay);
}

void SetScale(const engine::Ref<engine::RectTransform>& t, Vector3 scale) {
    if (t) t->SetLocalScale(scale);
}

} // namespace

void GameTitleController::Fields(engine::FieldTable<GameTitleController>& t) {
    t.Field("CloudTransform", &GameTitleController::CloudTransform);
    t.Field("CloudImage", &GameTitleController::CloudImage);
    t.Field("RainbowTransform", &GameTitleController::RainbowTransform);
    t.Field("RainbowImage", &GameTitleController::RainbowImage);
    t.Field("WimbleTransform", &GameTitleController::WimbleTransform);
    t.Field("BrocketTransform", &GameTitleController::BrocketTransform);
    t.Field("QuillonTransform", &GameTitleController::QuillonTransform);
    t.Field("QuillonImage", &GameTitleController::QuillonImage);
    t.Field("ButtonPlayTransform", &GameTitleController::ButtonPlayTransform);
    t.Field("ButtonPlayImage", &GameTitleController::ButtonPlayImage);
    t.Method("Show", &GameTitleController::Show);
}

void GameTitleController::Reset() {
    if (CloudImage) {
        engine::Color clear = CloudImage->color;
        clear.a = 0.0f;
        for (const auto* image : {&CloudImage, &RainbowImage, &QuillonImage, &ButtonPlayImage})
            if (*image) (*image)->color = clear;
    }
    // The tilt that Show's rotation tween swings back to zero.
    if (CloudTransform) CloudTransform->SetLocalEulerAngles({0.0f, 0.0f, 5.0f});
    SetScale(RainbowTransform, Vector3::one() * 0.9f);
    SetScale(WimbleTransform, Vector3::zero());
    SetScale(BrocketTransform, Vector3::zero());
    SetScale(QuillonTransform, Vector3::one() * 0.8f);
}

void GameTitleController::Show() {
    Reset();
    gameObject()->SetActive(true);
    FadeIn(CloudImage, 0.7f, 0.0f);
    // OutBack runs a little past the target before settling, so the cloud tips slightly beyond
    // level and returns.
    if (CloudTransform) Tweens::DOLocalRotate(CloudTransform.get(), Vector3::zero(), 1.5f).SetEase(Ease::OutBack);
    FadeIn(RainbowImage, 0.5f, 0.4f);
    ScaleTo(RainbowTransform, 1.0f, 0.5f, Ease::OutBack, 0.4f);
    ScaleTo(WimbleTransform, 1.0f, 0.4f, Ease::OutBack, 0.2f);
    ScaleTo(BrocketTransform, 1.0f, 0.5f, Ease::OutBack, 0.1f);
    ScaleTo(QuillonTransform, 1.0f, 0.3f, Ease::OutQuad, 0.5f);
    // One hop, 20 units high, that lands at y -30, starting together with this word's fade and
    // growth at 0.5 seconds.
    if (QuillonTransform)
        Tweens::DOLocalJump(QuillonTransform.get(), {0.0f, -30.0f, 0.0f}, 20.0f, 1, 0.4f)
            .SetEase(Ease::OutQuad)
            .SetDelay(0.5f);
    FadeIn(QuillonImage, 0.3f, 0.5f);
    FadeIn(ButtonPlayImage, 0.5f, 0.8f);
}

void GameTitleController::Update() {
    const float t = engine::Time::time();
    // Sine on x and cosine on y keep the two a quarter cycle apart, so the cloud wobbles instead
    // of pulsing evenly; each stays between 0.98 and 1.02.
    SetScale(CloudTransform, {1.0f + 0.02f * std::sin(2.0f * t), 1.0f + 0.02f * std::cos(2.0f * t), 1.0f});
    if (QuillonTransform) QuillonTransform->SetLocalEulerAngles({0.0f, 0.0f, 2.0f * std::sin(3.0f * t)});
    if (WimbleTransform) WimbleTransform->SetLocalPosition({0.0f, FirstWordRestY + 6.0f * std::cos(1.5f * t), 0.0f});
    // Opposite signs squash and stretch the button: when it is 1.02 wide it is 0.98 high.
    SetScale(ButtonPlayTransform, {1.0f + 0.02f * std::cos(8.0f * t), 1.0f - 0.02f * std::cos(8.0f * t), 1.0f});
}
