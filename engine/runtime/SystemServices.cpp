/*
 * Passes a link to SDL, which returns zero on success, and logs SDL's reason when it fails.
 */
#include "engine/runtime/SystemServices.h"

#include <SDL.h>

#include "engine/runtime/Log.h"

namespace tessera::engine {

bool SystemServices::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Can't open link " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace tessera::engine
