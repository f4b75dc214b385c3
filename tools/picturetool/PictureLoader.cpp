/*
 * Picks a decoder by the file's extension, WebP or the shared JPEG and PNG reader, and returns
 * opaque RGBA pixels. Both routes read the declared size first and check it against the limit
 * before decoding. The size is checked once more after decoding, and then any transparency is
 * blended away. Failures are thrown without the file's name.
 */
#include "tools/picturetool/PictureLoader.h"

#include <webp/decode.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/detail/StbImage.h"
#include "engine/runtime/Errors.h"

namespace tessera::tools {
namespace {

std::string LowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw engine::Error("can't open the file");
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckDeclaredSize(int width, int height, std::int64_t maxPixels) {
    if (width <= 0 || height <= 0) {
        throw engine::Error("the picture is empty");
    }
    // Widened to 64 bits before multiplying, since a header could declare 100000 x 100000, whose
    // product of 10,000,000,000 doesn't fit in a 32-bit int.
    if (std::int64_t{width} * height > maxPixels) {
        throw engine::Error("the picture declares " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels, more than the limit of " + std::to_string(maxPixels) + " pixels");
    }
}

Picture LoadWebp(const std::filesystem::path& path, std::int64_t maxPixels) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    Picture picture;
    // This reads only the header, so the size is known before the decoder allocates memory for
    // pixels.
    if (WebPGetInfo(bytes.data(), bytes.size(), &picture.Width, &picture.Height) == 0) {
        throw engine::Error("not a readable WebP picture");
    }
    CheckDeclaredSize(picture.Width, picture.Height, maxPixels);
    std::uint8_t* pixels = WebPDecodeRGBA(bytes.data(), bytes.size(), &picture.Width, &picture.Height);
    if (pixels == nullptr) {
        throw engine::Error("not a readable WebP picture");
    }
    // The decoder's buffer belongs to the caller, so the pixels are copied into the picture and
    // the buffer is given back with WebPFree.
    picture.Rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.Width) * picture.Height * 4);
    WebPFree(pixels);
    return picture;
}

void FlattenOnWhite(Picture& picture) {
    for (std::size_t i = 0; i + 3 < picture.Rgba.size(); i += 4) {
        const int alpha = picture.Rgba[i + 3];
        if (alpha == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 before the division rounds to the nearest value. A channel of 100 at
            // alpha 128 gives (12800 + 32385 + 127) / 255 = 177, and alpha 0 gives 255, plain
            // white, whatever the hidden colour was.
            picture.Rgba[i + c] =
                static_cast<std::uint8_t>((picture.Rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
        picture.Rgba[i + 3] = 255;
    }
}

}  // namespace

bool PictureLoader::IsSupported(const std::filesystem::path& path) {
    const std::string extension = LowerExtension(path);
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".webp";
}

Picture PictureLoader::Load(const std::filesystem::path& path, std::int64_t maxPixels) {
    if (!std::filesystem::is_regular_file(path)) {
        throw engine::Error("no such file");
    }
    Picture picture;
    // The extension alone decides, not the content, so a WebP file named .png goes to the other
    // reader.
    if (LowerExtension(path) == ".webp") {
        picture = LoadWebp(path, maxPixels);
    } else {
        if (!engine::detail::ReadImageSize(path.string(), picture.Width, picture.Height)) {
            throw engine::Error("not a readable JPEG or PNG picture");
        }
        CheckDeclaredSize(picture.Width, picture.Height, maxPixels);
        if (!engine::detail::ReadImage(path.string(), picture.Width, picture.Height, picture.Rgba)) {
            throw engine::Error("not a readable JPEG or PNG picture");
        }
    }
    // The decode calls are handed Width and Height a second time, so the limit is applied again to
    // the values the caller will get.
    CheckDeclaredSize(picture.Width, picture.Height, maxPixels);
    FlattenOnWhite(picture);
    return picture;
}

}  // namespace tessera::tools
