#pragma once
// Shrinks a picture by area averaging: every output pixel is the mean of the source area it covers,
// weighted by partial coverage at the edges, computed in linear light so that fine bright detail
// (leaves against a sky, stars) keeps its brightness instead of going dull as it does with sRGB means.
#include "tools/picturetool/Picture.h"

namespace tessera::tools {

class AreaResampler {
public:
    // Throws ArgumentOutOfRangeError for a size below 1 pixel. Alpha is averaged without gamma.
    static Picture Resample(const Picture& source, int width, int height);
};

}  // namespace tessera::tools
