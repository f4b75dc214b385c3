#pragma once
// A clip's length read from its encoded bytes without decoding it: WAV from its format and data
// chunks, OGG (Vorbis or Opus) from the sample rate in its first page and the sample position of
// its last. A muted device decodes nothing but still needs to know how long a clip would play.
#include <optional>
#include <vector>

namespace tessera::engine::detail {

// Seconds; nothing when the bytes are neither form or their headers don't make sense.
std::optional<double> ReadClipLength(const std::vector<unsigned char>& bytes);

}  // namespace tessera::engine::detail
