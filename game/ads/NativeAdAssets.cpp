/*
 * Copies a native ad's assets into widgets and switches their objects to match; a null widget is
 * skipped, so a panel may lack some.
 */
#include "game/ads/NativeAdAssets.h"

#include "engine/core/GameObject.h"

namespace native_assets {

namespace {
void SetShown(engine::Component* widget, bool on) {
    if (widget->gameObject()->activeSelf() != on) widget->gameObject()->SetActive(on);
}
} // namespace

void ShowText(engine::ui::Text* widget, const std::string& text) {
    if (!widget) return;
    widget->text = text;
    SetShown(widget, !text.empty());
}

void ShowPicture(engine::ui::Image* widget, const std::optional<services::sdk::NativeAdImage>& picture) {
    if (!widget) return;
    // Without a picture the old sprite stays on the widget, hidden by the switch below.
    if (picture) {
        widget->sprite = picture->shape;
        widget->color = picture->color;
    }
    SetShown(widget, picture.has_value());
}

std::optional<services::sdk::NativeAdImage> FirstImage(const services::sdk::INativeAd& ad) {
    const auto images = ad.GetImageTextures();
    // Calling front() on an empty list is undefined, so this check must come first.
    if (images.empty()) return std::nullopt;
    return images.front();
}

} // namespace native_assets
