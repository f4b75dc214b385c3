#pragma once
// Named layers for scene objects. Each layer is a bit index (0..31) so that a camera can draw a
// set of layers through one mask. "Default" (the board) and "UI" (the interface) always exist;
// modules register more by name at start-up.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tessera::engine {

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int UI = 1;
    static constexpr int Count = 32;

    // The layer's index; nothing registered under the name gives -1.
    static int NameToLayer(std::string_view name);
    // The layer's name; an unregistered index gives an empty text.
    static std::string LayerToName(int layer);
    // Registers a name at the lowest free index and returns it; a name already registered keeps
    // its index. Throws when all 32 indices are taken.
    static int Register(std::string_view name);

    static std::uint32_t MaskOf(int layer) { return layer >= 0 && layer < Count ? 1u << layer : 0u; }
    // The mask of several layers by name; an unknown name is an error naming it.
    static std::uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace tessera::engine
