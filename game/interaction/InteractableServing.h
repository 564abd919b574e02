#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/interaction/IWhileDragAndDropEvents.h"

class Interactable;

/// A server (jug, teapot, pan): tips its view towards a container while it
/// pours, then turns back. Dropping it, or its return to the start, cancels
/// the pour.
class InteractableServing : public engine::Component, public IWhileDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<InteractableServing>& t);

    bool HasContent = true;      ///< there is something to pour
    std::int32_t RefillType = 0; ///< 0: the container's own food; n: its alternative content n − 1
    bool IsBusy = false;         ///< the pour animation runs
    /// What falls out while it is tipped (a jug's stream); none for servers that show nothing.
    engine::Ref<engine::GameObject> PouringView;

    void Awake() override;

    /// Tips (0.2 s), holds (0.4 s) and turns back (0.4 s); nothing while busy.
    void ShowServingTransition();
    /// Stops the pour; a busy server's view goes back to the local origin at
    /// once, its rotation stays where it stopped.
    void CancelServingTransition();

    void OnDrag() override {}
    void OnDrop() override { CancelServingTransition(); }

private:
    void TurnBack();
    void ShowPouring(bool shown);

    engine::Ref<::Interactable> interactable;
    engine::Vector3 servingRotation{0, 0, 90}; ///< Euler degrees of the tipped view
    engine::TweenHandle initRotationTweener, finalRotationTweener, initMoveTweener, finalMoveTweener;
};
