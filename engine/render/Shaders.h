#pragma once
#include "engine/render/RenderDevice.h"

namespace engine::shaders {

/// Meshes: half-Lambert light with a soft sky/ground ambient, darkened
/// where the shadow maps (FrameShadows) say the light is blocked.
extern const ShaderSource Lit;
/// The same light with no shadow maps to sample: what a pass without
/// shadows draws with (the same picture, less work a pixel).
extern const ShaderSource LitUnshadowed;
/// Sprites: flat colour in a rectangle, circle or rounded rectangle with a
/// smooth edge. uParams = (shape, corner radius, width, height).
extern const ShaderSource Sprite;
/// Full-target passes of the camera blur: five linear taps along uParams.xy
/// (a step in texture units; 0 copies), from the uParams2 part of uTexture
/// (x, y, width, height in texture units), times uColor.
extern const ShaderSource Blur;
/// Shadow casters: depth only, no colour.
extern const ShaderSource ShadowDepth;

} // namespace engine::shaders
