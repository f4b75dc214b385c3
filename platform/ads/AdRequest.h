#pragma once
// What a load asks the ads platform for. The game always sends the default request: no targeting
// and no extras.
#include <map>
#include <string>

namespace tessera::platform {

struct AdRequest {
    std::map<std::string, std::string> Extras;
};

}  // namespace tessera::platform
