#include "engine/audio/detail/ClipLength.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessera::engine::detail {

namespace {

std::uint64_t LittleEndian(const unsigned char* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

bool StartsWith(const std::vector<unsigned char>& bytes, std::size_t at, std::string_view text) {
    return at + text.size() <= bytes.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// RIFF/WAVE: walk the chunks for "fmt " (bytes per second) and "data" (its size).
std::optional<double> WavLength(const std::vector<unsigned char>& bytes) {
    if (!StartsWith(bytes, 0, "RIFF") || !StartsWith(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    std::uint64_t bytesPerSecond = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint64_t size = LittleEndian(bytes.data() + at + 4, 4);
        const std::size_t body = at + 8;
        if (StartsWith(bytes, at, "fmt ") && size >= 16 && body + 16 <= bytes.size()) {
            bytesPerSecond = LittleEndian(bytes.data() + body + 8, 4);
        } else if (StartsWith(bytes, at, "data")) {
            if (bytesPerSecond == 0) {
                return std::nullopt;
            }
            // A writer that streamed the file may leave the size unset or too large: count what is there.
            const std::uint64_t present = bytes.size() - body;
            return static_cast<double>(size < present ? size : present) / static_cast<double>(bytesPerSecond);
        }
        // Chunks are padded to an even size.
        at = body + static_cast<std::size_t>(size + (size & 1));
    }
    return std::nullopt;
}

// The sample rate (and samples to skip) from the first packet of the first page.
struct OggStream {
    std::uint64_t Rate = 0;
    std::uint64_t PreSkip = 0;
};

std::optional<OggStream> OggHeader(const std::vector<unsigned char>& bytes) {
    if (!StartsWith(bytes, 0, "OggS") || bytes.size() < 27) {
        return std::nullopt;
    }
    const std::size_t segments = bytes[26];
    const std::size_t packet = 27 + segments;
    if (StartsWith(bytes, packet, "\x01vorbis") && packet + 16 <= bytes.size()) {
        // type, "vorbis", version (4), channels (1), rate (4)
        return OggStream{LittleEndian(bytes.data() + packet + 12, 4), 0};
    }
    if (StartsWith(bytes, packet, "OpusHead") && packet + 12 <= bytes.size()) {
        // Opus positions always count at 48 kHz, less the pre-skip at the start.
        return OggStream{48000, LittleEndian(bytes.data() + packet + 10, 2)};
    }
    return std::nullopt;
}

// The granule position of the last page: the stream's length in samples.
std::optional<std::uint64_t> LastGranule(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 27) {
        return std::nullopt;
    }
    for (std::size_t at = bytes.size() - 27 + 1; at-- > 0;) {
        if (StartsWith(bytes, at, "OggS") && bytes[at + 4] == 0) {
            const std::uint64_t granule = LittleEndian(bytes.data() + at + 6, 8);
            // -1 marks a page on which no packet ends; look further back.
            if (granule != UINT64_MAX) {
                return granule;
            }
        }
    }
    return std::nullopt;
}

std::optional<double> OggLength(const std::vector<unsigned char>& bytes) {
    const auto stream = OggHeader(bytes);
    if (!stream || stream->Rate == 0) {
        return std::nullopt;
    }
    const auto granule = LastGranule(bytes);
    if (!granule || *granule < stream->PreSkip) {
        return std::nullopt;
    }
    return static_cast<double>(*granule - stream->PreSkip) / static_cast<double>(stream->Rate);
}

}  // namespace

std::optional<double> ReadClipLength(const std::vector<unsigned char>& bytes) {
    if (auto wav = WavLength(bytes)) {
        return wav;
    }
    return OggLength(bytes);
}

}  // namespace tessera::engine::detail
