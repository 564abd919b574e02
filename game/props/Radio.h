#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

/// The radio: a tap hops it, turns its eyes and puts on the next song.
class Radio : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Radio>& t);

    engine::Ref<engine::Transform> RadioView;
    engine::Ref<engine::Transform> RadioEye;
    std::vector<engine::Vector3> EyesRotation; ///< one per song; a song without one leaves the eyes
    engine::Ref<engine::GameObject> TouchDetector;

    bool IsBusy() const { return isBusy; }
    int MusicNumber() const { return musicNumber; }

    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    bool isBusy = false;
    /// Songs the radio steps through: 0 → 1 → 2 → 0.
    static constexpr int Songs = 3;
    int musicNumber = 0;
    engine::TweenHandle squash, eyes;
};
