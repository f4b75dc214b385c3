#pragma once
// What the game asks of the system: opening a link.
#include <string>

namespace tessera::engine {

class SystemServices {
public:
    // Opens the link in the system's handler; false (and a logged error) if it can't.
    static bool OpenURL(const std::string& url);
};

}  // namespace tessera::engine
