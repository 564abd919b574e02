/*
 * Opens the lid while something disposable is dragged over the bin and disposes of it when it is
 * let go there. The drag callbacks and Update decide when the lid should move, and MoveLid alone
 * changes the open flag and starts the tweens. Items without a disposable facet are ignored on
 * hover and refused on drop.
 */
#include "game/props/Bin.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/props/KitchenEffects.h"
#include "game/ui/UiSound.h"

using engine::Ease;
using engine::Tweens;

void Bin::Fields(engine::FieldTable<Bin>& t) {
    t.Field("BinTopView", &Bin::BinTopView);
    t.Field("BinTopRotationOpen", &Bin::BinTopRotationOpen);
    t.Field("BinTopRotationClosed", &Bin::BinTopRotationClosed);
    t.Field("BinTopPositionOpen", &Bin::BinTopPositionOpen);
    t.Field("BinTopPositionClosed", &Bin::BinTopPositionClosed);
    t.Field("ParticlesPosition", &Bin::ParticlesPosition);
    t.State("isGarbageBinOpen", &Bin::isGarbageBinOpen);
}

void Bin::MoveLid(bool open) {
    // The flag changes at once, not when the tween ends, and also when no lid view is set; callers
    // test it to avoid restarting a movement.
    isGarbageBinOpen = open;
    // Both old tweens go first, or a half finished opening would pull against the closing on the
    // same transform.
    moveTweener.Kill();
    rotateTweener.Kill();
    if (!BinTopView) return;
    const float seconds = open ? 0.4f : 0.3f;
    const Ease ease = open ? Ease::OutExpo : Ease::InOutExpo;
    moveTweener = Tweens::DOLocalMove(BinTopView.get(), open ? BinTopPositionOpen : BinTopPositionClosed, seconds)
                      .SetEase(ease);
    rotateTweener = Tweens::DOLocalRotate(BinTopView.get(), open ? BinTopRotationOpen : BinTopRotationClosed, seconds)
                        .SetEase(ease);
}

// Let go over a nearer receiver that took it: no exit comes, the lid shuts anyway.
void Bin::Update() {
    if (Interactable* gone = nullptr; heldOver.TakeUnheardRelease(gone) && isGarbageBinOpen) MoveLid(false);
}

void Bin::OnDraggingOver(Interactable* interactable) {
    if (!interactable || !interactable->InteractableDisposable()) return;
    heldOver.Arrived(interactable);
    // Further calls while the lid is open must not start the 0.4 second opening again.
    if (!isGarbageBinOpen) MoveLid(true);
}

void Bin::OnDragExit(Interactable* interactable) {
    heldOver.Left(interactable);
    if (interactable && interactable->InteractableDisposable() && isGarbageBinOpen) MoveLid(false);
}

bool Bin::OnDragEndedOverThis(Interactable* interactable) {
    InteractableDisposable* disposable = interactable ? interactable->InteractableDisposable() : nullptr;
    // False refuses the item, with no smoke or sound and the lid left alone.
    if (!disposable) return false;
    game::PlaySceneSfx(&SceneSound::OnSmoke);
    kitchen::SmokeBurstAt(transform(), static_cast<float>(ParticlesPosition));
    disposable->Dispose();
    MoveLid(false);
    return true;
}
