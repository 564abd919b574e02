#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

/// A puff of chimney smoke, over and over: it rises from where the scene
/// put it, swells, leans with the wind and fades, then starts again.
class SmokePuffUI : public engine::Component {
public:
    static void Fields(engine::FieldTable<SmokePuffUI>& t);

    float rise = 150;  ///< canvas units climbed in one puff
    float lean = 30;   ///< canvas units it drifts sideways by the top
    float period = 2.4f; ///< seconds of one puff
    float phase = 0;   ///< 0–1, where in its puff it starts
    float alpha = 0.85f; ///< at its start

    void Start() override;
    void Update() override;

private:
    engine::Vector2 start;
    engine::Ref<engine::ui::Image> image;
};
