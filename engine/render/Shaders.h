#pragma once
#include "engine/render/RenderDevice.h"

namespace engine::shaders {

/// Meshes: half-Lambert light with a soft sky/ground ambient.
extern const ShaderSource Lit;
/// Sprites: flat colour in a rectangle, circle or rounded rectangle with a
/// smooth edge. uParams = (shape, corner radius, width, height).
extern const ShaderSource Sprite;

} // namespace engine::shaders
