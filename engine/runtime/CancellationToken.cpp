/*
 * Turns a cancellation request into an exception; the empty token never throws.
 */
#include "engine/runtime/CancellationToken.h"

#include "engine/runtime/Errors.h"

namespace tessera::engine {

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledError();
    }
}

}  // namespace tessera::engine
