#pragma once
// One collected marked member of an object being filled, and how to fill it.
#include <functional>

#include "core/di/detail/MarkedMember.h"

namespace tessera::core::detail {

struct PendingFill {
    const MarkedMember* Address;
    std::function<void()> Fill;
};

}  // namespace tessera::core::detail
