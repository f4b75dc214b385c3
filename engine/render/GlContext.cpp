#include "engine/render/GlContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Window.h"
#include "engine/runtime/detail/NativeWindow.h"

namespace tessera::engine {

namespace {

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
#if defined(__SANITIZE_ADDRESS__)
    PinLoadedLibraries();
#endif
    SDL_GL_SetSwapInterval(_window.VSync() ? 1 : 0);
    _version = GlString(GL_VERSION);
    _renderer = GlString(GL_RENDERER);
    Log::Info("OpenGL " + _version + " (" + _renderer + ")");
}

GlContext::~GlContext() {
    SDL_GL_DeleteContext(_context);
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(_window.Native().Sdl, _context);
}

void GlContext::Present() {
    SDL_GL_SwapWindow(_window.Native().Sdl);
}

}  // namespace tessera::engine
