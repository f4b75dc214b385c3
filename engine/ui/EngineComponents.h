#pragma once
// Registers every interface component with the component factory, so that templates can name
// them even when no code of the game refers to one (a registration that only sits in a static
// library's object file can be left out by the linker). Call once at start-up.
namespace tessera::engine {

class UiComponents {
public:
    static void Register();
};

}  // namespace tessera::engine
