/*
 * Doubles a stored pause on each call, up to the ceiling.
 */
#include "content/RetryPause.h"

#include <algorithm>

namespace tessera::content {

RetryPause::RetryPause(double first, double maximum)
    : _first(first), _maximum(std::max(first, maximum)), _next(first) {}

// With the defaults, calls return 0.5, 1, 2, 4, 8, then 10 from there on.
double RetryPause::Next() {
    const double pause = _next;
    _next = std::min(_next * 2.0, _maximum);
    return pause;
}

}  // namespace tessera::content
