#pragma once
// Authored resources by path without extension: "Balance/Levels" is resources/Balance/Levels.json
// (or .txt). The root is TESSERA_RESOURCES, else the installed share folder beside the binary,
// else the source tree's resources folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::engine {

class Resources {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(const std::filesystem::path& root);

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
