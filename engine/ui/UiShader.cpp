/*
 * Builds the two GLSL programs that paint interface quads: Ui takes an item's colour and
 * parameters from uniforms, UiQuads from vertex attributes. Both append the same fragment body to
 * their own declarations, so a change in the body reaches both drawing paths. The body branches on
 * uParams.x: 1 multiplies a texture by the colour, 2 turns the distance in the red channel into
 * smooth glyph edges, and otherwise a shape is drawn from a distance function after its unfilled
 * part is discarded.
 */
#include "engine/ui/UiShader.h"

#include <string>

namespace engine::shaders {

namespace {

// Serves the unit quad as well as glyph meshes. The fragment body reads vUV as a 0 to 1 position
// within the rectangle for shapes, but as atlas coordinates for text.
constexpr const char* UiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uMVP;
out vec2 vUV;
void main() {
    vUV = aUV;
    gl_Position = uMVP * vec4(aPosition, 1.0);
}
)";

// Shapes are distance functions in a box of -1..1 stretched over the
// rectangle; the edge is smoothed by the distance's own screen derivative,
// so the stretch does not matter. Rounded shapes measure in pixels instead,
// so their corners stay round.
constexpr const char* UiFragmentBody = R"(
uniform sampler2D uTexture;
out vec4 fragColor;

const float PI = 3.14159265;

float box(vec2 p, vec2 halfSize) {
    vec2 q = abs(p) - halfSize;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}
float roundedBox(vec2 p, vec2 halfSize, float r) {
    r = min(r, min(halfSize.x, halfSize.y));
    return box(p, halfSize - vec2(r)) - r;
}
float circle(vec2 p, vec2 c, float r) { return length(p - c) - r; }
float smoothUnion(float a, float b, float k) {
    float h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return mix(b, a, h) - k * h * (1.0 - h);
}
float star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return length(p - vec2(0.25, 0.75)) - 0.353553;
    vec2 a = p - vec2(0.0, 1.0);
    vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}

float shape(int kind, vec2 p, vec2 px, vec2 size) {
    if (kind == 1) return roundedBox(px, 0.5 * size, 0.2 * min(size.x, size.y));
    if (kind == 2) return length(p) - 1.0;
    if (kind == 3) { // cloud: three puffs on a flat bottom
        float d = roundedBox(p - vec2(0.0, -0.55), vec2(0.95, 0.35), 0.35);
        d = smoothUnion(d, circle(p, vec2(-0.45, -0.2), 0.5), 0.1);
        d = smoothUnion(d, circle(p, vec2(0.12, 0.2), 0.68), 0.1);
        return smoothUnion(d, circle(p, vec2(0.6, -0.3), 0.4), 0.1);
    }
    if (kind == 4) return star(p + vec2(0.0, 0.1), 1.0, 0.45);
    if (kind == 5) return heart(vec2(p.x * 0.61, (p.y * 0.5 + 0.5) * 1.11 - 0.005));
    if (kind == 6) { // arrow pointing right
        float shaft = box(p - vec2(-0.45, 0.0), vec2(0.55, 0.3));
        float head = max(-p.x, max(p.x + abs(p.y) - 1.0, -1.0));
        return min(shaft, head);
    }
    if (kind == 7) return max(abs(p.x) * 0.894 + p.y * 0.447 - 0.447, -1.0 - p.y); // triangle pointing up
    if (kind == 8) return roundedBox(px, 0.5 * size, 0.5 * min(size.x, size.y)); // pill
    return -1.0; // rectangle
}

bool filledOut(vec2 uv, vec2 p) {
    int method = int(uParams2.x + 0.5);
    float amount = uParams2.y;
    int origin = int(uParams2.z + 0.5);
    if (method == 1) return origin == 1 ? uv.x < 1.0 - amount : uv.x > amount;
    if (method == 2) return origin == 1 ? uv.y < 1.0 - amount : uv.y > amount;
    if (method == 3) {
        float start = float(origin) * 0.5 * PI - 0.5 * PI; // bottom, right, top, left
        float a = atan(p.y, p.x);
        float t = (uParams2.w > 0.5 ? start - a : a - start) / (2.0 * PI);
        return fract(t + 1.0) >= amount;
    }
    return false;
}

void main() {
    int mode = int(uParams.x + 0.5);
    if (mode == 1) {
        fragColor = uColor * texture(uTexture, uParams2.xy + vUV * uParams2.zw);
        return;
    }
    if (mode == 2) {
        float dist = texture(uTexture, vUV).r;
        float w = max(fwidth(dist), 1e-4);
        float alpha = smoothstep(0.5 - w, 0.5 + w, dist);
        if (alpha <= 0.0) discard;
        fragColor = vec4(uColor.rgb, uColor.a * alpha);
        return;
    }
    vec2 size = uParams.zw;
    vec2 p = vUV * 2.0 - 1.0;
    if (filledOut(vUV, p)) discard;
    float d = shape(int(uParams.y + 0.5), p, (vUV - 0.5) * size, size);
    float alpha = d <= -1.0 ? 1.0 : clamp(0.5 - d / max(fwidth(d), 1e-6), 0.0, 1.0);
    if (alpha <= 0.0) discard;
    fragColor = vec4(uColor.rgb, uColor.a * alpha);
}
)";

// The body uses these names without declaring them, so this text must come first. uParams holds
// mode, shape, width and height; uParams2 holds the uv offset and scale for textures, or fill
// method, amount, origin and direction for shapes. With method 1 and amount 0.25, origin 0 keeps
// uv.x up to 0.25 and origin 1 keeps it from 0.75.
const std::string UiFragment = std::string(R"(
in vec2 vUV;
uniform vec4 uColor;
uniform vec4 uParams;
uniform vec4 uParams2;
)") + UiFragmentBody;

// Batched: each quad's colour and parameters come on its corners, the same
// on all four (flat), and stand in for the uniforms above.
constexpr const char* UiQuadsVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aParams2;
uniform mat4 uMVP;
out vec2 vUV;
flat out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vParams2;
void main() {
    vUV = aUV;
    vColor = aColor;
    vParams = aParams;
    vParams2 = aParams2;
    gl_Position = uMVP * vec4(aPosition, 1.0);
}
)";

// The defines let the body compile unchanged and so must stand before it. The flat inputs have to
// match the vertex outputs in name and type. Without flat they would be interpolated, though the
// body rounds mode and shape to whole numbers and expects one value across a quad.
const std::string UiQuadsFragment = std::string(R"(
in vec2 vUV;
flat in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vParams2;
#define uColor vColor
#define uParams vParams
#define uParams2 vParams2
)") + UiFragmentBody;

} // namespace

// Made in this file before the sources that point into them.
const ShaderSource Ui{"Ui", UiVertex, UiFragment.c_str()};
// The pointer from c_str() holds only while its string lives unchanged; the strings are const with
// static storage, so they serve until the program exits.
const ShaderSource UiQuads{"UiQuads", UiQuadsVertex, UiQuadsFragment.c_str()};

} // namespace engine::shaders
