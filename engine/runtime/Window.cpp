#include "engine/runtime/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"

namespace tessera::engine {

namespace {
Window* g_current = nullptr;

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps a few allocations until the process ends and is unloaded when SDL shuts
// video down, which leaves the leak checker with stacks it can't name. Pinning every library that
// is loaded once the context exists keeps them named, so scripts/lsan.supp can filter the driver.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#endif

[[noreturn]] void Fail(const std::string& what) {
    throw Error("Window: " + what + ": " + SDL_GetError());
}
}  // namespace

bool Window::HeadlessRequested(bool option) {
    if (option) {
        return true;
    }
    const char* env = std::getenv("TESSERA_HEADLESS");
    return env != nullptr && std::strcmp(env, "0") != 0 && *env != '\0';
}

Window::Window(const WindowOptions& options) : _headless(HeadlessRequested(options.Headless)) {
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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable && !_headless) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    _window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.Width, options.Height, flags);
    if (_window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("can't create the window");
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("can't create an OpenGL ES 3.0 context");
    }
    SDL_GL_MakeCurrent(_window, _context);
#if defined(__SANITIZE_ADDRESS__)
    PinLoadedLibraries();
#endif
    SDL_GL_SetSwapInterval(options.VSync && !_headless ? 1 : 0);
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    _glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    _glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("Window " + std::to_string(_width) + "x" + std::to_string(_height) + " on " + _glVersion +
              " (" + _glRenderer + ")" + (_headless ? ", headless" : ""));
    _previous = g_current;
    g_current = this;
}

Window::~Window() {
    if (g_current == this) {
        g_current = _previous;
    }
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Window* Window::Current() {
    return g_current;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, _context);
}

void Window::PollEvents(ApplicationNotices& notices) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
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
                if (event.window.windowID != SDL_GetWindowID(_window)) {
                    continue;  // a helper window of the engine's own (the texture upload context)
                }
                HandleWindowEvent(event, notices);
                break;
            default:
                break;
        }
        EventSystem.Invoke(event);
    }
}

void Window::HandleWindowEvent(const SDL_Event& event, ApplicationNotices& notices) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            notices.RaisePause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            notices.RaisePause(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SDL_GL_GetDrawableSize(_window, &_width, &_height);
            EventResized.Invoke(_width, _height);
            break;
        default:
            break;
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(_window);
    // The offscreen driver draws into a pbuffer, whose swap does not hand the frame to the GL: without
    // a flush every frame's commands stay queued, and a long headless run grows by each of them.
    if (_headless) {
        glFlush();
    }
}

std::vector<std::uint8_t> Window::ReadPixels() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(_width) * _height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first; images are stored top row first.
    const std::size_t stride = static_cast<std::size_t>(_width) * 4;
    std::vector<std::uint8_t> row(stride);
    for (int y = 0; y < _height / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(_height - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    return pixels;
}

}  // namespace tessera::engine
