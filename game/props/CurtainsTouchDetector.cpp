/*
 * Turns a drag over a touch area into steps in world x and hands them to the linked curtains.
 * OnBeginDrag has to come first: it fixes the depth at which FingerX projects the screen point and
 * stores the starting x. Each OnDrag then sends the difference from the stored x and replaces it.
 */
#include "game/props/CurtainsTouchDetector.h"

#include "engine/core/FieldCodec.h"
#include "engine/render/Camera.h"
#include "game/props/Curtains.h"

void CurtainsTouchDetector::Fields(engine::FieldTable<CurtainsTouchDetector>& t) {
    t.Field("curtains", &CurtainsTouchDetector::curtains);
    t.Field("isLeftSide", &CurtainsTouchDetector::isLeftSide);
    t.Field("isRightSide", &CurtainsTouchDetector::isRightSide);
    t.State("delta", &CurtainsTouchDetector::delta);
}

float CurtainsTouchDetector::FingerX(const engine::PointerEventData& eventData) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return eventData.position.x;
    return camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, depth}).x;
}

void CurtainsTouchDetector::OnBeginDrag(engine::PointerEventData& eventData) {
    engine::Camera* camera = engine::Camera::main();
    // The press's own depth, so the curtain follows the finger one to one.
    const float pressZ = eventData.pointerPressRaycast.gameObject ? eventData.pointerPressRaycast.worldPosition.z
                                                                   : transform()->position().z;
    // With the camera at z -10 and a press at z 2 the depth is 12. It stays fixed for the whole
    // drag.
    depth = camera ? pressZ - camera->transform()->position().z : 0.0f;
    delta = FingerX(eventData);
}

void CurtainsTouchDetector::OnDrag(engine::PointerEventData& eventData) {
    const float x = FingerX(eventData);
    if (Curtains* c = curtains.get()) {
        if (isLeftSide) c->OnLeftCurtainTouchDown(x - delta);
        if (isRightSide) c->OnRightCurtainTouchDown(x - delta);
    }
    // Stored after the calls, so x going 1.0, 1.2, 1.5 sends 0.2 and then 0.3, not the total since
    // the press.
    delta = x;
}
