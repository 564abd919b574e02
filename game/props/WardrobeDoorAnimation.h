#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "game/props/IDoorEvents.h"

/// The wardrobe's own door motion, on its Door: the door folds up, the
/// clothes rail drops into reach and the painted eyes on the door look down.
class WardrobeDoorAnimation : public engine::Component, public IDoorEvents {
public:
    static void Fields(engine::FieldTable<WardrobeDoorAnimation>& t);

    engine::Ref<engine::Transform> WardrobeDoor;
    engine::Ref<engine::Transform> WardrobeRod;
    engine::Ref<engine::Transform> WardrobeEyes;

    void OnDoorChanged(bool isDoorOpen) override;
    void OnDestroy() override;

private:
    engine::TweenHandle doorTweener, rodTweener, eyesTweener;
};
