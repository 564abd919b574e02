/*
 * Makes a tree tremble and a bird pop out when it is tapped, or when a thing is dropped on it. A
 * dropped thing is also hidden in the foliage and pushed out again after ThrowDelay. Two guards
 * work side by side: isBusy covers the bird's appearance and blocks taps and drops, while
 * capturedInteractable blocks further drops until the throw. ShowBird has to clear isBusy on each
 * of its paths, or the tree would stop responding.
 */
#include "game/props/Frontyard_Tree.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Physics.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/props/TapBurst.h"
#include "game/ui/UiSound.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void Frontyard_Tree::Fields(engine::FieldTable<Frontyard_Tree>& t) {
    t.Field("TouchDetector", &Frontyard_Tree::TouchDetector);
    t.Field("BirdView", &Frontyard_Tree::BirdView);
    t.Field("BirdLeftWing", &Frontyard_Tree::BirdLeftWing);
    t.Field("BirdRightWing", &Frontyard_Tree::BirdRightWing);
    t.Field("FolliageC", &Frontyard_Tree::FolliageC);
    t.Field("FolliageR", &Frontyard_Tree::FolliageR);
    t.Field("FolliageL", &Frontyard_Tree::FolliageL);
    t.Field("FallingLeaves", &Frontyard_Tree::FallingLeaves);
    t.State("capturedInteractable", &Frontyard_Tree::capturedInteractable);
    t.State("isBusy", &Frontyard_Tree::isBusy);
    // OnDragEndedOverThis passes this same name to Invoke, so change both together.
    t.Method("ThrowInteractable", &Frontyard_Tree::ThrowInteractable);
}

::Interactable* Frontyard_Tree::CapturedInteractable() const { return capturedInteractable.get(); }

void Frontyard_Tree::Start() {
    if (BirdView) {
        // Read before any tween moves the bird, as ShowBird returns it here each time.
        birdStartPosition = BirdView->localPosition();
        BirdView->gameObject()->SetActive(false);
    }
    if (FallingLeaves) FallingLeaves->SetActive(false);
}

void Frontyard_Tree::OnDestroy() { KillTweens(); }

// Covers each tween handle the tree uses. It matters on destruction because the right wing's
// completion callback writes to this object.
void Frontyard_Tree::KillTweens() {
    for (engine::TweenHandle* h : {&folliageCTweener, &folliageRTweener, &folliageLTweener, &birdTweener,
                                   &birdMoveTweener, &leftWingTweener, &rightWingTweener})
        h->Kill();
}

void Frontyard_Tree::OnPointerClick(engine::PointerEventData& eventData) {
    if (isBusy) return;
    props::TapBurstAt(eventData.position);
    Tap();
}

bool Frontyard_Tree::Tap() {
    if (isBusy) return false;
    Tremble();
    ShowBird();
    return true;
}

// Takes a dropped thing into the foliage and returns true, or returns false with nothing changed.
// Characters, things that have a character part, buckets and balloons are refused, and so is a
// second thing while one is held.
bool Frontyard_Tree::OnDragEndedOverThis(::Interactable* interactable) {
    if (!interactable || isBusy || capturedInteractable) return false;
    const InteractableType type = interactable->InteractableType;
    if (type == InteractableType::BUCKET || type == InteractableType::BALLOON || type == InteractableType::CHARACTER ||
        interactable->InteractableCharacter())
        return false;
    capturedInteractable = interactable;
    interactable->SetBusy(true);
    // Stopped and taken out of the physics simulation, so that the thing neither falls nor drifts
    // out of its hiding place before the throw.
    if (engine::Rigidbody* body = interactable->Rigidbody.get()) {
        body->SetVelocity(Vector3::zero());
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    // Without a centre foliage the thing waits where it was dropped.
    if (FolliageC) interactable->transform()->SetPosition(FolliageC->position() + interactableHiddenPosition);
    Tremble();
    ShowBird();
    Invoke("ThrowInteractable", ThrowDelay);
    return true;
}

void Frontyard_Tree::ThrowInteractable() {
    ::Interactable* thrown = capturedInteractable.get();
    // Cleared before the test below, so the tree can take another thing even when this one has
    // gone.
    capturedInteractable = nullptr;
    // Taken out of play meanwhile (eaten, binned): it stays out.
    if (!thrown || !thrown->gameObject()->activeInHierarchy()) return;
    // One draw shared by all three axes: r = 0.1 gives the push a direction of (2.1, 1.6, 0.1 -
    // n.z), so x stays within 1.9 to 2.1 and y within 1.4 to 1.6.
    const float r = engine::Random::Range(-0.1f, 0.1f);
    // Taken before the shift on the next line, which would alter it. Its z is subtracted in the
    // push, so a thing with positive local z is pushed towards negative z, give or take r.
    const Vector3 n = thrown->transform()->localPosition().normalized();
    thrown->transform()->SetPosition(thrown->transform()->position() + Vector3(0, 0, -2));
    thrown->SetBusy(false);
    if (engine::Rigidbody* body = thrown->Rigidbody.get()) {
        // Has to come before AddForce, since a kinematic body does not respond to forces.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        // The push a 1 kg thing gets from the force over one physics step,
        // whatever it weighs: our light toys would otherwise fly out of the
        // yard and only come back once the lost rule finds them.
        body->AddForce(ThrowForce * engine::Time::fixedDeltaTime() * Vector3(2 + r, 1.5f + r, r - n.z),
                       engine::ForceMode::VelocityChange);
    }
}

// Shakes the foliage for 0.8 s: 0.1 s out and 0.7 s springing back. Each part that is not set is
// skipped, and the sound plays regardless.
void Frontyard_Tree::Tremble() {
    game::PlaySceneSfx(&SceneSound::OnTreeTremble);
    if (FallingLeaves) FallingLeaves->SetActive(false);
    if (FolliageC) {
        folliageCTweener.Kill();
        folliageCTweener = Tweens::Sequence()
                               .Append(Tweens::DOScale(FolliageC.get(), Vector3(1.1f, 0.9f, 1), 0.1f))
                               .Append(Tweens::DOScale(FolliageC.get(), Vector3(1, 1, 1), 0.7f).SetEase(Ease::OutElastic))
                               .SetTarget(FolliageC.get());
    }
    // Both ends are fixed local positions, not offsets from the current one, so a sway cut short
    // by the next still settles at the same rest. The right part goes from (1.5, 0.44) to (1.76,
    // 0.26), which is 0.26 out and 0.18 down.
    auto sway = [](engine::TweenHandle& h, engine::Transform* t, Vector3 out, Vector3 rest) {
        if (!t) return;
        h.Kill();
        h = Tweens::Sequence()
                .Append(Tweens::DOLocalMove(t, out, 0.1f))
                .Append(Tweens::DOLocalMove(t, rest, 0.7f).SetEase(Ease::OutElastic))
                .SetTarget(t);
    };
    sway(folliageRTweener, FolliageR.get(), {1.76f, 0.26f, -0.3f}, {1.5f, 0.44f, -0.3f});
    sway(folliageLTweener, FolliageL.get(), {-0.94f, 0.67f, -1.48f}, {-0.6f, 1, -1.48f});
    if (FallingLeaves) FallingLeaves->SetActive(true); // restarts the effect
}

// Runs the bird's scale, its bobbing and its two wings as separate tweens started together. The
// wings run longest, 3 s, so the right wing's end is what frees the tree.
void Frontyard_Tree::ShowBird() {
    isBusy = true;
    if (!BirdView) {
        isBusy = false;
        return;
    }
    engine::Transform* bird = BirdView.get();
    birdTweener.Kill();
    birdMoveTweener.Kill();
    leftWingTweener.Kill();
    rightWingTweener.Kill();
    bird->gameObject()->SetActive(true);
    // Scale and position are reset because an earlier run may have been killed halfway.
    bird->SetLocalScale({1, 1, 1});
    bird->SetLocalPosition(birdStartPosition);
    // The bird waits 0.4 s, grows until 0.8 s, shrinks from 2.0 to 2.1 s and is then switched off.
    // The sound hangs on the start of the growth, so it comes after the wait and not with the tap.
    birdTweener = Tweens::Sequence()
                      .AppendInterval(0.4f)
                      .Append(Tweens::DOScale(bird, birdExitScale, 0.4f)
                                  .SetEase(Ease::OutBack)
                                  .OnStart([] { game::PlaySceneSfx(&SceneSound::OnBirdAppears); }))
                      .Insert(2.0f, Tweens::DOScale(bird, Vector3(1, 1, 1), 0.1f))
                      .AppendCallback([bird] { bird->gameObject()->SetActive(false); })
                      .SetTarget(bird);
    birdMoveTweener = Tweens::DOLocalMoveY(bird, 2.68f, 2.5f).SetEase(Ease::InOutFlash, 6, 0);
    if (BirdLeftWing)
        leftWingTweener =
            Tweens::DOLocalRotate(BirdLeftWing.get(), {0, 0, -45}, 3).SetEase(Ease::InOutFlash, 40, 0);
    // Without a right wing there is no completion to clear isBusy, so it is cleared at once and
    // the next tap may restart the bird midway.
    if (BirdRightWing)
        rightWingTweener = Tweens::DOLocalRotate(BirdRightWing.get(), {0, 0, 45}, 3)
                               .SetEase(Ease::InOutFlash, 40, 0)
                               .OnComplete([this] { isBusy = false; });
    else
        isBusy = false;
}
