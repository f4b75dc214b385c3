/*
 * Passes system notices on as events; pause alone is filtered, by remembering the last state.
 */
#include "engine/runtime/ApplicationNotices.h"

namespace tessera::engine {

void ApplicationNotices::RaisePause(bool paused) {
    if (paused == _paused) {
        return;
    }
    // Stored before the event, so handlers calling IsPaused() see the new state.
    _paused = paused;
    EventPause.Invoke(paused);
}

void ApplicationNotices::RaiseQuit() {
    EventQuit.Invoke();
}

void ApplicationNotices::RaiseLowMemory() {
    EventLowMemory.Invoke();
}

}  // namespace tessera::engine
