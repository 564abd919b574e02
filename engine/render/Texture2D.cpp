/*
 * Uploads an in-memory picture on first use by a device and keeps the handle until another device
 * asks or the texture dies.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <vector>

namespace engine {

Texture2D::~Texture2D() { Release(); }

void Texture2D::Release() {
    // With the device already gone there is nothing to destroy; the handle is just forgotten.
    if (auto device = owner.lock(); device && handle) device->DestroyTexture(handle);
    owner.reset();
    handle = {};
}

TextureHandle Texture2D::HandleOn(const std::shared_ptr<RenderDevice>& device, std::string& error) {
    if (handle && owner.lock() == device) return handle;
    Release();
    if (!device || pixels.width <= 0 || pixels.height <= 0) return {};
    // Render targets hold their bottom row first; so does this copy.
    const std::size_t row = static_cast<std::size_t>(pixels.width) * 4;
    std::vector<std::uint8_t> flipped(pixels.rgba.size());
    // In a picture 3 rows high, row 0 goes to row 2.
    for (int y = 0; y < pixels.height; ++y)
        std::copy_n(pixels.rgba.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * (pixels.height - 1 - y)));
    handle = device->CreateTexture(pixels.width, pixels.height, TextureFormat::Rgba8, flipped.data(), error);
    // After a failed upload the handle stays empty, so the next call tries again.
    if (handle) owner = device;
    return handle;
}

} // namespace engine
