#pragma once
// Registers the menus' template behaviours by name (a registration nothing else references can be
// dropped by the linker, so the start-up calls this).
namespace tessera::menus {

void RegisterMenuComponents();

}  // namespace tessera::menus
