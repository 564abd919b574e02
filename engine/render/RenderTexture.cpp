/*
 * Keeps one device target in step with the texture's fields: TargetOn returns the held target
 * while device, size and sample count match those it was made with, and otherwise frees it and
 * makes another.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/FieldCodec.h"

namespace engine {

void RenderTexture::Fields(FieldTable<RenderTexture>& t) {
    t.Field("width", &RenderTexture::width);
    t.Field("height", &RenderTexture::height);
    t.Field("antiAliasing", &RenderTexture::antiAliasing);
}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
    // A handle means something only to the device that made it, so a device already gone leaves
    // nothing to destroy.
    if (auto device = owner.lock(); device && target) device->DestroyRenderTarget(target);
    owner.reset();
    target = {};
}

RenderTargetHandle RenderTexture::TargetOn(const std::shared_ptr<RenderDevice>& device, std::string& error) {
    if (target && owner.lock() == device && madeWidth == width && madeHeight == height && madeSamples == antiAliasing)
        return target;
    Release();
    target = device->CreateRenderTarget(width, height, antiAliasing, error);
    if (target) {
        owner = device;
        madeWidth = width;
        madeHeight = height;
        madeSamples = antiAliasing;
    }
    return target;
}

bool RenderTexture::ReadPixels(Image& out) const {
    auto device = owner.lock();
    return device && target && device->ReadPixels(target, out);
}

} // namespace engine
