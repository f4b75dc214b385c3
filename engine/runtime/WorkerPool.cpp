/*
 * Runs queued jobs on a fixed set of threads. Enqueue appends under the mutex and wakes one
 * worker; WorkerMain takes jobs from the front, so they start in queue order. The queue, the busy
 * count and the stop flag share that one mutex. Destruction finishes what is queued before it
 * joins the threads.
 */
#include "engine/runtime/WorkerPool.h"

#include <algorithm>
#include <stdexcept>

namespace tessera::engine {

namespace {
WorkerPool* g_current = nullptr;
}

WorkerPool::WorkerPool(unsigned threadCount) : _previous(g_current) {
    if (threadCount == 0) {
        // hardware_concurrency may return 0 when the count is unknown, which gives 2 threads; 16
        // cores give 4.
        threadCount = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    }
    for (unsigned i = 0; i < threadCount; ++i) {
        _threads.emplace_back([this] { WorkerMain(); });
    }
    g_current = this;
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& thread : _threads) {
        thread.join();
    }
    if (g_current == this) {
        g_current = _previous;
    }
}

WorkerPool& WorkerPool::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("WorkerPool::Current(): no worker pool exists");
    }
    return *g_current;
}

void WorkerPool::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _wake.notify_one();
}

void WorkerPool::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

std::size_t WorkerPool::OutstandingJobs() {
    std::lock_guard lock(_mutex);
    return _queue.size() + static_cast<std::size_t>(_busy);
}

void WorkerPool::WorkerMain() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Drain the queue before stopping: a job's handle may still be polled.
            if (_queue.empty()) {
                return;
            }
            job = std::move(_queue.front());
            _queue.pop_front();
            // Counted under the same lock as the pop, so WaitIdle can't see an empty queue while
            // this job is still in hand.
            ++_busy;
        }
        // Runs unlocked, so other workers proceed and a job may queue more.
        job();
        {
            std::lock_guard lock(_mutex);
            --_busy;
        }
        _idle.notify_all();
    }
}

}  // namespace tessera::engine
