#include "engine/render/Screenshot.h"

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
Screenshot::Source& WindowSource() {
    static Screenshot::Source source;
    return source;
}
} // namespace

void Screenshot::SetWindowSource(Source source) { WindowSource() = std::move(source); }

bool Screenshot::CaptureImage(Image& out, std::string& error) {
    if (const Source& window = WindowSource()) return window(out, error);
    std::shared_ptr<RenderDevice> device = Graphics::CaptureDevice(error);
    if (!device) return false;
    const int width = Screen::width, height = Screen::height;
    const RenderTargetHandle target = device->CreateRenderTarget(width, height, 4, error);
    if (!target) return false;
    // Black where no camera draws, like a screen.
    device->BeginPass(target, {0, 0, width, height});
    const Color black = Color::black();
    device->Clear(&black, true);
    device->EndPass();
    World::Current().Service<RenderSystem>().RenderScreen(device, target, width, height);
    const bool read = device->ReadPixels(target, out);
    device->DestroyRenderTarget(target);
    if (!read) error = "the picture could not be read back";
    return read;
}

bool Screenshot::Capture(const std::string& path) {
    Image image;
    std::string error;
    if (!CaptureImage(image, error) || !image.WritePng(path, error)) {
        Debug::LogError("Screenshot " + path + ": " + error);
        return false;
    }
    return true;
}

} // namespace engine
