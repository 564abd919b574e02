#include "engine/render/Texture2D.h"

#include "engine/log/Debug.h"

namespace engine {

Texture2D::~Texture2D() {
    if (auto device = owner.lock(); device && texture) device->DestroyTexture(texture);
}

TextureHandle Texture2D::TextureOn(const std::shared_ptr<RenderDevice>& device) {
    if (!device || failed || image.rgba.empty()) return {};
    if (auto current = owner.lock(); current == device && texture) return texture;
    if (auto old = owner.lock(); old && texture) old->DestroyTexture(texture);
    std::string error;
    texture = device->CreateTexture(image.width, image.height, TextureFormat::Rgba8, image.rgba.data(), error);
    owner = device;
    if (!texture) {
        failed = true;
        Debug::LogError("Texture " + name + ": " + error);
    }
    return texture;
}

} // namespace engine
