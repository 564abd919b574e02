/*
 * Reacts to a fruit being dragged and dropped, through the Interactable found in Awake. Two flags
 * make the drag reactions happen once per picking: IsOnTree, which Backyard_Tree sets again
 * whenever it shows the fruit's group, and isOnCart, which starts true and is not set again here.
 */
#include "game/props/BackyardFruit.h"

#include "engine/core/FieldCodec.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/props/Backyard_Tree.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void BackyardFruit::Fields(engine::FieldTable<BackyardFruit>& t) {
    t.Field("Tree", &BackyardFruit::Tree);
    t.Field("JuiceContent", &BackyardFruit::JuiceContent);
    t.Field("IsOnTree", &BackyardFruit::IsOnTree);
    t.Field("HandcartWatermelonGroup", &BackyardFruit::HandcartWatermelonGroup);
    t.Field("IsCartWatermelon", &BackyardFruit::IsCartWatermelon);
    t.State("interactable", &BackyardFruit::interactable);
    t.State("isOnCart", &BackyardFruit::isOnCart);
}

void BackyardFruit::Awake() { interactable = GetComponent<::Interactable>(); }

void BackyardFruit::OnDrag() {
    engine::Rigidbody* body = interactable ? interactable->Rigidbody.get() : nullptr;
    if (IsOnTree) {
        IsOnTree = false;
        if (Tree) Tree->ShowLeaves();
        // Adds to the velocity the body already has, so a fruit at rest leaves the branch at -2
        // along z.
        if (body) body->SetVelocity(body->velocity() + Vector3(0, 0, -2));
    }
    // isOnCart starts true for every fruit, so it means something only together with
    // IsCartWatermelon.
    if (IsCartWatermelon && isOnCart) {
        isOnCart = false;
        if (!HandcartWatermelonGroup) return;
        for (engine::Transform* melon : HandcartWatermelonGroup->children()) {
            if (melon == transform()) continue; // the one in the hand does not hop
            const float y = melon->localPosition().y;
            // Ends a hop still running on this melon, so two sequences do not both drive its
            // height.
            Tweens::Kill(melon);
            Tweens::Sequence()
                .Append(Tweens::DOLocalMoveY(melon, y + engine::Random::Range(0.1f, 0.3f), 0.1f))
                .AppendInterval(engine::Random::Range(0.0f, 0.2f))
                .Append(Tweens::DOLocalMoveY(melon, y, 0.7f).SetEase(Ease::OutBounce))
                .SetTarget(melon);
        }
    }
}

void BackyardFruit::OnDrop() {
    engine::Rigidbody* body = interactable ? interactable->Rigidbody.get() : nullptr;
    // Without gravity nothing would pull the fruit down, and it would drift on with the speed of
    // the hand; a body with gravity keeps its velocity.
    if (body && !body->useGravity()) body->SetVelocity(Vector3::zero());
}
