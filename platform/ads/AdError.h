#pragma once
// Why an ad did not load or show, as the platform reports it.
#include <string>

namespace tessera::platform {

enum class AdErrorCode {
    Internal = 0,
    NetworkError = 1,    // the ad's content could not be fetched
    NoFill = 2,          // the platform has no ad for this unit
    InvalidRequest = 3,  // an unknown ad unit, or a call the ad's state does not allow
    NotReady = 4,        // shown before it loaded
    AlreadyShowing = 5,  // another ad is on screen
};

struct AdError {
    AdErrorCode Code = AdErrorCode::Internal;
    std::string Message;
};

}  // namespace tessera::platform
