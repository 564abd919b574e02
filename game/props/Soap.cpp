/*
 * A click shows tap particles at the touch and then asks for a squish, so the particles appear
 * even when the squish is refused. The busy flag goes up when a squish begins and comes down when
 * its scale tween completes, which keeps two squishes from running on the same view.
 */
#include "game/props/Soap.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/Tweens.h"
#include "game/props/EffectsController.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

void Soap::Fields(engine::FieldTable<Soap>& t) {
    t.Field("SoapView", &Soap::SoapView);
    t.Field("TapDetector", &Soap::TapDetector);
    t.Field("Bubbles", &Soap::Bubbles);
    t.State("isBusy", &Soap::isBusy);
}

void Soap::Start() {
    if (Bubbles) Bubbles->SetActive(false);
}

void Soap::OnDestroy() { squishTweener.Kill(); }

void Soap::OnPointerClick(engine::PointerEventData& eventData) {
    if (auto* effects = engine::World::Current().FindObjectOfType<EffectsController>())
        effects->ShowTapParticles({eventData.position.x, eventData.position.y, 0.0f});
    Squish();
}

bool Soap::Squish() {
    if (isBusy) return false;
    isBusy = true;
    if (SceneSound* sounds = SceneSound::instance())
        if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
            kit->PlayClip(sounds->OnTapSoap.get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
    if (Bubbles) Bubbles->SetActive(false);
    if (SoapView) {
        // The flattened shape, 1.2 wide and 0.8 high, is set at once; the tween only has to spring
        // it back to full size.
        SoapView->SetLocalScale({1.2f, 0.8f, 1});
        squishTweener = engine::Tweens::DOScale(SoapView.get(), engine::Vector3(1, 1, 1), 0.5f)
                            .SetEase(engine::Ease::OutElastic)
                            .OnComplete([this] { isBusy = false; });
    } else {
        // Without a view there is no tween to lower the flag, and every later squish would be
        // refused.
        isBusy = false;
    }
    if (Bubbles) Bubbles->SetActive(true); // restarts the effect
    return true;
}
