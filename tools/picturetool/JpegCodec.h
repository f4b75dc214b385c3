#pragma once
// TurboJPEG encoding of level pictures, and decoding them with the game's own picture decoder (header
// first, its checks and pixel limit, then the whole picture as RGBX, bottom row first, at full size).
#include <cstdint>
#include <vector>

#include "tools/picturetool/Picture.h"

namespace tessera::tools {

class JpegCodec {
public:
    struct Decoded {
        int Width = 0;
        int Height = 0;
        std::vector<std::uint8_t> Rgbx;  // bottom row first
    };

    // Baseline JPEG with 4:2:0 chroma, the layout every phone decoder handles fastest.
    static std::vector<std::uint8_t> Encode(const Picture& picture, int quality);
    // Refuses exactly what the game refuses, with the game's reason (a PictureDecodeError): the
    // limit is the game's PictureMaxPixels setting, read as the game reads it.
    static Decoded Decode(const std::vector<std::uint8_t>& bytes);
};

}  // namespace tessera::tools
