#pragma once
// The OpenGL ES 3.0 context the game draws with, made on the game's window and current on the
// main thread. The GL render device owns it; presenting swaps the window's buffers, with vsync
// when the window asks for it.
#include <string>

namespace tessera::engine {

class Window;

class GlContext {
public:
    // Throws Error when the system can't give an OpenGL ES 3.0 context; current afterwards.
    explicit GlContext(Window& window);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void MakeCurrent();
    void Present();

    Window& TargetWindow() const { return _window; }
    const std::string& Version() const { return _version; }
    const std::string& Renderer() const { return _renderer; }
    // Whether presenting waits for the display: the window asked for vsync and the driver gave it.
    bool VSync() const { return _vsync; }

    // The system's handle of the context, for device-level code beside the device (the texture
    // upload thread's sharing context, the debug overlay's backend).
    void* NativeHandle() const { return _context; }

private:
    void SetUpVSync();

    Window& _window;
    void* _context = nullptr;
    bool _vsync = false;
    std::string _version;
    std::string _renderer;
};

}  // namespace tessera::engine
