#include "engine/render/detail/TextureUploadThread.h"

#include <GLES3/gl3.h>

#include <string>

#include "engine/render/GlContext.h"
#include "engine/render/detail/GlTextureParameters.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"

namespace tessera::engine {

namespace {

// How long the upload thread waits for the driver to finish one texture before it gives up.
constexpr GLuint64 kFinishTimeoutNanoseconds = 10'000'000'000ull;

void DeleteTexture(DeviceHandle texture) {
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

}  // namespace

TextureUploadThread::TextureUploadThread(GlContext& shared) : _shared(shared) {
    // The new context shares with whichever is current: it must be the game's.
    _shared.MakeCurrent();
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    // The same attributes as the game's context (they are still set), so the two can share.
    _hidden = SDL_CreateWindow("Tessera texture upload", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (_hidden != nullptr) {
        _context = SDL_GL_CreateContext(_hidden);
    }
    const std::string error = SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    _shared.MakeCurrent();
    if (_context == nullptr) {
        if (_hidden != nullptr) {
            SDL_DestroyWindow(_hidden);
        }
        throw Error("Can't make a GL context for uploading textures: " + error);
    }
    // The new context is current nowhere now, so the upload thread can take it.
    _thread = std::thread([this] { ThreadMain(); });
}

TextureUploadThread::~TextureUploadThread() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_hidden);
    _shared.MakeCurrent();
}

std::shared_ptr<PendingTexture> TextureUploadThread::Submit(const TextureDesc& desc,
                                                            std::vector<std::uint8_t> rgba) {
    // A texture given up after it was made is deleted on the thread that notices: both contexts
    // share their textures, and each side has its own context current.
    auto pending = std::make_shared<PendingTexture>(DeleteTexture);
    {
        std::lock_guard lock(_mutex);
        _queue.push_back({desc, std::move(rgba), pending});
        _inFlight.fetch_add(1, std::memory_order_acq_rel);
    }
    _wake.notify_one();
    return pending;
}

void TextureUploadThread::ThreadMain() {
    std::string contextError;
    if (SDL_GL_MakeCurrent(_hidden, _context) != 0) {
        contextError = std::string("The texture upload thread can't use its GL context: ") + SDL_GetError();
        Log::Error(contextError);
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) {
                break;
            }
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        if (!contextError.empty()) {
            job.Pending->Fail(contextError);
        } else if (!job.Pending->IsAbandoned()) {
            Make(job);
        }
        // The texels are freed here too, off the main thread.
        job = {};
        _inFlight.fetch_sub(1, std::memory_order_acq_rel);
    }
    SDL_GL_MakeCurrent(_hidden, nullptr);
}

void TextureUploadThread::Make(Job& job) {
    const TextureDesc& desc = job.Desc;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    detail::SetBoundTextureParameters(desc);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.Width, desc.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 job.Rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLenum error = glGetError();
    // The main context may sample it only once the driver has really finished with it.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const GLenum wait = fence != nullptr
                            ? glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFinishTimeoutNanoseconds)
                            : static_cast<GLenum>(GL_WAIT_FAILED);
    if (fence != nullptr) {
        glDeleteSync(fence);
    }
    if (error != GL_NO_ERROR || (wait != GL_ALREADY_SIGNALED && wait != GL_CONDITION_SATISFIED)) {
        DeleteTexture(texture);
        job.Pending->Fail("The driver could not make a " + std::to_string(desc.Width) + "x" +
                          std::to_string(desc.Height) + " texture (GL error " + std::to_string(error) +
                          ", wait " + std::to_string(wait) + ")");
        return;
    }
    job.Pending->Complete(texture);
}

}  // namespace tessera::engine
