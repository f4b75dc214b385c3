#pragma once
// A fixed pool of worker threads for file access, storage requests and decoding. Jobs never touch
// game state; their results are read on the main thread, which polls them once per frame.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/WorkerJob.h"

namespace tessera::engine {

class WorkerPool {
public:
    // threadCount 0 picks a count from the machine (2 to 4 threads).
    explicit WorkerPool(unsigned threadCount = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static WorkerPool& Current();

    unsigned ThreadCount() const { return static_cast<unsigned>(_threads.size()); }

    // Queues fn on a worker; the returned handle completes with its result or its error.
    template <class F>
    auto Run(F fn) -> WorkerJob<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        auto state = std::make_shared<detail::JobState<R>>();
        Enqueue([state, fn = std::move(fn)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    fn();
                } else {
                    state->value.emplace(fn());
                }
            } catch (...) {
                state->error = std::current_exception();
            }
            state->completed.store(true, std::memory_order_release);
        });
        return WorkerJob<R>(std::move(state));
    }

    // Runs fn on a worker and continues on the main thread in the first frame after it is done.
    template <class F>
    auto RunAsync(F fn) -> Task<std::invoke_result_t<F>> {
        return AwaitJob(Run(std::move(fn)));
    }

    template <class R>
    static Task<R> AwaitJob(WorkerJob<R> job) {
        while (!job.IsCompleted()) {
            co_await NextFrame();
        }
        if constexpr (std::is_void_v<R>) {
            job.GetResult();
        } else if constexpr (std::is_copy_constructible_v<R>) {
            co_return job.GetResult();
        } else {
            co_return job.TakeResult();
        }
    }

    // Blocks until every queued job has run (tests and shutdown).
    void WaitIdle();
    // Jobs queued or running.
    std::size_t OutstandingJobs();

private:
    void Enqueue(std::function<void()> job);
    void WorkerMain();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    int _busy = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads;
    WorkerPool* _previous = nullptr;
};

}  // namespace tessera::engine
