/*
 * Ties an SDL window and its GL context to the engine's frame. Open builds them in a fixed order
 * and hooks EndOfFrame into the World; from then on a frame ends by showing the picture, judging
 * its cost, sleeping until the next deadline, reading events and readying the target for the next
 * drawing. Events become Input pointers and keys, quit requests or a new Screen size, and that
 * size together with the quality step decides how large the offscreen target is. Impl holds the
 * SDL and device state that these steps share.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/audio/AudioOutput.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderDevice.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Graphics.h"
#include "engine/render/QualityStepper.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"

namespace engine {

namespace {

/// The keys the game reads; Android's back key is Escape.
std::optional<KeyCode> GameKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_a: return KeyCode::A;
    case SDLK_d: return KeyCode::D;
    // An empty result lets PumpEvents go on to test the key for the fullscreen shortcuts.
    default: return std::nullopt;
    }
}

// Owns the GL context but only borrows the window, so it has to be destroyed before the window is.
class SdlGLContext final : public GLContext {
public:
    SdlGLContext(SDL_Window* w, SDL_GLContext c, std::string what) : window(w), context(c), name(std::move(what)) {}
    ~SdlGLContext() override { SDL_GL_DeleteContext(context); }
    bool MakeCurrent() override {
        if (SDL_GL_GetCurrentContext() == context) return true;
        return SDL_GL_MakeCurrent(window, context) == 0;
    }
    std::string description() const override { return name; }

private:
    SDL_Window* window;
    SDL_GLContext context;
    std::string name;
};

/// Fingers by SDL id, each given the smallest free pointer id from 1.
class FingerIds {
public:
    int Press(SDL_FingerID finger) {
        // Ids are reused: with fingers on 1 and 2, lifting the first makes the next press 1 again.
        // Counting starts at 1 because the mouse is pointer 0.
        int id = 1;
        while (used(id)) ++id;
        ids[finger] = id;
        return id;
    }
    int Find(SDL_FingerID finger) const {
        auto it = ids.find(finger);
        // -1 means the finger is not down as far as this window knows; PumpEvents then ignores its
        // moves and releases.
        return it == ids.end() ? -1 : it->second;
    }
    void Release(SDL_FingerID finger) { ids.erase(finger); }
    const std::map<SDL_FingerID, int>& all() const { return ids; }
    void Clear() { ids.clear(); }

private:
    bool used(int id) const {
        for (const auto& [f, i] : ids)
            if (i == id) return true;
        return false;
    }
    std::map<SDL_FingerID, int> ids;
};

} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    std::shared_ptr<GLRenderDevice> device;
    RenderTargetHandle screenTarget;
    int targetWidth = 0, targetHeight = 0, targetSamples = 0;
    QualityStepper quality;
    std::chrono::steady_clock::time_point workStart; ///< when this frame's work began (after the last wait)
    FingerIds fingers;
    std::map<int, Vector2> held; // pointer id → last screen point, to let go when focus is lost
    bool mouseDown = false;
    bool videoStarted = false;
    // The last grab wish passed to SDL, kept so that FollowKeyboardGrab acts on changes only.
    bool grabRequested = false;

    // The letterbox in window units, the ones mouse events come in. On a high-DPI display these
    // differ from pixels, so pointer positions must use this box and drawing must use PixelBox.
    Letterbox Box() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return Letterbox::Fit(w, h, Screen::width, Screen::height);
    }
    Letterbox PixelBox() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return Letterbox::Fit(w, h, Screen::width, Screen::height);
    }
    // Sends a pointer event and keeps held in step with it: a pointer is in the map from its Down
    // until its Up. Events pushed to Input directly would be missed when the focus is lost.
    void Pointer(PointerPhase phase, int id, Vector2 at) {
        Input::PushPointer(phase, id, at);
        if (phase == PointerPhase::Up) held.erase(id);
        else held[id] = at;
    }
};

bool Window::DisplayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // A set SDL_VIDEODRIVER decides alone: "dummy" gives false even when DISPLAY is set too. An
    // empty variable counts as unset.
    if (set("SDL_VIDEODRIVER")) return std::string_view(std::getenv("SDL_VIDEODRIVER")) != "dummy";
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

namespace {
// Lets the static PushCloseEvent find the window. Open sets it once the device works, and the
// destructor clears it if it still points at that window.
Window* openWindow = nullptr;
} // namespace

Window::Window() : impl(std::make_unique<Impl>()) {}

// Failures return early and leave the clean-up to the destructor of the half-built window, which
// checks what was actually made.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Touches must not come a second time as mouse events, nor the mouse as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android deliver the back button as a key event, which GameKey turns into Escape,
    // instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> made(new Window());
    Impl& s = *made->impl;
    // From here on the destructor has to shut the video subsystem down again, even when a later
    // step fails.
    s.videoStarted = true;

    int width = options.width, height = options.height;
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 1280, 720};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 720};
        // The largest 16:9 size within nine tenths of both usable sides. For 1920x1040 the width
        // allows 1728 and the height 936 * 16 / 9 = 1664, so the window becomes 1664x936.
        width = std::min(usable.w * 9 / 10, usable.h * 9 / 10 * 16 / 9);
        height = width * 9 / 16;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // OpenGL ES 3.0 first (what the offscreen pictures use), else desktop 3.3 core.
    struct Profile {
        int mask, major, minor;
        const char* name;
    };
    SDL_GLContext context = nullptr;
    std::string tried;
    // GL attributes must be set before the window is created, so each profile gets a window of its
    // own and a failed one is destroyed before the next try.
    for (const Profile p : {Profile{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
                            Profile{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"}}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        s.window = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (s.window) context = SDL_GL_CreateContext(s.window);
        if (context) {
            tried = std::string("SDL ") + SDL_GetCurrentVideoDriver() + ", " + p.name;
            break;
        }
        // Read SDL's error before destroying the window, since a later SDL call may replace it.
        // The text gathers the failures of both profiles for the final message; a success
        // overwrites it with the device's description.
        tried += std::string(tried.empty() ? "" : "; ") + p.name + ": " + SDL_GetError();
        if (s.window) SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (!context) {
        error = "no GL context for the window (" + tried + ")";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0); // the frame loop paces itself
    std::string why;
    // The context object is handed over here, so from now on the device side is responsible for
    // deleting the GL context.
    std::unique_ptr<GLRenderDevice> device =
        GLRenderDevice::Create(std::make_unique<SdlGLContext>(s.window, context, tried), why);
    if (!device) {
        error = "the window's GL context cannot draw: " + why;
        return nullptr;
    }
    s.device = std::move(device);
    Graphics::SetDevice(s.device);
    AudioOutput::Open(AudioOutputKind::Sdl);

    // Has to run before PrepareScreenTarget below, which sizes the target from Screen::width and
    // Screen::height.
    made->FollowDisplay();
    made->FollowKeyboardGrab();
    Window* self = made.get();
    openWindow = self;
    Screenshot::SetWindowSource([self](Image& out, std::string& err) { return self->CaptureImage(out, err); });
    // The hook is not removed when the window goes, so it may run after that. It checks this weak
    // pointer before touching the raw self, and the destructor makes the pointer expire.
    std::weak_ptr<bool> alive = made->alive;
    World::Current().AddHook(FramePhase::EndOfFrame, [self, alive] {
        if (!alive.expired()) self->EndOfFrame();
    });
    // Start comes before ApplyQuality because the current step, which indexes frameSteps, is read
    // from the stepper.
    s.quality.Start(s.device->description(), QualitySettings::fixedFrameStep,
                    static_cast<int>(QualitySettings::frameSteps().size()));
    made->ApplyQuality();
    made->PrepareScreenTarget();
    // The first deadline in Pace is counted from here, so the time spent opening the window is not
    // taken for lateness.
    made->nextFrame = std::chrono::steady_clock::now();
    s.workStart = made->nextFrame;
    return made;
}

Window::~Window() {
    if (openWindow == this) openWindow = nullptr;
    Screen::fullScreen = false;
    // Disarms the end-of-frame hook before anything it uses is taken down.
    alive.reset();
    // The screenshot source holds a raw pointer to this window, so it must be dropped as well.
    Screenshot::SetWindowSource({});
    // Open starts the sound only after the device exists, so both are undone together. The render
    // target needs the live device, and the device, which has the GL context, must go before the
    // SDL window.
    if (impl->device) {
        Graphics::SetDevice(nullptr);
        if (impl->screenTarget) impl->device->DestroyRenderTarget(impl->screenTarget);
        impl->device.reset();
        AudioOutput::Close();
    }
    if (impl->window) SDL_DestroyWindow(impl->window);
    if (impl->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::fullscreen() const {
    // SDL's desktop fullscreen value is made of more than one bit and shares one with plain
    // fullscreen, so the whole mask is compared; a nonzero test would accept either mode.
    return (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Brings Screen::fullScreen and the grab up to date at once rather than at the next
    // PumpEvents.
    FollowKeyboardGrab();
}

bool Window::keyboardGrabRequested() const { return (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_KEYBOARD_GRABBED) != 0; }
bool Window::keyboardGrabbed() const { return SDL_GetWindowKeyboardGrab(impl->window) == SDL_TRUE; }

void Window::FollowKeyboardGrab() {
    Impl& s = *impl;
    Screen::fullScreen = fullscreen();
    const bool want = Application::keyboardGrabInFullscreen && Screen::fullScreen;
    // PumpEvents calls this every time it runs; without this check the grab would be set and
    // logged again each frame.
    if (want == s.grabRequested) return;
    s.grabRequested = want;
    SDL_SetWindowKeyboardGrab(s.window, want ? SDL_TRUE : SDL_FALSE);
    Debug::Log(want ? "Window: the keyboard goes to the game while fullscreen" : "Window: the keyboard is let go");
}

// The event only joins SDL's queue. PumpEvents handles it later through the same RequestQuit
// question as a real close, so true does not mean the window will close.
bool Window::PushCloseEvent() {
    if (!openWindow) return false;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(openWindow->impl->window);
    return SDL_PushEvent(&e) == 1;
}

int Window::pixelWidth() const { return impl->PixelBox().windowWidth; }
int Window::pixelHeight() const { return impl->PixelBox().windowHeight; }
std::string Window::description() const { return impl->device ? impl->device->description() : "no device"; }

void Window::FollowDisplay() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    if (w <= 0 || h <= 0) return; // minimised: keep the last size
    // The version number shows whether SetDisplay really changed the screen, so an unchanged size
    // logs nothing.
    const int before = Screen::sizeVersion;
    Screen::SetDisplay(w, h);
    if (Screen::sizeVersion != before)
        Debug::Log("Window: the screen is now " + std::to_string(Screen::width) + "x" + std::to_string(Screen::height) +
                   (Screen::Letterboxed() ? " (letterboxed in a portrait window)" : ""));
}

const QualitySettings::FrameStep& Window::qualityStep() const {
    return QualitySettings::frameSteps()[static_cast<std::size_t>(impl->quality.step())];
}

void Window::ApplyQuality() {
    const QualitySettings::FrameStep& step = qualityStep();
    World::Current().Service<RenderSystem>().ApplyStep(step);
    // In the text a shadow limit of 0 means none, a negative one leaves the settings alone and a
    // positive one is a cap in pixels. The scale is rounded to a whole percent: 0.667 becomes 67.2
    // and prints as 67.
    Debug::Log(std::string("Window: picture quality ") + step.name + " (" + std::to_string(step.samples) +
               "x multisampling, " +
               (step.shadowLimit == 0 ? std::string("no shadows")
                                      : step.shadowLimit < 0 ? std::string("shadows as set")
                                                             : "shadows at most " + std::to_string(step.shadowLimit) + " px") +
               ", " + std::to_string(static_cast<int>(step.scale * 100.0f + 0.5f)) + "% of the screen)" +
               (impl->quality.fixed() ? " as the renderQuality setting says" : ""));
}

void Window::PrepareScreenTarget() {
    Impl& s = *impl;
    const QualitySettings::FrameStep& step = qualityStep();
    const int width = RenderSystem::Scaled(Screen::width, step.scale);
    const int height = RenderSystem::Scaled(Screen::height, step.scale);
    // Rebuilds the target only when its size or sample count changes. If creation fails the handle
    // stays empty, so the next call tries again.
    if (!s.screenTarget || s.targetWidth != width || s.targetHeight != height || s.targetSamples != step.samples) {
        if (s.screenTarget) s.device->DestroyRenderTarget(s.screenTarget);
        std::string error;
        s.screenTarget = s.device->CreateRenderTarget(width, height, step.samples, error);
        if (!s.screenTarget) Debug::LogError("Window: no picture to draw into: " + error);
        s.targetWidth = width;
        s.targetHeight = height;
        s.targetSamples = step.samples;
        s.device->SetScreenTarget(s.screenTarget);
    }
    // Black where no camera draws, like a screen.
    const Color black = Color::black();
    // The pass covers the scaled target size, not the Screen size; at a scale of 0.5 a 1600x900
    // screen is cleared as 800x450.
    s.device->BeginPass({}, {0, 0, width, height});
    s.device->Clear(&black, true);
    s.device->EndPass();
}

void Window::Present() {
    // Uses drawable pixels, as GL does, and the viewport counted from the bottom.
    const Letterbox box = impl->PixelBox();
    impl->device->Present(box.windowWidth, box.windowHeight, box.viewport());
    SDL_GL_SwapWindow(impl->window);
}

void Window::Pace() {
    const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // Deadlines advance by a fixed step from the last deadline, not from now, so small delays do
    // not add up. At 60 fps a step is about 16.7 ms: a frame 5 ms late skips the sleep and the
    // next one has 5 ms less, while one 20 ms late moves the deadline to now.
    nextFrame += frame;
    const auto now = std::chrono::steady_clock::now();
    if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
    else if (now - nextFrame > frame) nextFrame = now; // late: start afresh instead of rushing to catch up
}

// The order matters: the cost is measured before Pace so the sleep does not count, events are read
// after the sleep so the next frame gets the newest input, and the target comes last because a
// resize or a quality step may have changed its size.
void Window::EndOfFrame() {
    Present();
    // The frame's own work, the wait for the next one left out.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - impl->workStart).count();
    // A true result means the stepper has moved to another step, which still has to be applied to
    // the renderer. The target follows at the end of this method.
    if (impl->quality.AddFrame(ms, SceneManager::isLoading())) {
        Debug::Log("Window: frames took " + std::to_string(static_cast<int>(impl->quality.lastRunMs() + 0.5)) +
                   " ms, over " + std::to_string(static_cast<int>(QualityStepper::BudgetMs)) + " ms: a step down");
        ApplyQuality();
    }
    Pace();
    // Taken after the sleep but before the events, so handling them and preparing the target count
    // as work of the coming frame.
    impl->workStart = std::chrono::steady_clock::now();
    PumpEvents();
    PrepareScreenTarget();
}

void Window::RunUntilClosed() {
    auto last = std::chrono::steady_clock::now();
    float dt = 1.0f / 60.0f;
    while (!isClosed && !Application::isQuitting()) {
        FrameLoop::Step(dt);
        const auto now = std::chrono::steady_clock::now();
        // Each step gets the measured length of the one before it, and the first gets 1/60 s. The
        // clamp keeps a stall from becoming one huge step: after 0.5 s the game advances by 0.1 s.
        dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
        last = now;
    }
}

// Draws the screen anew and reads it back without swapping, since GL leaves the back buffer
// undefined after a swap. The image has the window's pixel size, bars included.
bool Window::CaptureImage(Image& out, std::string& error) {
    Impl& s = *impl;
    PrepareScreenTarget();
    World::Current().Service<RenderSystem>().RenderScreen(s.device, {}, Screen::width, Screen::height, s.targetWidth,
                                                          s.targetHeight);
    const Letterbox box = s.PixelBox();
    s.device->Present(box.windowWidth, box.windowHeight, box.viewport());
    if (!s.device->ReadPixels({}, out)) {
        error = "the window could not be read back";
        return false;
    }
    return true;
}

void Window::PumpEvents() {
    Impl& s = *impl;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // The game may hold a close to ask a grown-up first (the child lock).
        case SDL_QUIT:
            // isClosed is set only when RequestQuit agrees; a refused close leaves RunUntilClosed
            // running.
            if (Application::RequestQuit()) isClosed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && Application::RequestQuit()) isClosed = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowDisplay();
            // Focus and minimising decide foreground and background, as a phone's app switch does.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                Application::SetFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Application::SetFocus(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A press the window will never see released: let it go now.
                for (auto [id, at] : std::map<int, Vector2>(s.held)) s.Pointer(PointerPhase::Up, id, at);
                // With the ids forgotten, a late move or release from one of these fingers finds
                // -1 and is dropped, so no second Up is sent.
                s.fingers.Clear();
                s.mouseDown = false;
                // Keys released while another window has the focus are never reported either.
                for (auto [key, name] : EnumTable(KeyCode{})) Input::PushKeyUp(key);
            }
            break;
        case SDL_KEYUP:
            if (auto key = GameKey(e.key.keysym.sym)) Input::PushKeyUp(*key);
            break;
        case SDL_KEYDOWN:
            // The system's auto-repeat is left out, so a held key is pushed once and holding F11
            // does not flip fullscreen back and forth.
            if (e.key.repeat) break;
            if (auto key = GameKey(e.key.keysym.sym)) Input::PushKey(*key);
            else if (e.key.keysym.sym == SDLK_F11 ||
                     ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                // While the game holds the keyboard, these keys are a way out like any other.
                if (fullscreen() && Application::keyboardGrabInFullscreen)
                    Debug::Log("Window: fullscreen stays while the game holds the keyboard");
                else
                    SetFullscreen(!fullscreen());
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops a button event that changes nothing, such as the real release arriving after
            // the focus loss has already let the press go.
            if (down == s.mouseDown) break;
            s.mouseDown = down;
            s.Pointer(down ? PointerPhase::Down : PointerPhase::Up, 0,
                      s.Box().ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        }
        case SDL_MOUSEMOTION:
            // Only drags are passed on; a mouse moving with no button down is not a pointer here.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !s.mouseDown) break;
            s.Pointer(PointerPhase::Move, 0,
                      s.Box().ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are scaled up first:
            // 0.5 across a window 1280 wide is 640, which ToScreen then maps like a mouse point.
            const Letterbox box = s.Box();
            const Vector2 at = box.ToScreen(e.tfinger.x * static_cast<float>(box.windowWidth),
                                            e.tfinger.y * static_cast<float>(box.windowHeight));
            if (e.type == SDL_FINGERDOWN) {
                // A second down for a finger that already has an id is ignored, so one finger
                // never holds two pointers.
                if (s.fingers.Find(e.tfinger.fingerId) < 0) s.Pointer(PointerPhase::Down, s.fingers.Press(e.tfinger.fingerId), at);
                break;
            }
            const int id = s.fingers.Find(e.tfinger.fingerId);
            if (id < 0) break;
            if (e.type == SDL_FINGERUP) {
                s.Pointer(PointerPhase::Up, id, at);
                // The id becomes free for another finger only after its own Up has been pushed.
                s.fingers.Release(e.tfinger.fingerId);
            } else {
                s.Pointer(PointerPhase::Move, id, at);
            }
            break;
        }
        default: break;
        }
    }
    // Fullscreen may have changed from outside (the desktop), and the game's wish with its settings.
    FollowKeyboardGrab();
}

} // namespace engine
