/*
 * Passes the object that was pressed to the ads client, or this panel itself when the press has no
 * object.
 */
#include "game/ads/NativeAdClickArea.h"

#include "engine/input/PointerEventData.h"
#include "services/sdk/IAdsSdk.h"

void NativeAdClickArea::OnPointerClick(engine::PointerEventData& eventData) {
    const engine::GameObject* hit = eventData.pointerPressRaycast.gameObject.get();
    services::sdk::AdsClients::Current().ads().ClickNativeView(hit ? *hit : *gameObject());
}
