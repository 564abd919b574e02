/*
 * Builds one timed sequence that carries a thing's view above a character, tips it and brings it
 * back. The thing is made busy and its body kinematic before the sequence starts, and the closing
 * callback gives both back. The view alone is tweened; the root stays where it was.
 */
#include "game/props/PourOverHead.h"

#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/interaction/Interactable.h"
#include "game/ui/UiSound.h"

using engine::Tweens;
using engine::Vector3;

namespace PourOverHead {

// The thing poured must not be null. Without a character the pour happens above the thing itself,
// and without a splash object just the sounds mark it.
engine::SequenceHandle Start(Interactable* poured, Character* character, engine::GameObject* splash,
                             Vector3 splashOffset, std::function<void()> done) {
    poured->SetBusy(true);
    if (::CharacterPose* pose = character ? character->CharacterPose() : nullptr) pose->ShowSurpriseAnimation();
    if (engine::Rigidbody* body = poured->Rigidbody.get()) {
        body->SetVelocity(Vector3::zero());
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    engine::Transform* view = poured->View ? poured->View->transform() : poured->transform();
    // Two units up and half a unit to the side, in world space: a character at (2, 0, 1) gives
    // (2.5, 2, 1).
    const Vector3 p = (character ? character->transform()->position() : poured->transform()->position()) + Vector3(0, 2, 0) +
                      Vector3(0.5f, 0, 0);
    const Vector3 s = view->position();
    // The callbacks run later, when either object may be gone, so they hold references they can
    // test.
    engine::Ref<engine::GameObject> splashRef(splash);
    engine::Ref<Interactable> self(poured);
    Tweens::Kill(view);
    // The view flies out from 0 to 0.2 s, tips from 0.21 to 0.41, straightens from 0.8 to 1.0 and
    // returns from 1.01 to 1.21, which is the length given by Seconds. Change one and the other
    // must follow.
    return Tweens::Sequence()
        .Append(Tweens::DOMove(view, p, 0.2f))
        .Insert(0.21f, Tweens::DOLocalRotate(view, {0, 0, 90}, 0.2f)
                           .OnStart([] { game::PlaySceneSfx(&SceneSound::OnWaterCharacter); })
                           .OnComplete([splashRef, p, splashOffset] {
                               game::PlaySceneSfx(&SceneSound::KidHappy);
                               if (!splashRef) return;
                               splashRef->transform()->SetPosition(p + splashOffset);
                               splashRef->SetActive(true);
                           }))
        .Insert(0.8f, Tweens::DOLocalRotate(view, {0, 0, 0}, 0.2f))
        .Insert(1.01f, Tweens::DOMove(view, s, 0.2f))
        .AppendCallback([splashRef, self, done] {
            if (splashRef) splashRef->SetActive(false);
            if (self) {
                if (engine::Rigidbody* body = self->Rigidbody.get()) {
                    body->SetUseGravity(true);
                    body->SetIsKinematic(false);
                }
                self->SetBusy(false);
            }
            // Runs even when the poured thing no longer exists.
            if (done) done();
        })
        .SetTarget(view);
}

} // namespace PourOverHead
