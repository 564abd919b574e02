/*
 * Creates an OpenGL ES 3 context through EGL that needs no window. CreateOffscreenGLContext tries
 * the surfaceless platform first and the default display second, each with a fresh EglContext
 * whose Open runs through display, configuration, context and, if needed, a tiny surface. Open may
 * stop halfway: the handles record how far it got, and the destructor releases just that much. On
 * success the context is already current on the calling thread.
 */
#include "engine/render/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Matches whole words of a space-separated list. A plain substring search would find
// "EGL_KHR_image" inside "EGL_KHR_image_base"; here the character after the match must be a space
// or the end. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// eglGetError reports on the latest EGL call and resets the code, so this must run right after the
// call that failed.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

class EglContext final : public GLContext {
public:
    ~EglContext() override {
        if (display == EGL_NO_DISPLAY) return;
        // The context is released from the thread before it is destroyed, because EGL puts off
        // destroying a context that is still current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglTerminate(display);
    }

    bool MakeCurrent() override {
        if (eglGetCurrentContext() == context) return true;
        // Without a pbuffer `surface` is still EGL_NO_SURFACE, which the surfaceless extension
        // permits here.
        return eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
    }
    std::string description() const override { return "EGL offscreen (" + platform + ")"; }

    bool Open(EGLDisplay dpy, std::string platformName, std::string& error) {
        display = dpy;
        platform = std::move(platformName);
        if (display == EGL_NO_DISPLAY) return error = "no " + platform + " display", false;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            error = EglError("eglInitialize");
            // Clearing the display makes the destructor skip the teardown of a display that was
            // never initialised.
            display = EGL_NO_DISPLAY;
            return false;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return error = EglError("eglBindAPI"), false;
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        const bool surfaceless = HasExtension(extensions, "EGL_KHR_surfaceless_context");
        EGLConfig config = nullptr;
        EGLint count = 0;
        // EGL asks for window support when no surface type is given, so 0 is passed explicitly to
        // accept configurations without any surface.
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                 EGL_SURFACE_TYPE,    surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
        if (!eglChooseConfig(display, wanted, &config, 1, &count) || count == 0) {
            if (!surfaceless || !HasExtension(extensions, "EGL_KHR_no_config_context"))
                return error = "no OpenGL ES 3 configuration on the " + platform + " display", false;
            config = EGL_NO_CONFIG_KHR;
        }
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT) return error = EglError("eglCreateContext"), false;
        // The pbuffer needs a real configuration. It has one here, since EGL_NO_CONFIG_KHR is
        // chosen only in the surfaceless case.
        if (!surfaceless) {
            const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            surface = eglCreatePbufferSurface(display, config, size);
            if (surface == EGL_NO_SURFACE) return error = EglError("eglCreatePbufferSurface"), false;
        }
        if (!MakeCurrent()) return error = EglError("eglMakeCurrent"), false;
        return true;
    }

private:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    std::string platform;
};

} // namespace

std::unique_ptr<GLContext> CreateOffscreenGLContext(std::string& error) {
    std::string surfacelessError;
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // A surfaceless attempt that fails falls through to the default display; its message is kept,
    // so the final error names both reasons.
    if (getPlatformDisplay && HasExtension(client, "EGL_MESA_platform_surfaceless")) {
        auto made = std::make_unique<EglContext>();
        if (made->Open(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr), "surfaceless",
                       surfacelessError))
            return made;
    } else {
        surfacelessError = "EGL has no surfaceless platform";
    }
    std::string defaultError;
    auto made = std::make_unique<EglContext>();
    if (made->Open(eglGetDisplay(EGL_DEFAULT_DISPLAY), "default", defaultError)) return made;
    error = surfacelessError + "; " + defaultError;
    return nullptr;
}

} // namespace engine
