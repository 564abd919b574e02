#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/DataAsset.h"

namespace engine {

/// A picture a camera draws into instead of the screen, read back with
/// ReadPixels. Its device target is made on the first render and freed with
/// the texture (or with the device).
class RenderTexture : public DataAsset {
public:
    RenderTexture() = default;
    RenderTexture(int w, int h, int samples = 1) : width(w), height(h), antiAliasing(samples) {}
    ~RenderTexture() override;
    static void Fields(FieldTable<RenderTexture>& t);

    int width = 256;
    int height = 256;
    int antiAliasing = 1; ///< samples per pixel: 1, 2 or 4

    /// The last picture drawn into it, top row first (Image::Pixel reads it
    /// from the bottom-left); false while nothing was drawn on a real device.
    bool ReadPixels(Image& out) const;

    /// The target on `device`, made (or remade after a size change) as needed.
    RenderTargetHandle TargetOn(const std::shared_ptr<RenderDevice>& device, std::string& error);

private:
    void Release();
    std::weak_ptr<RenderDevice> owner;
    RenderTargetHandle target;
    int madeWidth = 0, madeHeight = 0, madeSamples = 0;
};

} // namespace engine
