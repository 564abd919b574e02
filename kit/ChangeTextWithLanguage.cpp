#include "kit/ChangeTextWithLanguage.h"

#include "engine/core/FieldCodec.h"
#include "kit/LanguageKit.h"

namespace BramwickKit {

void ChangeTextWithLanguage::Fields(engine::FieldTable<ChangeTextWithLanguage>& t) {
    t.Field("localizedTextCollection", &ChangeTextWithLanguage::localizedTextCollection);
    t.Field("uiText", &ChangeTextWithLanguage::uiText);
}

void ChangeTextWithLanguage::OnEnable() {
    if (!uiText) uiText = GetComponent<engine::ui::Text>();
    SubscribeToKit();
    ShowText();
}

void ChangeTextWithLanguage::Start() {
    // Enabled before the game manager handed the kit over, it listens from now on.
    SubscribeToKit();
    ShowText();
}

void ChangeTextWithLanguage::SubscribeToKit() {
    LanguageKit* kit = LanguageKit::Current();
    if (!kit || subscribedKit.get() == kit) return;
    if (subscribedKit) subscribedKit->onLanguagePreferenceChanged.UnsubscribeAll(this);
    subscribedKit = kit;
    // The text follows the kit's language, not the event's argument.
    kit->onLanguagePreferenceChanged.Subscribe(this, [this](SupportedLanguage) { ShowText(); });
}

void ChangeTextWithLanguage::OnDisable() {
    if (subscribedKit) subscribedKit->onLanguagePreferenceChanged.UnsubscribeAll(this);
    subscribedKit.reset();
}

void ChangeTextWithLanguage::ShowText() {
    if (localizedTextCollection && uiText) uiText->text = localizedTextCollection->localizedText();
}

} // namespace BramwickKit
