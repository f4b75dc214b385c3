/*
 * Writes an error text at once, then counts its repeats until the window has passed. The next
 * report after that writes the text with the count and starts a new window.
 */
#include "content/ErrorLogThrottle.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace tessera::content {

bool ErrorLogThrottle::Report(const std::string& text) {
    return Report(text, engine::Time::RealTime());
}

bool ErrorLogThrottle::Report(const std::string& text, double now) {
    auto found = _seen.find(text);
    if (found == _seen.end()) {
        // Old texts are dropped once their window has passed, so the map stays small.
        if (_seen.size() > 256) {
            // Runs only when a new text arrives; texts still inside their window stay, even above
            // 256.
            std::erase_if(_seen,
                          [&](const auto& entry) { return now - entry.second.LastWritten >= _window; });
        }
        _seen.emplace(text, Seen{now, 0});
        engine::Log::Error(text);
        return true;
    }
    Seen& seen = found->second;
    if (now - seen.LastWritten < _window) {
        ++seen.Repeats;
        return false;
    }
    if (seen.Repeats > 0) {
        // With a window of 5, a write at 0 and reports at 1, 2 and 4, the report at 5 says
        // "repeated 3 more times".
        engine::Log::Error(text + " (repeated " + std::to_string(seen.Repeats) + " more times)");
    } else {
        engine::Log::Error(text);
    }
    seen = Seen{now, 0};
    return true;
}

}  // namespace tessera::content
