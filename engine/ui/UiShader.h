#pragma once
#include "engine/render/RenderDevice.h"

namespace engine::shaders {

/// Everything a canvas draws, over a quad whose uv runs 0–1 across the
/// rectangle (glyph quads carry atlas uvs instead).
/// uParams = (mode, shape, width px, height px); mode 0: a built-in shape,
/// 1: a texture, 2: text (a glyph distance atlas in the red channel).
/// uParams2 for shapes = (fill method, fill amount, fill origin, clockwise);
/// for textures the uv rectangle (x, y, width, height).
extern const ShaderSource Ui;
/// The same drawn for many quads at once (RenderDevice::DrawQuads): each
/// quad's colour, uParams and uParams2 come on its corners.
extern const ShaderSource UiQuads;

} // namespace engine::shaders
