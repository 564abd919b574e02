#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "game/interaction/HeldOver.h"
#include "game/interaction/IDragAndDropEvents.h"

class Interactable;
class InteractableServing;

/// The blender's opening: the lid lifts for a fruit held over the empty
/// blender, a fruit dropped in becomes juice of its kind, and pouring it
/// out empties the blender. A full blender refuses everything.
class BlenderReceiver : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<BlenderReceiver>& t);

    engine::Ref<engine::Transform> BlenderTopView;               ///< the lid
    std::vector<engine::Ref<engine::Transform>> BlenderContent; ///< one juice view per juice kind
    engine::Ref<::Interactable> Interactable;                   ///< the blender's own
    engine::Ref<::InteractableServing> InteractableServing;     ///< the blender's serving facet

    void Start() override;
    void Update() override;
    void OnDraggingOver(::Interactable* interactable) override;
    void OnDragExit(::Interactable* interactable) override;
    bool OnDragEndedOverThis(::Interactable* interactable) override;
    /// The juice has been poured out.
    void OnServedContent();

    std::int32_t ContentNum() const { return contentNum; }

private:
    bool HasContent() const;
    void FillFromContent();
    void CloseLid();
    std::string CheckContent() const;

    std::int32_t contentNum = 0;
    bool lidOpen = false;
    HeldOver heldOver;
    engine::TweenHandle blenderTweener, shakeTweener;
};
