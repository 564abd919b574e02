#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"

/// An item button's picture of its item.
class ItemUI : public engine::Component {
public:
    static void Fields(engine::FieldTable<ItemUI>& t);

    engine::Ref<engine::ui::RawImage> icon;

    /// Shows `texture` on `icon`; the button keeps it as long as it lives.
    void SetIcon(std::unique_ptr<engine::Texture2D> texture);
    const engine::Texture2D* iconTexture() const { return owned.get(); }

private:
    std::unique_ptr<engine::Texture2D> owned;
    int iconWidth = 0; ///< 0 while the button has no picture
};
