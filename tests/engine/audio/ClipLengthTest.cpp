// Clip lengths read from the headers (what a muted device goes by) against the lengths the mixer
// finds by decoding the same bytes on the dummy device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/detail/ClipLength.h"
#include "tests/engine/audio/BundleBytes.h"
#include "tests/engine/audio/SineWave.h"

using namespace tessera::engine;
using tessera::engine::detail::ReadClipLength;
using tessera::engine::testing::Bytes;
using tessera::engine::testing::GameOgg;
using tessera::engine::testing::SineWaveWav;

namespace {
std::vector<unsigned char> Ogg(const std::string& name) {
    const auto bytes = GameOgg(name);
    return {bytes.begin(), bytes.end()};
}
}  // namespace

TEST(ClipLengthTest, HeadersGiveTheLengthTheDecoderFinds) {
    // With overwrite 0 a driver already set in the environment stays. The variable has to be in
    // place before the device is built.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioDevice device;
    ASSERT_FALSE(device.IsMuted());
    for (const std::string name : {"Click", "PuzzleComplete", "Voice01", "Voice06"}) {
        const auto bytes = Ogg(name);
        const auto fromHeaders = ReadClipLength(bytes);
        ASSERT_TRUE(fromHeaders) << name;
        const double decoded = AudioClip::FromBytes(name, bytes).Length();
        EXPECT_NEAR(*fromHeaders, decoded, 0.01) << name;
    }
    // The tone gets 8268 samples (0.75 * 11025, cut to a whole number), so it is slightly shorter
    // than 0.75 s. Comparing the two readings with each other keeps that rounding out of the
    // check.
    const auto wav = SineWaveWav(0.75, 440.0, 11025);
    EXPECT_NEAR(*ReadClipLength(wav), AudioClip::FromBytes("Wav", wav).Length(), 1e-3);
}

TEST(ClipLengthTest, BytesWithoutUsableHeadersGiveNothing) {
    auto cutWav = SineWaveWav(0.5);
    cutWav.resize(30);  // inside the format chunk
    auto noRateWav = SineWaveWav(0.5);
    // In the header SineWaveWav writes, bytes 28 to 31 are the byte rate; with zero there, a data
    // size can't be turned into a time.
    for (int i = 28; i < 32; ++i) {
        noRateWav[static_cast<std::size_t>(i)] = 0;  // bytes per second
    }
    auto cutOgg = Ogg("Click");
    cutOgg.resize(20);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // The text case begins with the letters RIFF, so the first four bytes alone don't make a WAV.
    const Case cases[] = {{"empty", {}},
                          {"text", Bytes("RIFF and OggS are just words here")},
                          {"WAV cut in its header", cutWav},
                          {"WAV without a rate", noRateWav},
                          {"OGG cut in its first page", cutOgg}};
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadClipLength(c.bytes)) << c.what;
    }
}

TEST(ClipLengthTest, WavDataCutShortCountsWhatIsThere) {
    auto wav = SineWaveWav(1.0, 440.0, 10000);
    // The header states 20000 bytes per second and 20000 bytes of data. Only 5000 follow its 44
    // bytes, so the length is 5000 / 20000 = 0.25 s.
    wav.resize(44 + 5000);  // half the samples, the header still claiming all
    EXPECT_NEAR(*ReadClipLength(wav), 0.25, 1e-9);
}
