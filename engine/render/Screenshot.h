#pragma once
// Frames to PNG files (stb), headless runs included.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tessera::engine {

class GlRenderDevice;

class Screenshot {
public:
    // Writes RGBA8 pixels, top row first. Throws an Error naming the file if it can't be written.
    static void SavePng(const std::filesystem::path& path, int width, int height,
                        const std::vector<std::uint8_t>& rgba);
    // The back buffer the device draws into, as it is now.
    static void Capture(GlRenderDevice& device, const std::filesystem::path& path);
};

}  // namespace tessera::engine
