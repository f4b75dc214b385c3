/*
 * Builds a complete WAV in memory, a 44-byte header followed by the samples, so that tests know
 * the exact length and the place of each header field. The size and rate fields are worked out
 * from the same sample count and rate as the data, so header and data agree until a test cuts or
 * patches the bytes. Two small helpers write bytes to disk and turn text into bytes.
 */
#pragma once
// Test sounds made on the spot: a 16-bit mono PCM WAV of a sine tone.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace tessera::engine::testing {

inline std::vector<unsigned char> SineWaveWav(double seconds, double tone = 440.0, int sampleRate = 22050) {
    // A fraction of a sample is dropped: 0.55 s at 22050 gives 12127 samples.
    const auto samples = static_cast<std::uint32_t>(seconds * sampleRate);
    const std::uint32_t dataBytes = samples * 2;
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    const auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(s[i]));
        }
    };
    // WAV numbers are little-endian, so the lowest byte goes first.
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
        }
    };
    const auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    text("RIFF");
    // Counts what follows this field: 36 more header bytes and the data.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = 0.5 * std::sin(2.0 * std::numbers::pi * tone * i / sampleRate);
        // Through int16_t first, because converting a negative double straight to an unsigned type
        // is undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767.0)));
    }
    return out;
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace tessera::engine::testing
