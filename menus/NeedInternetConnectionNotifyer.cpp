/*
 * Shows the connection notice and hides it again after a delay. Show cancels the display still
 * waiting, makes a fresh token source and starts a detached Display with its token; the display
 * whose token is still live at the end of its wait switches the object off.
 */
#include "menus/NeedInternetConnectionNotifyer.h"

#include <exception>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace tessera::menus {

void NeedInternetConnectionNotifyer::DeclareFields(
    engine::FieldList<NeedInternetConnectionNotifyer>& fields) {
    fields.Add("_showDuration", &NeedInternetConnectionNotifyer::_showDuration);
}

void NeedInternetConnectionNotifyer::Created() {
    Object().SetActive(false);
}

bool NeedInternetConnectionNotifyer::IsShown() const {
    return Object().ActiveSelf();
}

// With a duration of 3 seconds and calls at 0 and 2, the first display wakes at 3, finds its token
// cancelled and leaves the notice alone; the second hides it at 5.
void NeedInternetConnectionNotifyer::Show() {
    if (_tokenSource) {
        _tokenSource->Cancel();
        _tokenSource.reset();
    }
    _tokenSource = std::make_unique<engine::CancellationTokenSource>();
    // Over whatever screens were made after it.
    GetTransform().SetAsLastSibling();
    Object().SetActive(true);
    Display(_tokenSource->Token()).Detach();
}

// The token is taken by value because the coroutine outlives the Show call that started it.
engine::Task<> NeedInternetConnectionNotifyer::Display(engine::CancellationToken token) {
    try {
        co_await engine::WaitSeconds{_showDuration};
        // The wait itself is not given the token, so a cancelled display sleeps out its time and
        // is stopped here.
        token.ThrowIfCancellationRequested();
    } catch (const engine::OperationCanceledError&) {
        co_return;  // a newer display took over and hides the notice itself
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        co_return;
    }
    Object().SetActive(false);
}

}  // namespace tessera::menus
