#pragma once
#include "engine/core/Ref.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"

/// What a receiver last heard was held over it. A receiver behind the one
/// that takes a drop hears nothing at the release, so it asks each frame
/// whether the object is still held; once it is not, it leaves as if told.
class HeldOver {
public:
    /// Only a drag in progress is watched: nothing else can be let go.
    void Arrived(Interactable* interactable) {
        if (!Held(interactable)) return;
        held = interactable;
        pending = true;
    }
    void Left(const Interactable* interactable) {
        if (interactable == held.get()) Forget();
    }
    /// True once when the object heard of was let go, or is gone, without an
    /// exit to this receiver; `object` is then it, or null when gone.
    bool TakeUnheardRelease(Interactable*& object) {
        if (!pending) return false;
        Interactable* i = held.get();
        if (Held(i)) return false;
        object = i;
        Forget();
        return true;
    }

private:
    static bool Held(const Interactable* i) {
        const InteractableDragAndDrop* drag = i ? i->DragAndDrop() : nullptr;
        return drag && drag->IsDragging && i->gameObject()->activeInHierarchy();
    }
    void Forget() {
        held = nullptr;
        pending = false;
    }

    engine::Ref<Interactable> held;
    bool pending = false;
};
