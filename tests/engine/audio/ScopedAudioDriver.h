#pragma once
// Sets SDL_AUDIODRIVER for one test and puts the old value back. A driver that does not exist
// ("nonexistent") gives a muted device.
#include <cstdlib>
#include <optional>
#include <string>

namespace tessera::engine::testing {

class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            _old = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (_old) {
            setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

private:
    std::optional<std::string> _old;
};

}  // namespace tessera::engine::testing
