#include "engine/render/GlContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Window.h"
#include "engine/runtime/detail/NativeWindow.h"
#include "engine/runtime/detail/PinLoadedLibraries.h"

namespace tessera::engine {

namespace {

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

}  // namespace

GlContext::GlContext(Window& window) : _window(window) {
    // The window asked SDL for a GL ES 3.0 surface, so the context comes out as one.
    _context = SDL_GL_CreateContext(_window.Native().Sdl);
    if (_context == nullptr) {
        throw Error(std::string("Can't create an OpenGL ES 3.0 context: ") + SDL_GetError());
    }
    MakeCurrent();
    detail::PinLoadedLibraries();
    SetUpVSync();
    _version = GlString(GL_VERSION);
    _renderer = GlString(GL_RENDERER);
    Log::Info("OpenGL " + _version + " (" + _renderer + ")");
}

void GlContext::SetUpVSync() {
    if (!_window.VSync()) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Software and virtual displays often refuse; the main loop's frame cap then paces frames.
    _vsync = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    if (!_vsync) {
        Log::Info(std::string("The display gives no vsync (") + SDL_GetError() +
                  "); frames are paced by the frame rate cap");
    }
}

GlContext::~GlContext() {
    SDL_GL_DeleteContext(_context);
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(_window.Native().Sdl, _context);
}

void GlContext::Present() {
    SDL_GL_SwapWindow(_window.Native().Sdl);
    // The offscreen driver draws into a pbuffer, whose swap does not hand the frame to the GL: without
    // a flush every frame's commands stay queued, and a long headless run grows by each of them.
    if (_window.Headless()) {
        glFlush();
    }
}

}  // namespace tessera::engine
