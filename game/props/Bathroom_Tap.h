#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"

class RoomController;

/// The washbasin's tap: a tap turns the water on or off.
class Bathroom_Tap : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Bathroom_Tap>& t);

    engine::Ref<engine::GameObject> Water;  ///< the running water
    engine::Ref<engine::GameObject> Tap;    ///< turned on every touch
    engine::Ref<::RoomController> RoomController; ///< none: the room it stands in
    bool IsRunningWater = false;

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Toggle();

private:
    engine::Ref<engine::AudioSource> runningWaterSource;
    engine::TweenHandle tapTweener;
};
