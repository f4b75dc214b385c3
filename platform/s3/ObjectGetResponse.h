#pragma once
// An object as read: its content, positioned at the start, and its user metadata under the names
// it was stored with (the "x-amz-meta-" prefix taken off).
#include <map>
#include <string>

#include "platform/s3/MemoryStream.h"

namespace tessera::platform {

class ObjectGetResponse {
public:
    ObjectGetResponse(MemoryStream stream, std::map<std::string, std::string> meta)
        : _stream(std::move(stream)), _meta(std::move(meta)) {}

    MemoryStream& Stream() { return _stream; }
    const MemoryStream& Stream() const { return _stream; }
    const std::map<std::string, std::string>& Meta() const { return _meta; }

private:
    MemoryStream _stream;
    std::map<std::string, std::string> _meta;
};

}  // namespace tessera::platform
