/*
 * Takes ownership of a button's picture and points the button's image at it through a plain,
 * non-owning pointer.
 */
#include "game/customize/ItemUI.h"

#include "engine/core/FieldCodec.h"

void ItemUI::Fields(engine::FieldTable<ItemUI>& t) {
    t.Field("icon", &ItemUI::icon);
    t.State("iconWidth", &ItemUI::iconWidth);
}

void ItemUI::SetIcon(std::unique_ptr<engine::Texture2D> texture) {
    owned = std::move(texture);
    iconWidth = owned ? owned->width() : 0;
    if (icon) icon->picture = owned.get();
}
