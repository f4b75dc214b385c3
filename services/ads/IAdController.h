#pragma once
// Shows one block type of ad (interstitial or rewarded) when one is ready.
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"

namespace tessera::services {

class IAdController {
public:
    virtual ~IAdController() = default;

    // True when an ad was shown (and has closed, or outlasted the time-out); false at once when
    // none was ready, or when the platform could not show it.
    virtual engine::Task<bool> TryShow(engine::CancellationToken cancellationToken) = 0;
};

}  // namespace tessera::services
