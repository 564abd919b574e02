#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

/// Scrolls a raw image's UV rectangle a fixed step every frame; its size stays.
class AnimateUI_UV : public engine::Component {
public:
    static void Fields(engine::FieldTable<AnimateUI_UV>& t);

    float verticalVelocity = 0.002f;   ///< per frame
    float horizontalVelocity = 0.002f; ///< per frame

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::ui::RawImage> image;
};
