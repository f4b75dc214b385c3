/*
 * Shows a screen through the manager that made it; one without a manager throws std::logic_error
 * naming the screen's class.
 */
#include "core/scenes/ScreenViewModel.h"

#include <stdexcept>

#include "core/scenes/ScreenManager.h"

namespace tessera::core {

void ScreenViewModel::Show() {
    if (ScreenManager == nullptr) {
        throw std::logic_error("ScreenViewModel::Show(): " + ClassName() +
                               " was not made by a screen manager");
    }
    ScreenManager->ShowAtTop(*this);
}

}  // namespace tessera::core
