#pragma once
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// A picture held in memory (decoded from a PNG) that UI images can show.
/// Uploaded to a device on first draw and freed with the texture.
class Texture2D {
public:
    Texture2D(std::string textureName, Image pixels) : name(std::move(textureName)), image(std::move(pixels)) {}
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    const std::string name;
    const Image image;
    int width() const { return image.width; }
    int height() const { return image.height; }

    /// None (logged once) when the device cannot take it.
    TextureHandle TextureOn(const std::shared_ptr<RenderDevice>& device);

private:
    std::weak_ptr<RenderDevice> owner;
    TextureHandle texture;
    bool failed = false;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

} // namespace engine
