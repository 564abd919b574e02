#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A texture (a camera's render texture, or a picture set by code) tinted by
/// `color` over its rectangle; without either a plain rectangle of the colour.
class RawImage : public Graphic {
public:
    static void Fields(FieldTable<RawImage>& t);

    Ref<RenderTexture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f}; ///< the part of the texture shown
    Texture2DPtr picture;                 ///< shown when there is no `texture`; set by code, not by scenes
};

} // namespace engine::ui
