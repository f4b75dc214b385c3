#pragma once
// Frames to PNG files (stb), headless runs included.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tessera::engine {

class Window;

class Screenshot {
public:
    // Writes RGBA8 pixels, top row first. Throws an Error naming the file if it can't be written.
    static void SavePng(const std::filesystem::path& path, int width, int height,
                        const std::vector<std::uint8_t>& rgba);
    // The window's current back buffer.
    static void Capture(const Window& window, const std::filesystem::path& path);
};

}  // namespace tessera::engine
