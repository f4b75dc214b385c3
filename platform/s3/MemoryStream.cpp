/*
 * Keeps bytes in a vector and moves them in and out through one position that reading, writing and
 * copying all advance.
 */
#include "platform/s3/MemoryStream.h"

#include <algorithm>
#include <utility>

namespace tessera::platform {

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    const std::size_t end = _position + bytes.size();
    // With 10 bytes and position 8, writing 5 grows the data to 13: two bytes are overwritten,
    // three added.
    if (end > _data.size()) {
        _data.resize(end);
    }
    std::copy(bytes.begin(), bytes.end(), _data.begin() + static_cast<std::ptrdiff_t>(_position));
    _position = end;
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    // Relies on the position being at most the size; at the end the count is 0.
    const std::size_t count = std::min(buffer.size(), _data.size() - _position);
    std::copy_n(_data.begin() + static_cast<std::ptrdiff_t>(_position), count, buffer.begin());
    _position += count;
    return count;
}

void MemoryStream::CopyFrom(MemoryStream& source) {
    const std::span<const std::uint8_t> rest(source._data.data() + source._position,
                                             source._data.size() - source._position);
    Write(rest);
    source._position = source._data.size();
}

std::vector<std::uint8_t> MemoryStream::TakeData() {
    // A position left beyond the emptied data would make the subtraction in Read wrap around.
    _position = 0;
    return std::exchange(_data, {});
}

}  // namespace tessera::platform
