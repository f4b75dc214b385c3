#pragma once
// Makes textures off the main thread: a thread of its own with a second GL context that shares
// objects with the game's, current on a hidden 1 x 1 window of its own. A big picture's upload
// (the driver's fresh storage, faulted in and filled) then costs the main thread nothing but a
// poll. Part of the GL render device, which owns it; like the window, it talks to SDL's video
// layer directly.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/IRenderDevice.h"
#include "engine/render/PendingTexture.h"

namespace tessera::engine {

class GlContext;

class TextureUploadThread {
public:
    // On the main thread; the game's context is current afterwards.
    // Throws Error when the system can't make a sharing context.
    explicit TextureUploadThread(GlContext& shared);
    // Finishes the uploads already queued, then stops; on the main thread.
    ~TextureUploadThread();
    TextureUploadThread(const TextureUploadThread&) = delete;
    TextureUploadThread& operator=(const TextureUploadThread&) = delete;

    // Queues a texture of desc's size made from rgba (width * height * 4 bytes, bottom row first).
    std::shared_ptr<PendingTexture> Submit(const TextureDesc& desc, std::vector<std::uint8_t> rgba);
    // Textures queued or being made.
    std::size_t InFlight() const { return _inFlight.load(std::memory_order_acquire); }

private:
    struct Job {
        TextureDesc Desc;
        std::vector<std::uint8_t> Rgba;
        std::shared_ptr<PendingTexture> Pending;
    };

    void ThreadMain();
    static void Make(Job& job);

    GlContext& _shared;
    SDL_Window* _hidden = nullptr;
    SDL_GLContext _context = nullptr;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    bool _stopping = false;
    std::atomic<std::size_t> _inFlight{0};
    std::thread _thread;
};

}  // namespace tessera::engine
