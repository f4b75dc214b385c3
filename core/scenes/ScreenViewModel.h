#pragma once
// The base of screen behaviours: a screen is made once from its template under the main canvas by
// its scene's screen manager, and shown and hidden by it from then on.
#include "core/views/ViewModelBehaviour.h"

namespace tessera::core {

class ScreenManager;

class ScreenViewModel : public ViewModelBehaviour<> {
public:
    // The manager that made the screen; set by it right after the screen was made.
    core::ScreenManager* ScreenManager = nullptr;

    // Makes this screen the current one of its manager.
    virtual void Show();

    // The back key (Escape, a phone's back button) while this screen is the topmost one that is
    // up; true when the screen acted on it, which stops it there. Screens without a back action
    // let it pass to the screen below.
    virtual bool OnBackPressed() { return false; }
};

}  // namespace tessera::core
