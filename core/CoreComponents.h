#pragma once
// Registers the interface behaviours of the framework (LocalizeText, UiSizer, ImageRatioKeeper)
// with the template factory. Their own registrations can be dropped by the linker when nothing
// else in the game refers to them, so start-up calls this before any template is loaded.

namespace tessera::core {

void RegisterUiComponents();

}  // namespace tessera::core
