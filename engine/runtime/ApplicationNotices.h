#pragma once
// Notices from the system to the game: pause and resume (hidden, minimised, sent to the
// background), quit and low memory. The window raises them from system events; tests raise them
// directly. Components receive them through the scene layer, which subscribes here.
#include "engine/runtime/Event.h"

namespace tessera::engine {

class ApplicationNotices {
public:
    Event<bool> EventPause;  // true when pausing, false when resuming
    Event<> EventQuit;
    Event<> EventLowMemory;

    // Pause and resume are delivered once per change, however many system events report it.
    void RaisePause(bool paused);
    void RaiseQuit();
    void RaiseLowMemory();

    bool IsPaused() const { return _paused; }

private:
    bool _paused = false;
};

}  // namespace tessera::engine
