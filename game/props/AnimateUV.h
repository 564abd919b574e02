#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

/// Scrolls a texture of the renderer's shared material without end (water,
/// clouds). The offset keeps growing while the renderer is disabled.
class AnimateUV : public engine::Component {
public:
    static void Fields(engine::FieldTable<AnimateUV>& t);

    std::int32_t materialIndex = 0;                ///< our renderers have one material: 0
    engine::Vector2 uvAnimationRate{1.0f, 0.0f};   ///< texture units per second
    std::string textureName = "_MainTex";

    void Start() override;
    void Update() override;

private:
    engine::Vector2 uvOffset;
    engine::Ref<engine::Renderer> rendererComponent;
};
