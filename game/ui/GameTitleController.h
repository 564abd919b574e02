#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

/// The game's title card: a cloud, a rainbow, the three words of the title
/// and the play button come in one after another, then breathe while shown.
class GameTitleController : public engine::Component {
public:
    static void Fields(engine::FieldTable<GameTitleController>& t);

    static constexpr float FirstWordRestY = 145.0f; ///< its local y, about which it bobs

    engine::Ref<engine::RectTransform> CloudTransform;
    engine::Ref<engine::ui::Image> CloudImage;
    engine::Ref<engine::RectTransform> RainbowTransform;
    engine::Ref<engine::ui::Image> RainbowImage;
    engine::Ref<engine::RectTransform> WimbleTransform;  ///< first word
    engine::Ref<engine::RectTransform> BrocketTransform; ///< second word
    engine::Ref<engine::RectTransform> QuillonTransform; ///< third word
    engine::Ref<engine::ui::Image> QuillonImage;
    engine::Ref<engine::RectTransform> ButtonPlayTransform;
    engine::Ref<engine::ui::Image> ButtonPlayImage;

    /// Resets the card, switches it on and plays its entrance.
    void Show();
    void Update() override;

private:
    void Reset();
};
