/*
 * Keeps one process-wide table of 32 layer names in which a name's position is its bit index.
 * Registration fills the first empty slot, lookups scan the table, and masks are built from the
 * indices found. No slot is ever cleared, so an index stays valid once handed out.
 */
#include "engine/scene/Layers.h"

#include <array>

#include "engine/runtime/Errors.h"

namespace tessera::engine {

namespace {
// The table is built on first use, so a registration made during static initialization also finds
// it ready.
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> initial;
        initial[Layers::Default] = "Default";
        initial[Layers::UI] = "UI";
        return initial;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < Count; ++i) {
        // Empty slots are skipped so that looking up an empty name gives -1 rather than the first
        // free index.
        if (!names[i].empty() && names[i] == name) {
            return i;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) {
        return {};
    }
    return Names()[layer];
}

int Layers::Register(std::string_view name) {
    if (name.empty()) {
        throw MissingArgumentError("Layers::Register(): a layer needs a name");
    }
    if (const int existing = NameToLayer(name); existing >= 0) {
        return existing;
    }
    auto& names = Names();
    for (int i = 0; i < Count; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    throw ArgumentOutOfRangeError("name", std::string(name), "All 32 layers are taken.");
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            throw KeyNotFoundError("Unknown layer \"" + std::string(name) + "\"");
        }
        // "Default" and "UI" give 1 | 2 = 3; repeating a name changes nothing.
        mask |= MaskOf(layer);
    }
    return mask;
}

}  // namespace tessera::engine
