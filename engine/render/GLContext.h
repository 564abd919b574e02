#pragma once
#include <memory>
#include <string>

namespace engine {

/// A GL context the device draws with. The window makes its own (SDL) and
/// hands it to GLRenderDevice; CreateOffscreenGLContext makes one without
/// any display, for screenshots, tests and benchmarks.
class GLContext {
public:
    virtual ~GLContext() = default;
    /// Makes the context current on this thread; false when it cannot.
    virtual bool MakeCurrent() = 0;
    virtual std::string description() const = 0;
};

/// An OpenGL ES 3 context through EGL on Mesa's surfaceless platform (no X,
/// no window), falling back to the default display with a 1 × 1 pbuffer.
/// Null with `error` saying why when no context can be had.
std::unique_ptr<GLContext> CreateOffscreenGLContext(std::string& error);

} // namespace engine
