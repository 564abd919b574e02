#include "game/ads/AdCloseButton.h"

#include "services/sdk/LocalAdsSdk.h"

void AdCloseButton::OnPointerClick(engine::PointerEventData&) {
    if (services::sdk::LocalAdsSdk* sdk = services::sdk::LocalAdsSdk::Current()) sdk->CloseShownAd();
}
