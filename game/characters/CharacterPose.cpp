/*
 * Shows a character's face by switching child objects on and off, and its body by playing animator
 * states by name. Changes to the eyes or the open mouth end in ShowClosedMouth, which picks the
 * closed mouth from what is active at that moment, so the parts must be switched before it runs.
 * Blink, surprise and chewing run as tweens whose callbacks hold a Ref to the pose and test it
 * before use. OnDisable records the face, and OnEnable puts it back and replays the last animation
 * name.
 */
#include "game/characters/CharacterPose.h"

#include "engine/core/FieldCodec.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"

using engine::Tweens;

void CharacterPose::Fields(engine::FieldTable<CharacterPose>& t) {
    using P = CharacterPose;
    t.Field("AllowPoseChange", &P::AllowPoseChange);
    t.Field("Mouth", &P::Mouth);
    t.Field("Smile", &P::Smile);
    t.Field("MouthSurprise", &P::MouthSurprise);
    t.Field("EyesNormal", &P::EyesNormal);
    t.Field("EyesSurprise", &P::EyesSurprise);
    t.Field("EyesSmile", &P::EyesSmile);
    t.Field("TopHair", &P::TopHair);
    t.State("isMouthActive", &P::isMouthActive);
    t.State("isEyesNormalActive", &P::isEyesNormalActive);
    t.State("isEyesSurpriseActive", &P::isEyesSurpriseActive);
    t.State("isEyesSmileActive", &P::isEyesSmileActive);
    t.State("actualAnimation", &P::actualAnimation);
    t.State("animator", &P::animator);
    t.State("interactable", &P::interactable);
    t.Method("ShowEyesNormal", &P::ShowEyesNormal);
    t.Method("ShowEyesSmile", &P::ShowEyesSmile);
    t.Method("ShowEyesSurprise", &P::ShowEyesSurprise);
}

// The animator is taken from the interactable's View, not from this object. Without one it stays
// null: OnEnable then returns early, while the face methods still work.
void CharacterPose::Awake() {
    interactable = GetComponentInParent<::Interactable>();
    if (interactable && interactable->View) animator = interactable->View->GetComponent<engine::Animator>();
}

// Smile and MouthSurprise are not recorded, because ShowClosedMouth works them out again from
// these four parts.
void CharacterPose::OnDisable() {
    isMouthActive = Shown(Mouth);
    isEyesNormalActive = Shown(EyesNormal);
    isEyesSurpriseActive = Shown(EyesSurprise);
    isEyesSmileActive = Shown(EyesSmile);
}

void CharacterPose::OnEnable() {
    // The flags start false: the face stays hidden until someone shows eyes.
    if (!animator) return;
    SetShown(Mouth, isMouthActive);
    SetShown(EyesNormal, isEyesNormalActive);
    SetShown(EyesSurprise, isEyesSurpriseActive);
    SetShown(EyesSmile, isEyesSmileActive);
    // Has to follow the four restores, since it reads the parts' active state. With all flags
    // false no eyes are active, so neither closed mouth appears.
    ShowClosedMouth();
    animator->Play(actualAnimation);
}

// A part that is not set is skipped, so a character may lack any of them.
void CharacterPose::SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (part) part->SetActive(shown);
}

// Body ------------------------------------------------------------------------

void CharacterPose::ShowAnimation(std::string_view animation) {
    // A blink stopped halfway could leave the eyes squashed, down to 0.05 of their height, so the
    // scale goes back to one before the next blink is set up.
    if (blinkTweener.IsActive()) {
        blinkTweener.Kill();
        if (EyesNormal) EyesNormal->transform()->SetLocalScale(engine::Vector3::one());
    }
    actualAnimation = std::string(animation);
    if (animator) animator->Play(actualAnimation, 0);
    Blink();
}

// One blink is two yoyo loops: 0.05 s to close and 0.05 s to open, 0.1 s in all, after the random
// wait. Each completion calls Blink again, so every wait is drawn anew. The chain is first started
// by ShowAnimation.
void CharacterPose::Blink() {
    if (!EyesNormal) return;
    engine::Ref<CharacterPose> self(this);
    blinkTweener = Tweens::DOScaleY(EyesNormal->transform(), BlinkScaleY, BlinkHalfTime)
                       .SetDelay(engine::Random::Range(BlinkMinDelay, BlinkMaxDelay))
                       .SetLoops(2, engine::LoopType::Yoyo)
                       .OnComplete([self] {
                           if (self) self->Blink();
                       });
}

void CharacterPose::ShowSurpriseAnimation() {
    // Tested before SetBusy, so a refused call never leaves the character busy.
    if (!AllowPoseChange) return;
    if (interactable) interactable->SetBusy(true);
    // Read here and not in the callback, where Play would already have changed the state. If the
    // current state lasts 2 s, Idle returns 2.5 s after the call; without an animator the length
    // is 0 and Idle follows the surprise at once.
    const float length = animator ? animator->currentStateLength() : 0.0f;
    engine::Ref<CharacterPose> self(this);
    Tweens::Sequence()
        .SetTarget(this)
        .AppendInterval(SurpriseDelay)
        .AppendCallback([self] {
            if (!self) return;
            self->actualAnimation = "Surprise";
            // Played directly rather than through ShowAnimation, so the blink is not restarted
            // here; that happens when Idle comes back.
            if (self->animator) self->animator->Play("Surprise", 0);
            self->ShowEyesSurprise();
        })
        .AppendInterval(length)
        .OnComplete([self] {
            if (!self) return;
            self->ShowAnimation("Idle");
            self->ShowEyesNormal();
            if (self->interactable) self->interactable->SetBusy(false);
        });
}

void CharacterPose::ShowEating() {
    ShowEyesSmile();
    engine::Ref<CharacterPose> self(this);
    engine::SequenceHandle chew = Tweens::Sequence();
    chew.SetTarget(this);
    // Even steps open the mouth at 0, 0.4, 0.8 and 1.2 s; odd steps close it at 0.2, 0.6, 1.0 and
    // 1.4 s. The last step closes it, so the normal eyes come back together with the smile.
    for (int step = 0; step < 8; ++step) {
        const bool open = step % 2 == 0;
        chew.InsertCallback(ChewStep * static_cast<float>(step), [self, open] {
            if (self) self->SetMouthVisible(open);
        });
    }
    chew.InsertCallback(ChewStep * 8, [self] {
        if (self) self->ShowEyesNormal();
    });
}

// Face ------------------------------------------------------------------------

void CharacterPose::ShowEyes(bool normal, bool smile, bool surprise) {
    SetShown(EyesNormal, normal);
    SetShown(EyesSmile, smile);
    SetShown(EyesSurprise, surprise);
    ShowClosedMouth();
}

// Takes no arguments and reads the parts instead, so it fits after any change. Surprised eyes with
// Mouth hidden give MouthSurprise on and Smile off; showing Mouth makes `closed` false and turns
// both off. A character without a Mouth object counts as having it closed.
void CharacterPose::ShowClosedMouth() {
    const bool closed = !Shown(Mouth), surprised = Shown(EyesSurprise);
    const bool faceShown = Shown(EyesNormal) || Shown(EyesSmile) || surprised;
    SetShown(MouthSurprise, closed && surprised);
    SetShown(Smile, closed && faceShown && !surprised);
}

engine::Vector3 CharacterPose::MouthFront() const {
    // A little below and in front of the lips, so what is eaten touches the
    // mouth without hiding it from the camera.
    if (Mouth) return Mouth->transform()->TransformPoint(engine::Vector3(0, -0.03f, -0.1f));
    return transform()->position();
}

void CharacterPose::ShowEyesNormal() { ShowEyes(true, false, false); }
void CharacterPose::ShowEyesSmile() { ShowEyes(false, true, false); }
void CharacterPose::ShowEyesSurprise() { ShowEyes(false, false, true); }
void CharacterPose::SetMouthVisible(bool isMouthVisible) {
    SetShown(Mouth, isMouthVisible);
    ShowClosedMouth();
}
void CharacterPose::SetTopHairVisible(bool isTopHairVisible) { SetShown(TopHair, isTopHairVisible); }
