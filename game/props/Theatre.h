/*
 * Holds the theatre's scene references, its curtain poses and the two flags that steer it: one
 * says which way the curtains are or are heading, the other whether they are still moving.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

/// The puppet theatre: a tap draws its curtains shut or open; while open its
/// spotlights sway and the star over the stage turns.
class Theatre : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Theatre>& t);

    engine::Ref<engine::Transform> SpotLightLeft, SpotLightLeftBase, SpotLightRight, SpotLightRightBase;
    engine::Ref<engine::Transform> LeftCurtain, RightCurtain;
    engine::Ref<engine::GameObject> StageCeiling;
    // The amplitudes are degrees to either side of the start angle. The speeds multiply the clock
    // inside a sine, so they count in radians; a zero in either keeps that light at its start
    // angle.
    float AmplitudeSpotlightZ = 0, SpeedSpotlightZ = 0;
    float AmplitudeSpotlightBaseY = 0, SpeedSpotlightBaseY = 0;
    engine::Ref<engine::GameObject> TouchDetector;

    bool IsOpen() const { return isTheatreOpen; }
    bool IsAnimating() const { return isAnimating; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    void Toggle();

    // Left and right are mirror images about y: -45 and 45 when closed, 20 and -20 when open.
    engine::Vector3 LeftCurtainClosedRotation{0, -45, 0};
    engine::Vector3 RightCurtainClosedRotation{0, 45, 0};
    engine::Vector3 LeftCurtainOpenRotation{0, 20, 0};
    engine::Vector3 RightCurtainOpenRotation{0, -20, 0};
    engine::Vector3 CurtainClosedScale{1, 1, 1};
    // Drawn open, a curtain shrinks to 85% of its width and a tenth of its depth.
    engine::Vector3 CurtainOpenScale{0.85f, 1, 0.1f};
    float leftSpotStartZ = 0, rightSpotStartZ = 0, leftBaseStartY = 0, rightBaseStartY = 0;
    // Start does not pose the curtains, so the scene must show them open to match; the first tap
    // then closes them.
    bool isTheatreOpen = true;
    bool isAnimating = false;
    // In order: left rotation, left scale, right rotation, right scale.
    engine::TweenHandle tweens[4];
};
