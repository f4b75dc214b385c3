#pragma once
// An object to store: key, bucket, content and the user metadata to attach to it.
#include <map>
#include <string>

#include "platform/s3/MemoryStream.h"

namespace tessera::platform {

class ObjectUploadRequest {
public:
    ObjectUploadRequest(std::string key, std::string bucketName, MemoryStream stream,
                        std::map<std::string, std::string> meta = {})
        : _key(std::move(key)),
          _bucketName(std::move(bucketName)),
          _stream(std::move(stream)),
          _meta(std::move(meta)) {}

    const std::string& Key() const { return _key; }
    const std::string& BucketName() const { return _bucketName; }
    // The whole content is stored, wherever the stream's position stands.
    const MemoryStream& Stream() const { return _stream; }
    const std::map<std::string, std::string>& Meta() const { return _meta; }

private:
    std::string _key;
    std::string _bucketName;
    MemoryStream _stream;
    std::map<std::string, std::string> _meta;
};

}  // namespace tessera::platform
