#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

/// Which device draws. Frames draw with `device()`: the null device unless
/// the window (or a test) sets a real one. Pictures (screenshots) need a
/// real device: the frame device when it is one, else an offscreen GL
/// device made on first use and kept for the process.
class Graphics {
public:
    static const std::shared_ptr<RenderDevice>& device();
    /// Null goes back to the null device.
    static void SetDevice(std::shared_ptr<RenderDevice> device);

    /// The offscreen GL device; null with the reason when there is no GL
    /// (the same reason on every later call).
    static std::shared_ptr<RenderDevice> OffscreenDevice(std::string& error);
    /// The frame device when it draws, else the offscreen one.
    static std::shared_ptr<RenderDevice> CaptureDevice(std::string& error);

    /// False makes OffscreenDevice fail as if there were no GL (runs that
    /// must never touch GL, and tests of that failure).
    static void SetOffscreenAllowed(bool allowed);
};

} // namespace engine
