/*
 * Checks an image, makes its folder and writes it as a PNG; Capture does so with the pixels read
 * back from a device, sized by its window.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/GlRenderDevice.h"
#include "engine/render/detail/StbImage.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Window.h"

namespace tessera::engine {

void Screenshot::SavePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba) {
    // The cast comes first so the product is worked out in size_t rather than int: 1920 by 1080
    // needs 8294400 bytes. A longer buffer passes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        throw Error("Screenshot::SavePng(): no pixels for " + path.string());
    }
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    if (!detail::WritePng(path.string(), width, height, rgba.data())) {
        throw Error("Can't write screenshot " + path.string());
    }
}

void Screenshot::Capture(GlRenderDevice& device, const std::filesystem::path& path) {
    const Window& window = device.Context().TargetWindow();
    SavePng(path, window.Width(), window.Height(), device.ReadPixels());
}

}  // namespace tessera::engine
