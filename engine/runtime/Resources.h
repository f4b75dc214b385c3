#pragma once
// Authored resources by path without extension: "Balance/Levels" is resources/Balance/Levels.json
// (or .txt). Looked up in a list of roots, first match wins: TESSERA_RESOURCES if set, else the
// installed share folder beside the binary, else the build tree's generated resources (piece meshes
// and presets made by the build) and then the source tree's resources folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::engine {

class Resources {
public:
    // The first root (where authored resources live).
    static const std::filesystem::path& Root();
    static const std::vector<std::filesystem::path>& Roots();
    // Replaces the list with one root (tests).
    static void SetRoot(const std::filesystem::path& root);
    static void SetRoots(std::vector<std::filesystem::path> roots);

    // The file a resource path names, trying the extensions in order; nothing if none exists.
    static std::optional<std::filesystem::path> Find(std::string_view path,
                                                     const std::vector<std::string>& extensions);
    // A text resource (.json, .txt); nothing if it does not exist.
    static std::optional<std::string> TryLoadText(std::string_view path);
    // Same, but a missing resource is an AssetNotFoundError naming the path.
    static std::string LoadText(std::string_view path);
    static std::optional<std::vector<unsigned char>> TryLoadBytes(std::string_view path,
                                                                  const std::vector<std::string>& extensions);
};

// Reads a whole file; nothing if it cannot be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace tessera::engine
