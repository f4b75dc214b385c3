#pragma once
// The readers of outside text and bytes that the fuzzers drive: each takes any input, may refuse it
// with the game's own error type (caught here) and must never crash, hang or throw anything else.
// libFuzzer calls them through FuzzerMain.cpp; the regression test runs every kept input through
// them with either compiler.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessera::fuzz {

using FuzzTarget = void (*)(const std::uint8_t* data, std::size_t size);

// A saved record (the first byte picks which kind), read, written, read again: a record that reads
// must write text that reads back to the same text.
void SaveRecord(const std::uint8_t* data, std::size_t size);
// A scene template document, checked against the game's component classes and their fields.
void TemplateReader(const std::uint8_t* data, std::size_t size);
// One design-data list (the first byte picks which): levels, categories, piece presets, texts.
void DesignData(const std::uint8_t* data, std::size_t size);
// One page of a bucket listing.
void BucketList(const std::uint8_t* data, std::size_t size);
// A downloaded picture: its header checked against the pixel limit, then decoded.
void JpegHeader(const std::uint8_t* data, std::size_t size);

// The target of that name (the corpus folder's name); null when there is none.
FuzzTarget FindTarget(std::string_view name);

}  // namespace tessera::fuzz
