#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenHandle.h"

class RoomController;

/// The kitchen tap, on its touch area: a tap turns the water on or off. The
/// running water has a looping sound of its own, faded with the room, and a
/// receiver under it that washes and fills what is held there.
class KitchenTap : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<KitchenTap>& t);

    engine::Ref<engine::Collider> KitchenReceiver; ///< under the water; enabled only while it runs
    engine::Ref<engine::GameObject> Water;
    engine::Ref<engine::Transform> Tap;           ///< the handle turned on a tap
    engine::Ref<::RoomController> RoomController;
    engine::Ref<engine::GameObject> TouchDetector;
    bool IsRunningWater = false;

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnKitchenTap_Tap();

private:
    void ApplyWater() const;
    void StartLoop();
    void StopLoop();

    engine::Ref<engine::AudioSource> runningWaterSource;
    engine::TweenHandle tapTweener;
    engine::Vector3 tapTurn; ///< where the handle is turning to, so quick taps never leave it askew
};
