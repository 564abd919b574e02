#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A texture (a camera's render texture, or a picture in memory set by code)
/// tinted by `color` over its rectangle; without either a plain rectangle of
/// the colour. The render texture wins when both are set.
class RawImage : public Graphic {
public:
    static void Fields(FieldTable<RawImage>& t);

    Ref<RenderTexture> texture;
    Ref<Texture2D> picture; ///< set by code (an icon made at run time)
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f}; ///< the part of the texture shown
};

} // namespace engine::ui
