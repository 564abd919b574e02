/*
 * Keeps what lies in the bed and how it looks: a character, a pillow, a plush on each side, the
 * blanket's height and the designs shown. Things dropped in either get a place under BedView or
 * are thrown out. The pillow's number picks the blanket design, while a drag sets one height
 * shared by the designs. A character's arrival lowers the blanket to 0.3; lifting the finger with
 * it above 0.95 puts the sleeper to sleep. A drag must start with OnBedSpreadTouchBegin, which
 * sets the depth and finger height that later moves are measured from.
 */
#include "game/props/Bed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/props/BedPlush.h"
#include "game/props/EffectsController.h"
#include "game/props/KitchenEffects.h"
#include "game/props/Pillow.h"
#include "game/ui/UiSound.h"
#include "kit/SceneSound.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void Bed::Fields(engine::FieldTable<Bed>& t) {
    t.Field("StartingPillow", &Bed::StartingPillow);
    t.Field("BedView", &Bed::BedView);
    t.Field("BedSpreadGroup", &Bed::BedSpreadGroup);
    t.Field("BedDecorationsGroup", &Bed::BedDecorationsGroup);
    t.Field("ActualDecoration", &Bed::ActualDecoration);
    t.Field("SleepingZZZ", &Bed::SleepingZZZ);
    t.State("characterInBed", &Bed::characterInBed);
    t.State("pillowInBed", &Bed::pillowInBed);
    t.State("plushInBedLeftHand", &Bed::plushInBedLeftHand);
    t.State("plushInBedRightHand", &Bed::plushInBedRightHand);
    t.State("bedSpreadsScaleInZ", &Bed::bedSpreadsScaleInZ);
    t.State("isBalancing", &Bed::isBalancing);
    t.State("actualBedSpread", &Bed::actualBedSpread);
    // Registered under the very name OnCharacterReleased passes to Invoke, so the two strings have
    // to change together.
    t.Method("EnablePlushTouches", &Bed::EnablePlushTouches);
    t.Check("ActualDecoration", &Bed::CheckDesigns);
}

namespace {
int Children(const engine::Ref<engine::Transform>& group) { return group ? group->childCount() : 0; }
} // namespace

// The decoration shown and the starting pillow's spread must be children the
// bed has.
std::string Bed::CheckDesigns() const {
    // A bed without decorations passes with any number. With 4 of them, 0 to 3 pass and -1 or 4
    // returns the message. An empty string means nothing is wrong, and only the first problem
    // found is reported.
    const int decorations = Children(BedDecorationsGroup);
    if (decorations > 0 && (ActualDecoration < 0 || ActualDecoration >= decorations))
        return "decoration " + std::to_string(ActualDecoration) + " but the bed has decorations 0 to " +
               std::to_string(decorations - 1);
    const int spreads = Children(BedSpreadGroup);
    if (const Pillow* pillow = StartingPillow.get(); pillow && spreads > 0 &&
                                                    (pillow->BedSpreadNum < 0 || pillow->BedSpreadNum >= spreads))
        return "the starting pillow's bedspread " + std::to_string(pillow->BedSpreadNum) +
               " but the bed has bedspreads 0 to " + std::to_string(spreads - 1);
    return {};
}

void Bed::Start() {
    const int decorations = Children(BedDecorationsGroup);
    // The max lets 0 pass even when there are no decorations, so a plain bed gives no warning.
    // With 3 children, 5 is warned about and becomes 0.
    if (ActualDecoration < 0 || ActualDecoration >= std::max(decorations, 1)) {
        engine::Debug::LogWarning("[Bed] " + gameObject()->name() + ": no decoration " +
                                  std::to_string(ActualDecoration) + "; the first is shown");
        ActualDecoration = 0;
    }
    // The pillow's spread number replaces the stored one, so it must be read before the range
    // check that guards GetChild below.
    if (Pillow* pillow = StartingPillow.get()) {
        pillow->SetPillowInBed(BedView.get());
        actualBedSpread = pillow->BedSpreadNum;
        pillowInBed = pillow->GetInteractable();
    }
    if (actualBedSpread < 0 || actualBedSpread >= std::max(Children(BedSpreadGroup), 1)) {
        engine::Debug::LogWarning("[Bed] " + gameObject()->name() + ": no bedspread " +
                                  std::to_string(actualBedSpread) + "; the first is shown");
        actualBedSpread = 0;
    }
    if (BedSpreadGroup && BedSpreadGroup->childCount() > 0) bedSpread = BedSpreadGroup->GetChild(actualBedSpread);
    ShowDecoration(false);
    ShowBedSpread(false);
    if (SleepingZZZ) SleepingZZZ->SetActive(false);
}

void Bed::OnDestroy() {
    rockTweener.Kill();
    decorationTweener.Kill();
}

Interactable* Bed::PlushOn(const std::string& side) const {
    return side == "Left" ? plushInBedLeftHand.get() : side == "Right" ? plushInBedRightHand.get() : nullptr;
}

void Bed::ShowBedSpread(bool burst) {
    // Hidden designs get the current height too, so a changed design shows at the height the
    // blanket already has.
    if (BedSpreadGroup)
        for (int i = 0; i < BedSpreadGroup->childCount(); ++i) {
            engine::Transform* design = BedSpreadGroup->GetChild(i);
            design->SetLocalScale({1, 1, bedSpreadsScaleInZ});
            design->gameObject()->SetActive(i == actualBedSpread);
        }
    if (burst) kitchen::SuccessBurstAt(transform(), 110);
}

void Bed::ShowDecoration(bool burst) {
    if (!BedDecorationsGroup) return;
    decorationTweener.Kill();
    for (int i = 0; i < BedDecorationsGroup->childCount(); ++i) {
        engine::Transform* d = BedDecorationsGroup->GetChild(i);
        d->gameObject()->SetActive(i == ActualDecoration);
        if (i != ActualDecoration) continue;
        d->SetLocalScale({0.4f, 0.8f, 0.4f});
        decorationTweener = Tweens::DOScale(d, Vector3(0.6f, 0.6f, 0.6f), 0.7f).SetEase(Ease::OutElastic);
    }
    if (!burst) return;
    engine::Camera* camera = engine::Camera::main();
    auto* effects = engine::World::Current().FindObjectOfType<EffectsController>();
    if (!camera || !effects) return;
    const Vector3 at = camera->WorldToScreenPoint(transform()->position());
    // The burst is shifted by the bed's place in its parent: a local x of 2 moves it by 24 across,
    // and 10 is taken off y.
    effects->ShowTapParticles({at.x + 12.0f * transform()->localPosition().x, at.y - 10.0f, 0.0f});
}

void Bed::OnBedDecorationTap() {
    const int decorations = Children(BedDecorationsGroup);
    // Wraps round: with 3 decorations the index goes 0, 1, 2, 0. Without any, the modulo would
    // divide by zero.
    ActualDecoration = decorations > 0 ? (ActualDecoration + 1) % decorations : 0;
    game::PlaySceneSfx(&SceneSound::OnTapSound);
    ShowDecoration(true);
}

// Rocking --------------------------------------------------------------------

void Bed::OnTouchDetectorTap(Interactable*) { Rock(); }
void Bed::OnBedSpreadTap() { Rock(); }

void Bed::Rock() {
    // Taps are ignored until the last step clears isBalancing. The four steps go to 10, -10, -2
    // and 0 degrees in 0.5, 5, 0.5 and 0.4 seconds, 6.4 in all. Each callback stores the next
    // tween in rockTweener, so OnDestroy stops whichever step is running; a kill elsewhere would
    // leave isBalancing true and the bed unable to rock again.
    if (isBalancing || !BedView) return;
    isBalancing = true;
    game::PlaySceneSfx(&SceneSound::BedRocking);
    engine::Ref<Bed> self(this);
    engine::Transform* view = BedView.get();
    rockTweener = Tweens::DOLocalRotate(view, {0, 0, balanceAngle}, 0.5f * balanceTime)
                      .SetEase(Ease::InOutQuad)
                      .OnComplete([self, view] {
                          if (!self) return;
                          // Swings back and forth on its way over.
                          self->rockTweener =
                              Tweens::DOLocalRotate(view, {0, 0, -balanceAngle}, 5.0f * balanceTime)
                                  .SetEase(Ease::InOutFlash, 6.0f, 0.0f)
                                  .OnComplete([self, view] {
                                      if (!self) return;
                                      self->rockTweener =
                                          Tweens::DOLocalRotate(view, {0, 0, -2}, 0.5f * balanceTime)
                                              .SetEase(Ease::InOutQuad)
                                              .OnComplete([self, view] {
                                                  if (!self) return;
                                                  self->rockTweener =
                                                      Tweens::DOLocalRotate(view, {0, 0, 0}, 0.4f * balanceTime)
                                                          .SetEase(Ease::InOutQuad)
                                                          .OnComplete([self] {
                                                              if (self) self->isBalancing = false;
                                                          });
                                              });
                                  });
                      });
}

// Who lies in it ---------------------------------------------------------------

void Bed::Throw(Interactable* interactable) const {
    if (!interactable) return;
    // Local (3, 0, 4) gives d = (0.6, 0, 0.8): a thing is pushed with (-60, 0, -320), a character
    // with (-1200, 0, -6400). At the origin d is zero and there is no push. The position is read
    // before FallFreely, so nothing that call moves can change the direction.
    Vector3 d = interactable->transform()->localPosition();
    d = d.magnitude() <= 0.00001f ? Vector3::zero() : d.normalized();
    const float strength = interactable->InteractableCharacter() ? 2000.0f : 100.0f;
    interactable->FallFreely();
    if (engine::Rigidbody* body = interactable->Rigidbody.get())
        body->AddForce(strength * Vector3(-d.x, 1.5f * d.y, -4.0f * d.z), engine::ForceMode::Force);
}

bool Bed::LayPlush(Interactable* plush) {
    auto* component = plush ? plush->GetComponent<BedPlush>() : nullptr;
    if (!component) return false;
    const char* side = !plushInBedLeftHand ? "Left" : !plushInBedRightHand ? "Right" : nullptr;
    if (!side) return false;
    component->SetPlushInBed(BedView.get(), this, side);
    (side[0] == 'L' ? plushInBedLeftHand : plushInBedRightHand) = plush;
    // With someone in bed a plush takes no touches; EnablePlushTouches gives them back after the
    // character has left.
    if (characterInBed && plush->TouchCollider) plush->TouchCollider->SetEnabled(false);
    return true;
}

void Bed::OnCharacterCaptured(Interactable* interactable) {
    Character* character = interactable ? interactable->InteractableCharacter() : nullptr;
    if (character) {
        // Pairs the character's hand slot with the bed's place on the same side. Both are
        // references, so writing to place updates the bed itself.
        struct Hand {
            engine::Ref<InteractableWearable>& held;
            engine::Ref<Interactable>& place;
            const char* side;
        };
        for (Hand hand : {Hand{character->LeftHandInteractable, plushInBedLeftHand, "Left"},
                          Hand{character->RightHandInteractable, plushInBedRightHand, "Right"}}) {
            InteractableWearable* wearable = hand.held.get();
            auto* thing = wearable ? wearable->GetComponent<Interactable>() : nullptr;
            if (!thing) continue;
            auto* plush = thing->InteractableType == InteractableType::PLUSH ? thing->GetComponent<BedPlush>() : nullptr;
            if (plush) {
                // OnPlushReleased clears whatever its side holds, so the old plush must be out
                // before the new one is stored, or a late release would wipe the new entry.
                if (Interactable* before = hand.place.get()) {
                    if (auto* old = before->GetComponent<BedPlush>()) old->ReleasePlush();
                    hand.place = nullptr;
                    Throw(before);
                }
                wearable->ReleaseFromWearing(false);
                plush->SetPlushInBed(BedView.get(), this, hand.side);
                hand.place = thing;
            } else {
                wearable->ReleaseFromWearing(false);
                Throw(thing);
                if (thing->View) thing->View->transform()->SetLocalRotation(engine::Quaternion::identity());
            }
        }
    }
    for (Interactable* plush : {plushInBedLeftHand.get(), plushInBedRightHand.get()})
        if (plush && plush->TouchCollider) plush->TouchCollider->SetEnabled(false);
    characterInBed = interactable;
    // 0.3 is also the lower limit in OnBedSpreadTouch, so each new character starts with the
    // blanket fully down and has to be tucked in.
    bedSpreadsScaleInZ = 0.3f;
    ShowBedSpread(true);
    if (SleepingZZZ) SleepingZZZ->SetActive(false);
}

void Bed::OnCharacterReleased(Interactable*) {
    characterInBed = nullptr;
    Invoke("EnablePlushTouches", 0.1f);
    if (SleepingZZZ) SleepingZZZ->SetActive(false);
}

void Bed::EnablePlushTouches() {
    // Asked again because of the 0.1 second wait: another character may have come in meanwhile,
    // and then the plushes must stay untouchable.
    if (characterInBed) return;
    for (Interactable* plush : {plushInBedLeftHand.get(), plushInBedRightHand.get()})
        if (plush && plush->TouchCollider) plush->TouchCollider->SetEnabled(true);
}

void Bed::OnPlushReleased(const std::string& side) {
    if (side == "Left") plushInBedLeftHand = nullptr;
    else if (side == "Right") plushInBedRightHand = nullptr;
}

bool Bed::OnOtherInteractableCaptured(Interactable* interactable) {
    if (!interactable) return false;
    if (interactable->InteractableType == InteractableType::BEDPILLOW)
        if (auto* pillow = interactable->GetComponent<Pillow>()) {
            // Checked before anything changes, so a pillow with an unknown design leaves the old
            // pillow and blanket in place. Without a BedSpreadGroup the count is 0 and every
            // number is refused, so GetChild below never meets a null group.
            if (pillow->BedSpreadNum < 0 || pillow->BedSpreadNum >= Children(BedSpreadGroup)) {
                engine::Debug::LogWarning("[Bed] " + interactable->gameObject()->name() + " names no bedspread " +
                                          std::to_string(pillow->BedSpreadNum) + "; thrown off");
                Throw(interactable);
                return false;
            }
            actualBedSpread = pillow->BedSpreadNum;
            bedSpread = BedSpreadGroup->GetChild(actualBedSpread);
            // The same pillow dropped again is not released, or it would be let go just as it is
            // being laid down.
            if (Interactable* old = pillowInBed.get(); old && old != interactable)
                if (auto* oldPillow = old->GetComponent<Pillow>()) oldPillow->ReleasePillowOfBed();
            pillowInBed = interactable;
            pillow->SetPillowInBed(BedView.get());
            game::PlaySceneSfx(&SceneSound::OnSuccess);
            ShowBedSpread(true);
            return true;
        }
    if (interactable->InteractableType == InteractableType::PLUSH && interactable->GetComponent<BedPlush>()) {
        if (!LayPlush(interactable)) Throw(interactable);
        return true;
    }
    Throw(interactable);
    return false;
}

// The blanket ----------------------------------------------------------------

float Bed::FingerWorldY(const engine::PointerEventData& eventData) const {
    // ScreenToWorldPoint needs the distance from the camera, which is touchDepth; without
    // OnBedSpreadTouchBegin the value from an earlier drag, or 0, would be used.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return 0.0f;
    return camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, touchDepth}).y;
}

void Bed::OnBedSpreadTouchBegin(const engine::PointerEventData& eventData) {
    engine::Camera* camera = engine::Camera::main();
    // A press at z 2 with the camera at z -10 gives a depth of 12. If the press hit no object, the
    // bed's own z is used.
    const float pressZ = eventData.pointerPressRaycast.gameObject ? eventData.pointerPressRaycast.worldPosition.z
                                                                   : transform()->position().z;
    touchDepth = camera ? pressZ - camera->transform()->position().z : 0.0f;
    // touchDelta holds the finger's last world height, not a difference. FingerWorldY reads
    // touchDepth, so that has to be set first.
    touchDelta = FingerWorldY(eventData);
}

void Bed::OnBedSpreadTouch(const engine::PointerEventData& eventData) {
    const float y = FingerWorldY(eventData);
    const float current = bedSpread ? bedSpread->localScale().z : bedSpreadsScaleInZ;
    // Moves by the change since the last event: at 0.3, a rise of 0.2 gives 0.5; at 0.9, a rise of
    // 0.3 is cut to 1.0. touchDelta then takes the real finger height, so pulling back by 0.1
    // gives 0.9 at once, without first undoing the excess.
    const float c = std::clamp(current + (y - touchDelta), 0.3f, 1.0f);
    if (BedSpreadGroup)
        for (int i = 0; i < BedSpreadGroup->childCount(); ++i) {
            engine::Transform* design = BedSpreadGroup->GetChild(i);
            Vector3 s = design->localScale();
            design->SetLocalScale({s.x, s.y, c});
        }
    bedSpreadsScaleInZ = c;
    touchDelta = y;
}

void Bed::OnBedSpreadTouchEnd(const engine::PointerEventData&) {
    Interactable* sleeper = characterInBed.get();
    if (!sleeper) return;
    Character* character = sleeper->InteractableCharacter();
    CharacterPose* pose = character ? character->CharacterPose() : nullptr;
    // Judged only when the finger lifts: 1.0 is asleep, 0.95 exactly is not. Lowering the blanket
    // again shows the normal eyes and hides SleepingZZZ.
    const bool asleep = bedSpreadsScaleInZ > 0.95f;
    if (asleep) game::PlaySceneSfx(&SceneSound::KidSleeping);
    if (pose) asleep ? pose->ShowEyesSmile() : pose->ShowEyesNormal();
    if (SleepingZZZ) SleepingZZZ->SetActive(asleep);
}
