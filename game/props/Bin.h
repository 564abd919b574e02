#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/interaction/HeldOver.h"
#include "game/interaction/IDragAndDropEvents.h"

/// The rubbish bin: its lid opens for anything that can be thrown away and
/// swallows it in a puff of smoke; everything else is refused and the lid
/// stays as it is.
class Bin : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<Bin>& t);

    engine::Ref<engine::Transform> BinTopView; ///< the lid
    engine::Vector3 BinTopRotationOpen, BinTopRotationClosed; ///< local Euler degrees
    engine::Vector3 BinTopPositionOpen, BinTopPositionClosed; ///< local positions
    std::int32_t ParticlesPosition = 100; ///< pixels above the bin for the smoke

    void Update() override;
    void OnDraggingOver(Interactable* interactable) override;
    void OnDragExit(Interactable* interactable) override;
    bool OnDragEndedOverThis(Interactable* interactable) override;

    bool IsOpen() const { return isGarbageBinOpen; }

private:
    void MoveLid(bool open);

    bool isGarbageBinOpen = false;
    HeldOver heldOver;
    engine::TweenHandle moveTweener, rotateTweener;
};
