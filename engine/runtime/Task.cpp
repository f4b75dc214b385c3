/*
 * Tells cancellation from other failures and reports the errors of detached tasks; both functions
 * rethrow the stored exception to learn its type.
 */
#include "engine/runtime/Task.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"

namespace tessera::engine::detail {

bool IsCancellation(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ReportDetachedError(std::exception_ptr error) {
    try {
        // The pointer must not be null; ReportIfDetachedFailure checks that first.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("A detached task failed with an unknown error");
    }
    // Without a running loop, the log is the only report.
    if (MainLoop::HasCurrent()) {
        MainLoop::Current().HandleUnhandledError(error);
    }
}

}  // namespace tessera::engine::detail
