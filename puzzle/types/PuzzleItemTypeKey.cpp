/*
 * Hashes and prints a shape key, mixing the id's text hash with the rotation.
 */
#include "puzzle/types/PuzzleItemTypeKey.h"

namespace tessera::puzzle {

std::int32_t PuzzleItemTypeKey::HashText(const std::string& text) {
    // FNV-1a over the bytes.
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Without the unsigned cast, a byte above 127 could be sign-extended where char is signed,
        // and the hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::int32_t PuzzleItemTypeKey::GetHashCode() const {
    if (!Id) {
        return Rotation;
    }
    const std::uint32_t hash = static_cast<std::uint32_t>(HashText(*Id)) * 397u;
    return static_cast<std::int32_t>(hash ^ static_cast<std::uint32_t>(Rotation));
}

std::string PuzzleItemTypeKey::ToString() const {
    // An absent id prints as empty text.
    return "Id: " + Id.value_or("") + ", Rotation: " + std::to_string(Rotation);
}

}  // namespace tessera::puzzle
