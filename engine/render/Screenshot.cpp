/*
 * Takes a picture of the screen, from the window's source when one is set and otherwise by drawing
 * the current world into a temporary target on the capture device. The offscreen path clears the
 * target, renders, reads back and destroys it, then adds bars if the display is larger than the
 * screen. Capture wraps this with the PNG write and logs whichever step failed.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>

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
    Image screen;
    const bool read = device->ReadPixels(target, screen);
    // Destroyed before the result is checked, so a failed read does not leave the target behind.
    device->DestroyRenderTarget(target);
    if (!read) {
        error = "the picture could not be read back";
        return false;
    }
    if (!Screen::Letterboxed()) {
        out = std::move(screen);
        return true;
    }
    // A portrait display: the screen centred between black bars, as the window shows it.
    out.width = Screen::displayWidth;
    out.height = Screen::displayHeight;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    // The fill with 0 also zeroed alpha; every fourth byte from index 3 makes the bars opaque
    // black.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    // The bars share the spare pixels evenly: a display 1080 wide with a screen 1000 wide gives
    // left = 40, so each row starts 160 bytes in.
    const int left = (out.width - screen.width) / 2, top = (out.height - screen.height) / 2;
    for (int row = 0; row < screen.height; ++row)
        std::copy_n(&screen.rgba[static_cast<std::size_t>(row) * screen.width * 4], static_cast<std::size_t>(screen.width) * 4,
                    &out.rgba[(static_cast<std::size_t>(row + top) * out.width + left) * 4]);
    return true;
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
