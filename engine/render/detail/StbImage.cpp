/*
 * Reads and writes image files through stb, whose function bodies the two macros below switch on.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#include "engine/render/detail/StbImage.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace tessera::engine::detail {

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgbaTopFirst) {
    // Rows are packed without padding, so the stride is width * 4 bytes.
    return stbi_write_png(path.c_str(), width, height, 4, rgbaTopFirst, width * 4) != 0;
}

bool ReadImageSize(const std::string& path, int& width, int& height) {
    int channels = 0;
    return stbi_info(path.c_str(), &width, &height, &channels) == 1;
}

bool ReadImage(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    int channels = 0;
    // The last 4 asks for four channels whatever the file holds; channels gets the file's own
    // count.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        return false;
    }
    // The cast comes first so that the product is computed in size_t, not int.
    rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace tessera::engine::detail
