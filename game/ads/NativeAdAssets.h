#pragma once
#include <optional>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/sdk/IAdsSdk.h"

/// Filling the game's own widgets with a native ad's assets: a widget with
/// nothing to show is switched off, one with content on.
namespace native_assets {

/// Sets the text; the widget shows only a text that is not empty.
void ShowText(engine::ui::Text* widget, const std::string& text);
/// Draws the picture (shape and colour); the widget shows only when there is one.
void ShowPicture(engine::ui::Image* widget, const std::optional<services::sdk::NativeAdImage>& picture);
/// The first main image, none when the ad has none.
std::optional<services::sdk::NativeAdImage> FirstImage(const services::sdk::INativeAd& ad);

} // namespace native_assets
