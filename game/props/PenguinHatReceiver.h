#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/interaction/IDragAndDropEvents.h"
#include "game/interaction/Interactable.h"

class PenguinHatReleaser;
namespace engine {
struct PointerEventData;
}

/// The sleepy penguin's head: it wears one sleeping cap, which a finger can
/// pull off and put back on.
class PenguinHatReceiver : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<PenguinHatReceiver>& t);

    engine::Ref<engine::Transform> PenguinView;
    engine::Ref<::Interactable> HatWearedOnStart;
    engine::Ref<::PenguinHatReleaser> PenguinHatReleaser;

    ::Interactable* Hat() const { return hat.get(); }

    void Start() override;
    void OnDraggingOver(::Interactable*) override {}
    void OnDragExit(::Interactable*) override {}
    bool OnDragEndedOverThis(::Interactable* interactable) override;
    /// The cap comes off into the finger that pulled it.
    void ReleaseHat(engine::PointerEventData& eventData);

private:
    engine::Ref<engine::Transform> oldParent;
    engine::Vector3 oldScale{1, 1, 1}; ///< the cap's own, given back when it comes off
    engine::Ref<::Interactable> hat;
};
