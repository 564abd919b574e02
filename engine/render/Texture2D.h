#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// A picture kept in memory (RGBA8), such as one read back from a render
/// texture, and drawn by whatever device draws it: the device's copy is made
/// on first use there (again on another device) and freed with the texture.
class Texture2D : public Object {
public:
    explicit Texture2D(Image picture, std::string pictureName = {})
        : pixels(std::move(picture)), label(std::move(pictureName)) {}
    ~Texture2D() override;

    int width() const { return pixels.width; }
    int height() const { return pixels.height; }
    /// Top row first, as a PNG file holds it.
    const Image& image() const { return pixels; }
    /// What the picture was made from, for log lines (may be empty).
    const std::string& name() const { return label; }

    /// The copy on `device`, oriented as a render target's so the same
    /// sampling draws both the right way up.
    TextureHandle HandleOn(const std::shared_ptr<RenderDevice>& device, std::string& error);

private:
    void Release();
    Image pixels;
    std::string label;
    std::weak_ptr<RenderDevice> owner;
    TextureHandle handle;
};

/// A picture shared by the things that show it (a catalogue's icons).
using Texture2DPtr = std::shared_ptr<Texture2D>;

} // namespace engine
