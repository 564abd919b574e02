#pragma once
#include <functional>
#include <string>

#include "engine/render/Image.h"

namespace engine {

/// Pictures of the screen: every screen camera and the overlays, drawn at
/// the screen's size into an offscreen target (4× multisampled) on the
/// capture device, so it works headless without any display.
class Screenshot {
public:
    /// Writes a PNG; false with an error line ("Screenshot <file>: …") when
    /// there is no GL context or the file cannot be written.
    static bool Capture(const std::string& path);
    static bool CaptureImage(Image& out, std::string& error);
    /// Set by a window: pictures then come from its back buffer, at the
    /// window's size. An empty function goes back to the offscreen picture.
    using Source = std::function<bool(Image& out, std::string& error)>;
    static void SetWindowSource(Source source);
};

} // namespace engine
