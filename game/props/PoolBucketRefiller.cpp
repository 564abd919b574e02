/*
 * Times how long a bucket is held over this object and refills it when the delay runs out.
 * OnDraggingOver remembers the bucket and schedules RefillBucket; an exit, or Update seeing the
 * bucket no longer dragged, forgets it and cancels the call.
 */
#include "game/props/PoolBucketRefiller.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/props/Bucket.h"

namespace {
Bucket* BucketOf(::Interactable* interactable) {
    if (!interactable || interactable->InteractableType != InteractableType::BUCKET) return nullptr;
    return interactable->GetComponent<Bucket>();
}
bool Held(const ::Interactable* interactable) {
    const InteractableDragAndDrop* drag = interactable ? interactable->DragAndDrop() : nullptr;
    return drag && drag->IsDragging;
}
} // namespace

void PoolBucketRefiller::Fields(engine::FieldTable<PoolBucketRefiller>& t) {
    t.State("bucket", &PoolBucketRefiller::bucket);
    t.Method("RefillBucket", &PoolBucketRefiller::RefillBucket);
}

void PoolBucketRefiller::Update() {
    if (bucket && !Held(bucket.get())) Forget();
}

void PoolBucketRefiller::OnDraggingOver(::Interactable* interactable) {
    // Being told again of the same bucket must not restart the delay. The bucket also stays
    // remembered after a refill, so one stay fills it once.
    if (!BucketOf(interactable) || bucket.get() == interactable) return;
    bucket = interactable;
    CancelInvoke("RefillBucket");
    Invoke("RefillBucket", RefillSeconds);
}

void PoolBucketRefiller::OnDragExit(::Interactable* interactable) {
    if (bucket.get() == interactable) Forget();
}

void PoolBucketRefiller::Forget() {
    bucket = nullptr;
    CancelInvoke("RefillBucket");
}

void PoolBucketRefiller::RefillBucket() {
    // Checked again here because the bucket may have been let go since the last Update.
    if (!Held(bucket.get())) return Forget();
    if (Bucket* b = BucketOf(bucket.get())) b->Refill();
}
