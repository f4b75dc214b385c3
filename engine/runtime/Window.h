#pragma once
// The game's window and its events, through SDL2's video and event layers. The window is made
// for OpenGL ES 3.0, whose context on it belongs to the GL render device. Headless runs use SDL's
// offscreen driver (EGL, no X server) and the dummy audio driver. The only engine class besides the
// render device that talks to SDL's video layer.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/ApplicationNotices.h"
#include "engine/runtime/Event.h"

namespace tessera::engine {

// What the system gives: defined in engine/runtime/detail, for engine sources only.
struct NativeWindow;
struct SystemEvent;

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

    // Polls all pending system events: raises notices, hands every event to EventPolled.
    void PollEvents(ApplicationNotices& notices);
    // Returns when a system event is queued (not taken: the next PollEvents gets it) or after
    // the timeout; an infinite timeout waits for the event.
    void WaitForEvent(double timeoutSeconds);
    // Ends a WaitForEvent from any thread (a sound thread whose track has ended): an event of the
    // engine's own is queued, which the frame then polls and passes over. Nothing without a window.
    static void WakeFromAnyThread();

    // The drawable in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Drawable pixels per window point (mouse coordinates come in points).
    float PixelsPerPoint() const;
    bool Headless() const { return _headless; }
    // Presenting should wait for the display: asked for, and not headless.
    bool VSync() const { return _vsync; }
    // The system's number for this window, which its events carry.
    std::uint32_t Id() const;

    // For the engine's device-level code (the GL context, the debug overlay's backend).
    const NativeWindow& Native() const { return *_native; }

    // Every polled event as the system gave it, for the engine's input readers.
    Event<const SystemEvent&> EventPolled;
    Event<int, int> EventResized;

private:
    void HandleWindowEvent(const SystemEvent& event, ApplicationNotices& notices);
    void ReadDrawableSize();

    std::unique_ptr<NativeWindow> _native;
    int _width = 0;
    int _height = 0;
    bool _headless = false;
    bool _vsync = false;
    Window* _previous = nullptr;
};

}  // namespace tessera::engine
