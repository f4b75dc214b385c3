#pragma once
// The persistent data directory: saves, the picture cache, the music bundle copy and the log.
// SDL's per-user preference path unless overridden (--data-dir, TESSERA_DATA_DIR, or tests).
#include <filesystem>
#include <string>

namespace tessera::engine {

class DataDirectory {
public:
    static const std::filesystem::path& Path();
    // Makes the directory if needed and uses it from now on.
    static void Override(const std::filesystem::path& path);
    static void Reset();
    static std::filesystem::path File(const std::string& name) { return Path() / name; }
};

// Writes a file so that readers see either the old or the whole new content: into a temporary
// name beside it, flushed, then renamed over the target.
void WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size);
void WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

}  // namespace tessera::engine
