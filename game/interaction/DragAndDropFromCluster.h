#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/Collider2D.h"
#include "engine/input/EventHandlers.h"

class ReceiverCluster;

/// The holder's touch area: a drag started on it pulls the last member out
/// straight into the finger. The area hides for a moment so the finger's
/// next events go to the member alone.
class DragAndDropFromCluster : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    static void Fields(engine::FieldTable<DragAndDropFromCluster>& t);

    static constexpr float TouchPause = 0.3f; ///< seconds the area stays hidden

    engine::Ref<ReceiverCluster> Cluster;

    void Start() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData&) override {}

private:
    engine::Ref<engine::BoxCollider2D> touchCollider;
};
