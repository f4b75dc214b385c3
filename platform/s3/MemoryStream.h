#pragma once
// A growable in-memory byte stream with one read/write position, as the storage hands out object
// contents: writing at the end grows it, reading moves the position on.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessera::platform {

class MemoryStream {
public:
    MemoryStream() = default;
    // A stream over these bytes, positioned at the start.
    explicit MemoryStream(std::vector<std::uint8_t> data) : _data(std::move(data)) {}

    std::size_t Length() const { return _data.size(); }
    std::size_t Position() const { return _position; }
    // Positions past the end are clamped to the end.
    void Seek(std::size_t position) { _position = position < _data.size() ? position : _data.size(); }
    void Rewind() { _position = 0; }

    // Writes at the position, overwriting or growing, and moves the position past the bytes written.
    void Write(std::span<const std::uint8_t> bytes);
    // Reads up to buffer.size() bytes from the position; returns how many were read.
    std::size_t Read(std::span<std::uint8_t> buffer);
    // Copies everything from source's position to its end into this stream (both positions move).
    void CopyFrom(MemoryStream& source);

    // Every byte, regardless of the position.
    const std::vector<std::uint8_t>& Data() const { return _data; }
    std::vector<std::uint8_t> TakeData();

private:
    std::vector<std::uint8_t> _data;
    std::size_t _position = 0;
};

}  // namespace tessera::platform
