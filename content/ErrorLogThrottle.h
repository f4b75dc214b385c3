#pragma once
// Keeps a repeating error from flooding the error log: a text is written the first time, then at
// most once per window, with the number of times it came up meanwhile. Main thread only.
#include <string>
#include <unordered_map>

namespace tessera::content {

class ErrorLogThrottle {
public:
    // window: seconds of real time between two lines of the same text.
    explicit ErrorLogThrottle(double window = 5.0) : _window(window) {}

    // Writes the text to the error log unless it was written less than a window ago (then counts it).
    // now: seconds on a steady clock (the frame loop's real time by default). Returns whether a line was
    // written.
    bool Report(const std::string& text);
    bool Report(const std::string& text, double now);

    double Window() const { return _window; }

private:
    struct Seen {
        double LastWritten;
        int Repeats;
    };

    double _window;
    std::unordered_map<std::string, Seen> _seen;
};

}  // namespace tessera::content
