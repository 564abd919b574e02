#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Image.h"

namespace engine {

class Mesh;

/// Opaque names of device objects; 0 is "none".
struct MeshHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};
struct ShaderHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};
/// A picture to draw with. A render target's colour is one too: device ids
/// are unique across kinds, so TextureOf(target) names it.
struct TextureHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};
/// Id 0 is the default framebuffer (a window's back buffer).
struct RenderTargetHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; ///< triangles
    /// One a vertex (aColor, 3), multiplying uColor; none: white.
    std::vector<Color> colors;
};

/// Shader bodies in GLSL ES 3.00 without the #version line; the device adds
/// the line (and precision) its context needs. Attributes: aPosition (0),
/// aNormal (1), aUV (2). Uniforms: uMVP, uModel, uNormalMatrix, uColor,
/// uParams, uParams2, uTexture, uLightDir, uLightColor, uAmbient, and for
/// shadows uShadowVP, uHeldVP, uShadowMap, uHeldMap, uShadowParams, uHeldReceive.
/// RGBA8, or one byte a pixel (glyph distances), rows top first.
enum class TextureFormat { Rgba8, R8 };

struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

/// One directional light and the ambient term, for a whole pass.
struct FrameLighting {
    Vector3 lightDirection{0.0f, -1.0f, 0.0f}; ///< where the light travels
    Color lightColor = Color::black();         ///< colour × intensity
    Color ambient = Color::white();            ///< colour × intensity
};

/// The shadow maps of a pass: the sun's along its light, and the one that
/// what is held casts straight down. A map that is none casts nothing.
struct FrameShadows {
    RenderTargetHandle sunMap, heldMap;
    Matrix4x4 sunViewProjection = Matrix4x4::identity();  ///< world to the sun map's clip space
    Matrix4x4 heldViewProjection = Matrix4x4::identity(); ///< world to the held map's clip space
    float sunTexel = 0.0f, heldTexel = 0.0f;               ///< m a texel covers
};

enum class BlendMode { Opaque, Alpha };
enum class CullMode { Back, None };

struct DrawState {
    bool depthTest = true;
    bool depthWrite = true;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool mirrored = false; ///< negative scale turns the winding around
    bool depthBias = false; ///< pushed back a little, as a shadow caster is, against self-shadowing
    bool clip = false;      ///< draws only inside clipRect (pixels of the pass's viewport, from its bottom-left)
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

struct DrawCall {
    MeshHandle mesh;
    ShaderHandle shader;
    Matrix4x4 model = Matrix4x4::identity();
    Matrix4x4 viewProjection = Matrix4x4::identity();
    Matrix4x4 normalMatrix = Matrix4x4::identity();
    Color color = Color::white();
    Vector4 params; ///< for the shader: sprite shape and size
    Vector4 params2; ///< more of the same (uParams2), for the UI shader
    TextureHandle texture; ///< bound to uTexture; none leaves it unbound
    bool heldShadow = true; ///< lies under the held map's shadow (false for what is held itself)
    /// Part of the mesh: indexCount indices from firstIndex (0: all of them).
    std::uint32_t firstIndex = 0, indexCount = 0;
    DrawState state;
};

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

/// A corner of a flat quad drawn in a batch of many: what a single draw
/// passes as uColor, uParams and uParams2 rides on each corner instead, so
/// quads of different colours and shapes share one draw.
struct QuadVertex {
    float px = 0, py = 0, pz = 0; ///< already placed: only the call's viewProjection applies
    float u = 0, v = 0;
    Color color;
    Vector4 params, params2;
};

/// What the renderer needs of a graphics API. Meshes and shaders are uploaded
/// once and cached here by the mesh's id and the source's address.
class RenderDevice {
public:
    RenderDevice() = default;
    virtual ~RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    virtual std::string description() const = 0;
    virtual bool isNull() const { return false; }

    virtual MeshHandle CreateMesh(const MeshData& data) = 0;
    virtual void DestroyMesh(MeshHandle mesh) = 0;
    /// An invalid handle and `error` set when the source does not compile.
    virtual ShaderHandle CreateShader(const ShaderSource& source, std::string& error) = 0;
    virtual void DestroyShader(ShaderHandle shader) = 0;
    /// Colour (RGBA8) and depth; `samples` > 1 asks for multisampling,
    /// resolved at EndPass.
    virtual RenderTargetHandle CreateRenderTarget(int width, int height, int samples, std::string& error) = 0;
    virtual void DestroyRenderTarget(RenderTargetHandle target) = 0;
    /// A square depth-only target for shadow casters, `size` texels a side,
    /// sampled with depth comparison and linear filtering.
    virtual RenderTargetHandle CreateShadowMap(int size, std::string& error) = 0;
    /// Linear filtering, clamped at the edges; `pixels` may be null (blank).
    virtual TextureHandle CreateTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels,
                                        std::string& error) = 0;
    /// Replaces all its pixels (same size and format).
    virtual void UpdateTexture(TextureHandle texture, const std::uint8_t* pixels) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;
    static TextureHandle TextureOf(RenderTargetHandle target) { return {target.id}; }

    virtual void BeginPass(RenderTargetHandle target, const Viewport& viewport) = 0;
    /// Clears the viewport: colour when `color` is given, depth when asked.
    virtual void Clear(const Color* color, bool depth) = 0;
    virtual void SetLighting(const FrameLighting& lighting) = 0;
    /// The shadow maps lit draws sample until the next call.
    virtual void SetShadows(const FrameShadows& shadows) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    /// Quads of four corners each (triangles 0-1-2 and 0-2-3), in order, as
    /// one draw with `call`'s shader, texture, state and viewProjection; its
    /// mesh, model and colour are not used. The shader reads the corners as
    /// aPosition (0), aUV (2), aColor (3), aParams (4) and aParams2 (5).
    virtual void DrawQuads(const DrawCall& call, const std::vector<QuadVertex>& corners) = 0;
    virtual void EndPass() = 0;
    /// The whole target as RGBA8, top row first; false when there is nothing to read.
    virtual bool ReadPixels(RenderTargetHandle target, Image& out) = 0;

    MeshHandle MeshFor(const Mesh& mesh);
    /// Lets go of the device's copy of a mesh that is gone (by its id).
    void ReleaseMesh(std::uint64_t meshId);
    /// Invalid when the source fails to compile (logged once).
    ShaderHandle ShaderFor(const ShaderSource& source);

    /// Draw calls since the counter was last reset; for tests and benchmarks.
    int drawCalls = 0;

private:
    std::unordered_map<std::uint64_t, MeshHandle> meshes;
    std::unordered_map<const ShaderSource*, ShaderHandle> shaders;
};

} // namespace engine
