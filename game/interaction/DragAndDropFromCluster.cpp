/*
 * Turns a drag begun on the touch area into the release of a cluster member, passing on the same
 * pointer event, and shows the area again 0.3 s later.
 */
#include "game/interaction/DragAndDropFromCluster.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/ReceiverCluster.h"

void DragAndDropFromCluster::Fields(engine::FieldTable<DragAndDropFromCluster>& t) {
    t.Field("Cluster", &DragAndDropFromCluster::Cluster);
    t.State("touchCollider", &DragAndDropFromCluster::touchCollider);
}

void DragAndDropFromCluster::Start() { touchCollider = GetComponent<engine::BoxCollider2D>(); }

void DragAndDropFromCluster::OnBeginDrag(engine::PointerEventData& eventData) {
    // Returns before the area is hidden, so a closed door leaves it ready for the next touch.
    if (!Cluster || Cluster->DoorClosed()) return;
    engine::Ref<engine::GameObject> area;
    if (touchCollider) area = touchCollider->gameObject();
    if (area) area->SetActive(false);
    Cluster->ReleaseInteractableCluster(eventData);
    // Not an invocation on this component: hiding its object stops those.
    if (area)
        engine::Tweens::DelayedCall(TouchPause, [area] {
            // Checked again, because the object may have been destroyed during the delay.
            if (area) area->SetActive(true);
        }, false);
}
