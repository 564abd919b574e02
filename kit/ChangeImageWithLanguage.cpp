/*
 * Shows the sprite that matches the player's language. Start finds the widget to drive, applies
 * the current language and then subscribes to the kit's event, which passes each newly chosen
 * language to ApplyLanguage. The kit subscribed to is remembered, so OnDestroy unsubscribes from
 * that one even if another has since become current.
 */
#include "kit/ChangeImageWithLanguage.h"

#include "engine/core/EnumTable.h"
#include "engine/core/FieldCodec.h"

namespace BramwickKit {

void ChangeImageWithLanguage::Fields(engine::FieldTable<ChangeImageWithLanguage>& t) {
    t.Field("englishSprite", &ChangeImageWithLanguage::englishSprite);
    t.Field("spanishSprite", &ChangeImageWithLanguage::spanishSprite);
    t.Field("portugueseSprite", &ChangeImageWithLanguage::portugueseSprite);
    t.State("spriteRenderer", &ChangeImageWithLanguage::spriteRenderer);
    t.State("image", &ChangeImageWithLanguage::image);
}

void ChangeImageWithLanguage::Start() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    image = GetComponent<engine::ui::Image>();
    // Works without a kit too, since CurrentLanguage then answers from the stored preference or
    // the device.
    ApplyLanguage(LanguageKit::CurrentLanguage());
    if (LanguageKit* kit = LanguageKit::Current()) {
        subscribedKit = kit;
        kit->onLanguagePreferenceChanged.Subscribe(this, [this](SupportedLanguage language) { ApplyLanguage(language); });
    }
}

void ChangeImageWithLanguage::OnDestroy() {
    if (subscribedKit) subscribedKit->onLanguagePreferenceChanged.UnsubscribeAll(this);
}

void ChangeImageWithLanguage::ApplyLanguage(SupportedLanguage language) {
    // Points at the matching field instead of copying it; null stands for a language that has no
    // field here.
    const std::string* sprite = language == SupportedLanguage::Portuguese ? &portugueseSprite
                                : language == SupportedLanguage::Spanish  ? &spanishSprite
                                : language == SupportedLanguage::English  ? &englishSprite
                                                                          : nullptr;
    if (!sprite) return;
    if (spriteRenderer) {
        engine::SpriteShape shape;
        // Parsed into a local first, so an unknown name never reaches the renderer.
        if (engine::EnumParse(*sprite, shape)) spriteRenderer->shape = shape;
    } else if (image) {
        image->sprite = *sprite;
    }
    // The built-in shapes have no size of their own, so the rectangle keeps its size.
}

} // namespace BramwickKit
