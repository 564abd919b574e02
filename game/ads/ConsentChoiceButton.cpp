/*
 * Sends the button's choice index to the current consent client and logs a warning when it is
 * refused.
 */
#include "game/ads/ConsentChoiceButton.h"

#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "services/sdk/IAdsSdk.h"

void ConsentChoiceButton::Fields(engine::FieldTable<ConsentChoiceButton>& t) { t.Field("choice", &ConsentChoiceButton::choice); }

void ConsentChoiceButton::OnPointerClick(engine::PointerEventData&) {
    // The sign is tested first, because -1 cast to size_t would turn into a huge index.
    if (choice < 0 || !services::sdk::AdsClients::Current().consent().AnswerForm(static_cast<std::size_t>(choice)))
        engine::Debug::LogWarning("[Consent] No form takes choice " + std::to_string(choice) + ".");
}
