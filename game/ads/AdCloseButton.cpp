/*
 * Forwards a tap to whichever ads client is current at that moment.
 */
#include "game/ads/AdCloseButton.h"

#include "services/sdk/IAdsSdk.h"

void AdCloseButton::OnPointerClick(engine::PointerEventData&) {
    services::sdk::AdsClients::Current().ads().CloseShownAd();
}
