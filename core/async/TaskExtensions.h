#pragma once
// Waiting for a task from the main thread by looking at it once per frame. Used to continue work
// that runs elsewhere (a worker job: decoding, file access) on the main thread, in a later frame.
//
// The task is looked at before the first wait, so one that is already complete completes the
// returned task at once, without a frame and without looking at the token. Otherwise, after each
// frame's wait a cancelled token ends the wait with OperationCanceledError; once the task is
// complete, its outcome (value or the same error) becomes the outcome of the returned task.
#include <type_traits>

#include "core/async/WaitForUpdate.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/WorkerJob.h"

namespace tessera::core {

class TaskExtensions {
public:
    // A main-thread task (Task<> or Task<T>).
    template <class T>
    static engine::Task<T> UpdateAwait(engine::Task<T> task,
                                       engine::CancellationToken cancellationToken = {}) {
        if (!task.Valid()) {
            throw engine::MissingArgumentError("TaskExtensions::UpdateAwait(): the task is empty");
        }
        while (!task.IsCompleted()) {
            co_await WaitForUpdate::Instance;
            cancellationToken.ThrowIfCancellationRequested();
        }
        // Ready at once: hands over the value (moved for a move-only result) or throws the error.
        co_return co_await task;
    }

    // A worker job, given by its waiting handle (WorkerJob<> or WorkerJob<T>).
    template <class T>
    static engine::Task<T> UpdateAwait(engine::WorkerJob<T> job,
                                       engine::CancellationToken cancellationToken = {}) {
        if (!job.Valid()) {
            throw engine::MissingArgumentError("TaskExtensions::UpdateAwait(): the job is empty");
        }
        while (!job.IsCompleted()) {
            co_await WaitForUpdate::Instance;
            cancellationToken.ThrowIfCancellationRequested();
        }
        if constexpr (std::is_void_v<T>) {
            job.GetResult();
        } else if constexpr (std::is_copy_constructible_v<T>) {
            co_return job.GetResult();
        } else {
            co_return job.TakeResult();
        }
    }
};

}  // namespace tessera::core
