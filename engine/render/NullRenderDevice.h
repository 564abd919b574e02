/*
 * Answers each create call with a fresh non-zero id and ignores uploads, passes and state. The
 * handles test true, so the caches behind MeshFor and ShaderFor fill up as on a real device.
 * RenderSystem::RenderFrame asks isNull() and returns before it draws.
 */
#pragma once
#include "engine/render/RenderDevice.h"

namespace engine {

/// For headless runs: hands out names, draws nothing (it only counts draws).
class NullRenderDevice final : public RenderDevice {
public:
    std::string description() const override { return "null"; }
    bool isNull() const override { return true; }
    MeshHandle CreateMesh(const MeshData&) override { return {++next}; }
    void DestroyMesh(MeshHandle) override {}
    ShaderHandle CreateShader(const ShaderSource&, std::string&) override { return {++next}; }
    void DestroyShader(ShaderHandle) override {}
    RenderTargetHandle CreateRenderTarget(int, int, int, std::string&) override { return {++next}; }
    void DestroyRenderTarget(RenderTargetHandle) override {}
    RenderTargetHandle CreateShadowMap(int, std::string&) override { return {++next}; }
    TextureHandle CreateTexture(int, int, TextureFormat, const std::uint8_t*, std::string&) override { return {++next}; }
    void UpdateTexture(TextureHandle, const std::uint8_t*) override {}
    void DestroyTexture(TextureHandle) override {}
    void BeginPass(RenderTargetHandle, const Viewport&) override {}
    void Clear(const Color*, bool) override {}
    void SetLighting(const FrameLighting&) override {}
    void SetShadows(const FrameShadows&) override {}
    void Draw(const DrawCall&) override { ++drawCalls; }
    void DrawQuads(const DrawCall&, const std::vector<QuadVertex>&) override { ++drawCalls; }
    void EndPass() override {}
    // False means there was nothing to read; the image is left as the caller passed it.
    bool ReadPixels(RenderTargetHandle, Image&) override { return false; }

private:
    // One counter serves all kinds, which keeps ids unique across them as TextureOf needs.
    // Incrementing before use makes the first id 1, since 0 is "none".
    std::uint32_t next = 0;
};

} // namespace engine
