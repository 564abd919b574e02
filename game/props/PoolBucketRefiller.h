#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/IDragAndDropEvents.h"

class Interactable;

/// The pool's edge, on the receivers' layer: a bucket held over it for a
/// second is filled. It takes no drop. A bucket let go of elsewhere (taken
/// by a receiver in front, which this edge never hears about) is not filled.
class PoolBucketRefiller : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<PoolBucketRefiller>& t);

    static constexpr float RefillSeconds = 1;

    void Update() override;

    void OnDraggingOver(::Interactable* interactable) override;
    void OnDragExit(::Interactable* interactable) override;
    bool OnDragEndedOverThis(::Interactable*) override { return false; }

    void RefillBucket();

private:
    void Forget();

    engine::Ref<::Interactable> bucket;
};
