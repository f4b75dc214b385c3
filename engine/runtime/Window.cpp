#include "engine/runtime/Window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/detail/NativeWindow.h"
#include "engine/runtime/detail/PinLoadedLibraries.h"
#include "engine/runtime/detail/SystemEvent.h"

namespace tessera::engine {

namespace {
Window* g_current = nullptr;
// The type of the engine's wake event, registered by the window; 0 while there is none.
std::atomic<Uint32> g_wakeEventType{0};

[[noreturn]] void Fail(const std::string& what) {
    throw Error("Window: " + what + ": " + SDL_GetError());
}

// The surface GL ES 3.0 will draw on. SDL picks the window's pixel format (and on X11 whether it
// goes through EGL at all) when it makes the window, so this comes first; the context itself is
// the render device's.
void RequestGlEs3Surface() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}
}  // namespace

bool Window::HeadlessRequested(bool option) {
    if (option) {
        return true;
    }
    const char* env = std::getenv("TESSERA_HEADLESS");
    return env != nullptr && std::strcmp(env, "0") != 0 && *env != '\0';
}

Window::Window(const WindowOptions& options)
    : _native(std::make_unique<NativeWindow>()),
      _headless(HeadlessRequested(options.Headless)),
      _vsync(options.VSync && !_headless) {
    if (_headless) {
        // Keep a caller's explicit choice (tests may use Xvfb with the x11 driver).
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // The mouse acts as one finger; touches also keep producing mouse events off.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail("can't start video");
    }
    RequestGlEs3Surface();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable && !_headless) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    _native->Sdl = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.Width, options.Height, flags);
    if (_native->Sdl == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("can't create the window");
    }
    detail::PinLoadedLibraries();
    ReadDrawableSize();
    Log::Info("Window " + std::to_string(_width) + "x" + std::to_string(_height) + " on " +
              SDL_GetCurrentVideoDriver() + (_headless ? ", headless" : ""));
    _previous = g_current;
    g_current = this;
    if (const Uint32 type = SDL_RegisterEvents(1); type != static_cast<Uint32>(-1)) {
        g_wakeEventType = type;
    }
}

Window::~Window() {
    if (g_current == this) {
        g_current = _previous;
        g_wakeEventType = 0;
    }
    SDL_DestroyWindow(_native->Sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Window* Window::Current() {
    return g_current;
}

std::uint32_t Window::Id() const {
    return SDL_GetWindowID(_native->Sdl);
}

float Window::PixelsPerPoint() const {
    int points = 0;
    SDL_GetWindowSize(_native->Sdl, &points, nullptr);
    return points > 0 ? static_cast<float>(_width) / static_cast<float>(points) : 1.0f;
}

void Window::ReadDrawableSize() {
    SDL_GetWindowSizeInPixels(_native->Sdl, &_width, &_height);
}

void Window::PollEvents(ApplicationNotices& notices) {
    SystemEvent event;
    while (SDL_PollEvent(&event.Sdl) != 0) {
        switch (event.Sdl.type) {
            case SDL_QUIT:
                notices.RaiseQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                notices.RaisePause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                notices.RaisePause(false);
                break;
            case SDL_APP_LOWMEMORY:
                notices.RaiseLowMemory();
                break;
            case SDL_WINDOWEVENT:
                if (event.Sdl.window.windowID != Id()) {
                    continue;  // a helper window of the engine's own (the texture upload context)
                }
                HandleWindowEvent(event, notices);
                break;
            default:
                break;
        }
        EventPolled.Invoke(event);
    }
}

void Window::HandleWindowEvent(const SystemEvent& event, ApplicationNotices& notices) {
    switch (event.Sdl.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            notices.RaisePause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            notices.RaisePause(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ReadDrawableSize();
            EventResized.Invoke(_width, _height);
            break;
        default:
            break;
    }
}

void Window::WakeFromAnyThread() {
    const Uint32 type = g_wakeEventType.load();
    if (type == 0) {
        return;
    }
    SDL_Event event{};
    event.type = type;
    // SDL's queue is safe to push to from any thread; a full queue wakes the waiter anyway.
    SDL_PushEvent(&event);
}

void Window::WaitForEvent(double timeoutSeconds) {
    if (!(timeoutSeconds < static_cast<double>(std::numeric_limits<int>::max()) / 1000.0)) {
        SDL_WaitEventTimeout(nullptr, -1);
        return;
    }
    // Whole milliseconds, rounded up so that a wait never ends before what it waits for is due.
    const int milliseconds = static_cast<int>(std::ceil(std::max(0.0, timeoutSeconds) * 1000.0));
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

}  // namespace tessera::engine
