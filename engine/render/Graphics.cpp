/*
 * Keeps one process-wide set of render devices and chooses between them. Frames start on the null
 * device and move when SetDevice is called, while captures fall back to a lazily made offscreen
 * device if the frame device is null.
 */
#include "engine/render/Graphics.h"

#include "engine/render/GLContext.h"
#include "engine/render/GLRenderDevice.h"
#include "engine/render/NullRenderDevice.h"

namespace engine {

namespace {

struct Devices {
    std::shared_ptr<RenderDevice> null = std::make_shared<NullRenderDevice>();
    // Copies the member above, not a null pointer, so `null` must stay declared first; device()
    // then has an object to return from the start.
    std::shared_ptr<RenderDevice> frame = null;
    std::shared_ptr<RenderDevice> offscreen;
    std::string offscreenError;
    bool tried = false;
    bool allowed = true;
};

Devices& State() {
    static Devices devices;
    return devices;
}

} // namespace

const std::shared_ptr<RenderDevice>& Graphics::device() { return State().frame; }

void Graphics::SetDevice(std::shared_ptr<RenderDevice> device) {
    State().frame = device ? std::move(device) : State().null;
}

std::shared_ptr<RenderDevice> Graphics::OffscreenDevice(std::string& error) {
    Devices& s = State();
    if (!s.allowed) {
        error = "offscreen GL is turned off";
        return nullptr;
    }
    // One attempt is made per process, and its device or error text is kept for later calls.
    if (!s.tried) {
        s.tried = true;
        std::string why;
        if (auto context = CreateOffscreenGLContext(why)) {
            if (auto gl = GLRenderDevice::Create(std::move(context), why)) s.offscreen = std::move(gl);
        }
        if (!s.offscreen) s.offscreenError = "no GL context: " + why;
    }
    if (!s.offscreen) error = s.offscreenError;
    return s.offscreen;
}

std::shared_ptr<RenderDevice> Graphics::CaptureDevice(std::string& error) {
    if (!device()->isNull()) return device();
    return OffscreenDevice(error);
}

// Turning this off hides an offscreen device already made but does not destroy it; turning it on
// again returns the same one.
void Graphics::SetOffscreenAllowed(bool allowed) { State().allowed = allowed; }

} // namespace engine
