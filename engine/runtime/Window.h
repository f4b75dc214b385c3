#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context. Headless runs use SDL's offscreen
// driver (EGL, no X server) and the dummy audio driver. The only engine class besides the
// render device that talks to SDL's video layer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/ApplicationNotices.h"
#include "engine/runtime/Event.h"

union SDL_Event;
struct SDL_Window;

namespace tessera::engine {

struct WindowOptions {
    std::string Title = "Tessera";
    int Width = 1280;
    int Height = 720;
    bool Headless = false;
    bool Resizable = true;
    bool VSync = true;
};

class Window {
public:
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static Window* Current();
    // Headless when asked by the option or by TESSERA_HEADLESS=1.
    static bool HeadlessRequested(bool option);

    // Polls all pending system events: raises notices, hands every event to EventSystem.
    void PollEvents(ApplicationNotices& notices);
    void Present();
    void MakeCurrent();
    // Returns when a system event is queued (not taken: the next PollEvents gets it) or after
    // the timeout; an infinite timeout waits for the event.
    void WaitForEvent(double timeoutSeconds);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Headless() const { return _headless; }
    // Whether presenting waits for the display (the driver gave vsync).
    bool VSync() const { return _vsync; }
    const std::string& GlVersion() const { return _glVersion; }
    const std::string& GlRenderer() const { return _glRenderer; }

    // For the few device-level users (the debug overlay's backend).
    SDL_Window* NativeWindow() const { return _window; }
    void* NativeContext() const { return _context; }

    // The back buffer as RGBA8, top row first.
    std::vector<std::uint8_t> ReadPixels() const;

    Event<const SDL_Event&> EventSystem;  // every polled event, for input
    Event<int, int> EventResized;

private:
    void HandleWindowEvent(const SDL_Event& event, ApplicationNotices& notices);
    void SetUpVSync(bool wanted);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width = 0;
    int _height = 0;
    bool _headless = false;
    bool _vsync = false;
    std::string _glVersion;
    std::string _glRenderer;
    Window* _previous = nullptr;
};

}  // namespace tessera::engine
