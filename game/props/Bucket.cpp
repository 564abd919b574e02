/*
 * Tracks whether the bucket holds water and plays the dip that fills it and the pour that empties
 * it. Refill marks it full at once and animates afterwards; OnReleasedOnCharacter marks it empty
 * and hands the animation to PourOverHead. The full flag and the active pour together block
 * overlapping actions, and wearing on the hand is switched off during a dip.
 */
#include "game/props/Bucket.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/props/PourOverHead.h"
#include "game/ui/UiSound.h"

using engine::Tweens;

void Bucket::Fields(engine::FieldTable<Bucket>& t) {
    t.Field("BucketWaterContent", &Bucket::BucketWaterContent);
    t.Field("WaterSplashEffect", &Bucket::WaterSplashEffect);
    t.State("interactable", &Bucket::interactable);
    t.State("isFullOfWater", &Bucket::isFullOfWater);
}

void Bucket::Awake() { interactable = GetComponent<::Interactable>(); }

void Bucket::Start() {
    if (WaterSplashEffect) WaterSplashEffect->SetActive(false);
    // The water follows the flag, so a bucket that is already full at this point starts with its
    // water showing.
    if (BucketWaterContent) BucketWaterContent->SetActive(isFullOfWater);
}

void Bucket::OnDestroy() {
    // The refill callback uses this bucket directly, so the tween must not outlive it.
    refillTweener.Kill();
    pourTweener.Kill();
}

void Bucket::SetWearableOnHand(bool wearable) {
    if (::InteractableWearable* w = interactable ? interactable->InteractableWearable() : nullptr)
        w->IsWearableOnHand = wearable;
}

void Bucket::Refill() {
    if (isFullOfWater || IsPouring()) return;
    game::PlaySceneSfx(&SceneSound::OnBucketRefilling);
    SetWearableOnHand(false);
    // Set before the animation, so a second call during the dip returns at the top.
    isFullOfWater = true;
    engine::Transform* view = interactable && interactable->View ? interactable->View->transform() : nullptr;
    // With nothing to tilt, the end state of the dip is applied immediately.
    if (!view) {
        if (BucketWaterContent) BucketWaterContent->SetActive(true);
        SetWearableOnHand(true);
        return;
    }
    engine::Ref<engine::GameObject> water(BucketWaterContent.get());
    refillTweener.Kill();
    // Tilts from 0 to 0.4 seconds, shows the water at the end of the tilt, turns back from 0.41 to
    // 0.81, and only then allows wearing again.
    refillTweener = Tweens::Sequence()
                        .Append(Tweens::DOLocalRotate(view, refillRotation, 0.4f).OnComplete([water] {
                            if (water) water->SetActive(true);
                        }))
                        .Insert(0.41f, Tweens::DOLocalRotate(view, {0, 0, 0}, 0.4f))
                        .AppendCallback([this] { SetWearableOnHand(true); })
                        .SetTarget(view);
}

void Bucket::OnReleasedOnCharacter(Character* character) {
    // Empty: the drop is still taken, nothing pours and nobody is surprised.
    if (!isFullOfWater || !interactable || IsPouring()) return;
    isFullOfWater = false;
    if (BucketWaterContent) BucketWaterContent->SetActive(false);
    // Stops a dip still under way, whose callback could otherwise show the water again after it
    // was hidden above.
    refillTweener.Kill();
    // The killed dip no longer reaches its own final callback, so wearing is allowed again here.
    SetWearableOnHand(true);
    pourTweener = PourOverHead::Start(interactable.get(), character, WaterSplashEffect.get(), {-0.37f, -0.4f, 0});
}
