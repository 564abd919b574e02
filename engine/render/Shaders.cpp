/*
 * Holds the GLSL for the renderer's passes and pairs each fragment shader with the one vertex
 * shader they share. That vertex shader feeds position, normal, UV, world position and colour
 * onwards, and a fragment shader takes in just what it needs. The lit surface is written once and
 * built twice, with and without SHADOWS, so a change to its lighting reaches both variants. The
 * meaning of uParams differs from shader to shader, so whoever fills it must know which one it
 * draws with.
 */
#include "engine/render/Shaders.h"

#include <string>

namespace engine::shaders {

namespace {

// GLSL ES 3.00 and GLSL 3.30 alike; the device adds the #version line.
constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor; // a merged mesh's own colours; white otherwise
uniform mat4 uMVP;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
out vec3 vNormal;
out vec2 vUV;
out vec3 vWorld; // for the shadow maps
out vec4 vColor;
void main() {
    vColor = aColor;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUV = aUV;
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    gl_Position = uMVP * vec4(aPosition, 1.0);
}
)";

// The lit surface; with SHADOWS defined it samples the shadow maps. A software
// rasteriser runs both sides of a branch, so a pass without maps draws with
// the variant that has no shadow code at all.
constexpr const char* LitFragmentBody = R"(
in vec3 vNormal;
in vec2 vUV;
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifdef SHADOWS
uniform mat4 uShadowVP;
uniform mat4 uHeldVP;
uniform highp sampler2DShadow uShadowMap;
uniform highp sampler2DShadow uHeldMap;
uniform vec4 uShadowParams; // sun map on, held map on, m per texel of each
uniform float uHeldReceive;
#endif
uniform vec4 uParams; // a scrolling surface: xy its texture offset, z 1
out vec4 fragColor;

#ifdef SHADOWS
// 1 lit, 0 in shadow. Four fetches a texel and a half apart, each already a
// filtered 2 x 2 comparison: an edge about four texels soft.
float Shadow(highp sampler2DShadow map, mat4 viewProjection, vec3 world) {
    vec4 clip = viewProjection * vec4(world, 1.0);
    vec3 c = clip.xyz / clip.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    vec2 step = vec2(0.75 / float(textureSize(map, 0).x));
    float s = texture(map, vec3(c.xy + vec2(-step.x, -step.y), c.z));
    s += texture(map, vec3(c.xy + vec2(step.x, -step.y), c.z));
    s += texture(map, vec3(c.xy + vec2(-step.x, step.y), c.z));
    s += texture(map, vec3(c.xy + vec2(step.x, step.y), c.z));
    return s * 0.25;
}
#endif

void main() {
    vec3 n = normalize(vNormal);
    // Half-Lambert, squared: the light wraps round, so no side goes black.
    float facing = dot(n, -uLightDir);
    float wrap = facing * 0.5 + 0.5;
    wrap *= wrap;
    // A little more ambient from above than from below.
    vec3 ambient = uAmbient * (0.85 + 0.15 * (n.y * 0.5 + 0.5));
    vec3 direct = uLightColor * wrap;
#ifdef SHADOWS
    if (uShadowParams.x > 0.5) {
        // Pushed off the surface along its normal by about a texel: no acne on what faces the light.
        float sun = Shadow(uShadowMap, uShadowVP, vWorld + n * (3.0 * uShadowParams.z));
        // Only the part of the light that wraps past the terminator is shadowed: sides facing away stay as they were.
        direct *= mix(1.0, sun, clamp(facing * 4.0 + 0.5, 0.0, 1.0));
        ambient *= mix(0.85, 1.0, sun);
    }
    if (uShadowParams.y > 0.5 && uHeldReceive > 0.5) {
        float held = Shadow(uHeldMap, uHeldVP, vWorld + n * (3.0 * uShadowParams.w));
        direct *= held;
        ambient *= mix(0.6, 1.0, held);
    }
#endif
    vec4 color = uColor * vColor;
    vec3 lit = color.rgb * (ambient + direct);
    if (uParams.z > 0.5) {
        // Flat colours have no texture to slide: soft ripples carried along by the offset stand in.
        float a = (vWorld.x + vWorld.y) * 7.0 + uParams.x * 6.2832;
        float b = (vWorld.z - vWorld.y) * 7.0 + uParams.y * 6.2832;
        lit *= 1.0 + 0.09 * sin(a) * sin(b);
    }
    fragColor = vec4(min(lit, vec3(1.0)), color.a);
}
)";
// Defined before the sources below in this file, so made before them.
const std::string LitFragment = std::string("#define SHADOWS\n") + LitFragmentBody;

// Depth only: what a shadow caster leaves in its map.
constexpr const char* DepthFragment = R"(
void main() {
}
)";

// The shape arrives as a float and is compared halfway between whole numbers: 0 fills the quad, 1
// is a circle, 2 a rounded rectangle, 3 a soft dot. For 1 and 2, d is the signed distance to the
// edge, negative inside; dividing by fwidth(d) turns it into pixels, so the edge fades over about
// one pixel at any zoom. With size 4 x 2 and radius 0.5, the middle of the right side gives d = 0,
// alpha 0.5, while the corner gives 0.71 - 0.5 = 0.21, outside.
constexpr const char* SpriteFragment = R"(
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform vec4 uParams;
out vec4 fragColor;
void main() {
    if (uParams.x < 0.5) {
        fragColor = uColor;
        return;
    }
    if (uParams.x > 2.5) { // soft dot (particles): solid core, fading rim
        float r = length(vUV - 0.5) * 2.0;
        float soft = 1.0 - smoothstep(0.4, 1.0, r);
        if (soft <= 0.0) discard;
        fragColor = vec4(uColor.rgb, uColor.a * soft);
        return;
    }
    vec2 size = uParams.zw;
    vec2 p = (vUV - 0.5) * size;
    float d;
    if (uParams.x < 1.5) {
        d = length(p) - 0.5 * min(size.x, size.y);
    } else {
        float r = min(uParams.y, 0.5 * min(size.x, size.y));
        vec2 q = abs(p) - (0.5 * size - vec2(r));
        d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    }
    float alpha = clamp(0.5 - d / max(fwidth(d), 1e-6), 0.0, 1.0);
    if (alpha <= 0.0) discard;
    fragColor = vec4(uColor.rgb, uColor.a * alpha);
}
)";

// Nine Gaussian weights folded into five taps: linear filtering mixes each
// pair of neighbours in one fetch.
constexpr const char* BlurFragment = R"(
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform vec4 uParams;
uniform vec4 uParams2;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec2 uv = uParams2.xy + vUV * uParams2.zw;
    vec2 s = uParams.xy;
    vec3 c = texture(uTexture, uv).rgb * 0.2270270270;
    c += (texture(uTexture, uv + s * 1.3846153846).rgb + texture(uTexture, uv - s * 1.3846153846).rgb) * 0.3162162162;
    c += (texture(uTexture, uv + s * 3.2307692308).rgb + texture(uTexture, uv - s * 3.2307692308).rgb) * 0.0702702703;
    fragColor = vec4(c * uColor.rgb, 1.0);
}
)";

} // namespace

// The weights add up to 1 (0.227 + 2 x 0.316 + 2 x 0.070), so a plain area keeps its brightness.
// The offset 1.3846 falls between the first and second neighbour, which is why uTexture has to be
// filtered linearly. Alpha is written as 1 whatever the source holds.
const ShaderSource Blur{"Blur", MeshVertex, BlurFragment};
// Sun shadow comes in gradually at the terminator: at facing 0 it has half its effect on the
// direct light, from 0.125 up its full effect, and from -0.125 down none. The held shadow cuts
// direct light whichever way the surface faces, but only where uHeldReceive is on.
const ShaderSource Lit{"Lit", MeshVertex, LitFragment.c_str()};
// Without the define the shadow uniforms are not even declared, so this variant needs no maps
// bound.
const ShaderSource LitUnshadowed{"LitUnshadowed", MeshVertex, LitFragmentBody};
// Colour and normal from the vertex shader go unused; the depth test's own write is the whole
// result.
const ShaderSource ShadowDepth{"ShadowDepth", MeshVertex, DepthFragment};
// Width, height and corner radius must be in the same unit, as SpriteRenderer hands them in, or
// corners come out the wrong size.
const ShaderSource Sprite{"Sprite", MeshVertex, SpriteFragment};

} // namespace engine::shaders
