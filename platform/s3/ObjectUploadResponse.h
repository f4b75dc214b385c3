#pragma once
// The answer to a stored object: the entity tag the service gave it, as the service wrote it.
#include <string>

namespace tessera::platform {

class ObjectUploadResponse {
public:
    explicit ObjectUploadResponse(std::string eTag) : _eTag(std::move(eTag)) {}

    const std::string& ETag() const { return _eTag; }

private:
    std::string _eTag;
};

}  // namespace tessera::platform
