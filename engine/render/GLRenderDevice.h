#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GLContext.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// The device over OpenGL 3.3 core or OpenGL ES 3.0 (whichever the context
/// is); the shaders get the matching #version line. Every call makes the
/// context current first, so an offscreen and a window context can coexist.
class GLRenderDevice final : public RenderDevice {
public:
    /// Takes over the context; null with `error` set when it cannot be used.
    static std::unique_ptr<GLRenderDevice> Create(std::unique_ptr<GLContext> context, std::string& error);
    ~GLRenderDevice() override;

    std::string description() const override;

    MeshHandle CreateMesh(const MeshData& data) override;
    void DestroyMesh(MeshHandle mesh) override;
    ShaderHandle CreateShader(const ShaderSource& source, std::string& error) override;
    void DestroyShader(ShaderHandle shader) override;
    RenderTargetHandle CreateRenderTarget(int width, int height, int samples, std::string& error) override;
    void DestroyRenderTarget(RenderTargetHandle target) override;
    RenderTargetHandle CreateShadowMap(int size, std::string& error) override;
    TextureHandle CreateTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels,
                                std::string& error) override;
    void UpdateTexture(TextureHandle texture, const std::uint8_t* pixels) override;
    void DestroyTexture(TextureHandle texture) override;

    void BeginPass(RenderTargetHandle target, const Viewport& viewport) override;
    void Clear(const Color* color, bool depth) override;
    void SetLighting(const FrameLighting& lighting) override;
    void SetShadows(const FrameShadows& shadows) override;
    void Draw(const DrawCall& call) override;
    void DrawQuads(const DrawCall& call, const std::vector<QuadVertex>& corners) override;
    void EndPass() override;
    bool ReadPixels(RenderTargetHandle target, Image& out) override;

    /// For a window whose back buffer is not the screen's size: passes on the
    /// screen (target 0) draw into `canvas` instead; none goes back.
    void SetScreenTarget(RenderTargetHandle canvas);
    /// Clears the back buffer (`width` × `height`) to black and scales the
    /// screen target into `into`; ReadPixels of target 0 then reads the
    /// back buffer.
    void Present(int width, int height, const Viewport& into);

    struct State; // GL names, kept out of this header
    /// Program, uniforms, texture and fixed-function state of `call`; false
    /// when it has nothing to draw (unknown shader, clipped away).
    bool Prepare(const DrawCall& call, bool withMeshUniforms);

private:
    explicit GLRenderDevice(std::unique_ptr<GLContext> context);
    std::unique_ptr<GLContext> context;
    std::unique_ptr<State> gl;
};

} // namespace engine
