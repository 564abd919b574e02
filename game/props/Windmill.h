#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"

/// The windmill: every tap gives its sails a push; they slow down by
/// themselves, a little every frame.
class Windmill : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Windmill>& t);

    static constexpr float SpeedPerTap = 7;    ///< degrees per frame a tap adds
    static constexpr float MaxSpeed = 40;      ///< degrees per frame, at most
    static constexpr float Slowdown = 0.97f;   ///< what is kept of the speed each frame
    static constexpr float BurstRaise = 100;   ///< pixels above the windmill's screen point

    engine::Ref<engine::Transform> WindmillAxes; ///< the sails, turning about z

    float Speed() const { return speed; }

    void Update() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Pushes the sails; every tap counts.
    void Tap();

private:
    float speed = 0;
};
