/*
 * Runs the tub through empty, filling and full, with the bather as a second, independent state. A
 * click starts the filling, which waits, raises the water by tweens and marks the tub full in a
 * completion callback. Clean clothes appear once both a bather and full water are there, whichever
 * comes last. When the bather leaves, a full tub starts to drain at once, while one still filling
 * carries on. Toys float as children of the water surface and take touches only while nobody
 * bathes.
 */
#include "game/props/Bathtub.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/ListChecks.h"
#include "engine/core/World.h"
#include "engine/input/Collider2D.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/interaction/Interactable.h"
#include "game/props/BathToy.h"
#include "game/props/EffectsController.h"
#include "game/props/OwnedLoop.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void Bathtub::Fields(engine::FieldTable<Bathtub>& t) {
    t.Field("WaterEffect", &Bathtub::WaterEffect);
    t.Field("BathtubWater", &Bathtub::BathtubWater);
    t.Field("WaterView", &Bathtub::WaterView);
    t.Field("BoyClothes", &Bathtub::BoyClothes);
    t.Field("GirlClothes", &Bathtub::GirlClothes);
    t.Field("Tap", &Bathtub::Tap);
    t.State("characterOnBathTub", &Bathtub::characterOnBathTub);
    t.State("isBusy", &Bathtub::isBusy);
    t.State("isBathtubFullOfWater", &Bathtub::isBathtubFullOfWater);
    t.State("waterPositionWhenFull", &Bathtub::waterPositionWhenFull);
    t.State("waterPositionWhenEmpty", &Bathtub::waterPositionWhenEmpty);
    t.State("waterScaleWhenFull", &Bathtub::waterScaleWhenFull);
    t.State("waterScaleWhenEmpty", &Bathtub::waterScaleWhenEmpty);
    t.State("waterColliderPosYWhenEmpty", &Bathtub::waterColliderPosYWhenEmpty);
    t.State("waterColliderPosYWhenFull", &Bathtub::waterColliderPosYWhenFull);
    t.State("runningWaterSource", &Bathtub::runningWaterSource);
    t.Check("BoyClothes", &Bathtub::CheckBoyClothes);
    t.Check("GirlClothes", &Bathtub::CheckGirlClothes);
}

std::string Bathtub::CheckBoyClothes() const { return engine::CheckEntriesSet(BoyClothes); }
std::string Bathtub::CheckGirlClothes() const { return engine::CheckEntriesSet(GirlClothes); }

namespace {
void PlaySfx(engine::AudioClip* clip) {
    if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
        kit->PlayClip(clip, BramwickKit::SoundKitChannel::SFX_CHANNEL);
}
} // namespace

Interactable* Bathtub::Bather() const { return characterOnBathTub.get(); }

void Bathtub::Start() {
    if (WaterEffect) WaterEffect->SetActive(false);
    // Both sets are put away at the start; CheckClothes later respawns the inactive items of one
    // set.
    for (auto* set : {&BoyClothes, &GirlClothes})
        for (const auto& item : *set)
            if (item) item->Die();
}

void Bathtub::OnDestroy() {
    // The fill callbacks hold a bare this, so they must be stopped before the tub is gone.
    KillWaterTweens();
    tapTweener.Kill();
}

void Bathtub::OnPointerClick(engine::PointerEventData& eventData) {
    if (auto* effects = engine::World::Current().FindObjectOfType<EffectsController>())
        effects->ShowTapParticles({eventData.position.x, eventData.position.y, 0.0f});
    Fill();
}

// Includes the delayed start, since a fill still waiting would otherwise launch new water tweens
// after the kill. The tap's own turn is left alone.
void Bathtub::KillWaterTweens() {
    waterScaleTweener.Kill();
    waterMoveTweener.Kill();
    waterColliderTweener.Kill();
    startTweener.Kill();
}

bool Bathtub::Fill() {
    // isBusy covers the time from the click to full water, about 1.51 seconds (0.5 + 1.01) with
    // BathtubWater set; a second call during it changes nothing.
    if (isBusy || isBathtubFullOfWater) return false;
    isBusy = true;
    SceneSound* sounds = SceneSound::instance();
    if (sounds) PlaySfx(sounds->OnFaucetTap.get());
    if (WaterEffect) WaterEffect->SetActive(true);
    // Empty clears the full flag as soon as draining begins, so a fill can start while the water
    // is still going down; those tweens would pull against the new ones.
    KillWaterTweens();
    engine::AudioClip* loopClip = sounds ? sounds->OnWateringPlants.get() : nullptr;
    runningWaterSource = OwnedLoop::Play(gameObject(), loopClip, runningWaterSource.get());

    startTweener = Tweens::DelayedCall(FillDelay, [this, loopClip] {
        if (WaterView)
            waterColliderTweener = Tweens::DOLocalMoveY(WaterView.get(), waterColliderPosYWhenFull, FillSeconds)
                                       .OnComplete([this, loopClip] { OwnedLoop::Stop(runningWaterSource.get(), loopClip); });
        else
            OwnedLoop::Stop(runningWaterSource.get(), loopClip);
        auto full = [this] {
            isBusy = false;
            isBathtubFullOfWater = true;
            if (WaterEffect) WaterEffect->SetActive(false);
            CheckClothes();
        };
        if (BathtubWater) {
            waterScaleTweener = Tweens::DOScale(BathtubWater.get(), waterScaleWhenFull, FillSeconds);
            // The extra 0.01 seconds let the scale finish before the move's callback declares the
            // tub full.
            waterMoveTweener = Tweens::DOLocalMove(BathtubWater.get(), waterPositionWhenFull, FillSeconds + 0.01f)
                                   .OnComplete(full);
        } else {
            full();
        }
    }, false);

    if (Tap) {
        tapTweener.Kill();
        engine::Transform* tap = Tap->transform();
        tapTweener = Tweens::DOLocalRotate(tap, tap->localEulerAngles() + Vector3(0, 0, 180), 1.0f,
                                           engine::RotateMode::Beyond360)
                         .SetEase(Ease::OutQuint);
    }
    return true;
}

// Called both when the water is full and when a bather arrives, so the order of the two doesn't
// matter. A bather without a Character gets the GirlClothes, and items already active are left as
// they are.
void Bathtub::CheckClothes() {
    Interactable* bather = characterOnBathTub.get();
    if (!bather || !isBathtubFullOfWater) return;
    Character* character = bather->InteractableCharacter();
    const bool boy = character && character->IsBoy;
    for (const auto& item : boy ? BoyClothes : GirlClothes)
        if (item && !item->gameObject()->activeSelf()) item->Respawn();
}

void Bathtub::SetFloatingToysTouchable(bool touchable) {
    if (!WaterView) return;
    for (engine::Transform* child : WaterView->children())
        if (auto* toy = child->gameObject()->GetComponent<Interactable>())
            if (toy->TouchCollider) toy->TouchCollider->SetEnabled(touchable);
}

void Bathtub::OnCharacterCaptured(Interactable* interactable) {
    characterOnBathTub = interactable;
    SetFloatingToysTouchable(false);
    if (SceneSound* sounds = SceneSound::instance()) PlaySfx(sounds->OnWaterCharacter.get());
    CheckClothes();
}

void Bathtub::OnCharacterReleased(Interactable*) {
    if (WaterView)
        for (engine::Transform* child : WaterView->children())
            if (auto* toy = child->gameObject()->GetComponent<Interactable>()) {
                engine::Ref<Interactable> ref = toy;
                // Touches return 0.1 seconds later, and only if no new bather has come in by then.
                // No handle keeps this call, so OnDestroy can't kill it; the Refs are tested
                // instead.
                Tweens::DelayedCall(0.1f, [this, ref, self = engine::Ref<Bathtub>(this)] {
                    if (!self || !ref) return;
                    if (!characterOnBathTub && ref->TouchCollider) ref->TouchCollider->SetEnabled(true);
                }, false);
            }
    characterOnBathTub = nullptr;
    Empty();
}

void Bathtub::Empty() {
    if (!isBathtubFullOfWater) return;
    isBathtubFullOfWater = false;
    KillWaterTweens();
    if (WaterView) waterColliderTweener = Tweens::DOLocalMoveY(WaterView.get(), waterColliderPosYWhenEmpty, FillSeconds);
    if (BathtubWater) {
        waterScaleTweener = Tweens::DOScale(BathtubWater.get(), waterScaleWhenEmpty, FillSeconds);
        waterMoveTweener = Tweens::DOLocalMove(BathtubWater.get(), waterPositionWhenEmpty, FillSeconds + 0.01f);
    }
}

bool Bathtub::OnOtherInteractableCaptured(Interactable* interactable) {
    if (!interactable) return false;
    if (interactable->InteractableType == InteractableType::BATH_TOY) {
        if (auto* toy = interactable->gameObject()->GetComponent<BathToy>()) {
            toy->SetToyInBath(WaterView.get(), this);
            // OnCharacterCaptured only reaches toys already floating, so one dropped in during a
            // bath is switched off here.
            if (interactable->TouchCollider) interactable->TouchCollider->SetEnabled(!characterOnBathTub);
            return true;
        }
    }
    // A BATH_TOY without a BathToy component ends up here too. The push goes against the offset
    // from the parent's origin: at local (0, 3, 4) the length is 5, d is (0, 0.6, 0.8) and the
    // force (0, -60, -400). Right at the origin there is no direction; the zero vector avoids the
    // division and the thing gets no push.
    Vector3 local = interactable->transform()->localPosition();
    const float length = local.magnitude();
    const Vector3 d = length > 0.00001f ? local * (1.0f / length) : Vector3::zero();
    interactable->FallFreely();
    if (engine::Rigidbody* body = interactable->Rigidbody.get())
        body->AddForce(Vector3(-40 * d.x, -100 * d.y, -500 * d.z), engine::ForceMode::Force);
    return false;
}
