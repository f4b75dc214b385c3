#pragma once
// Which object to delete: its key in which bucket.
#include <string>

namespace tessera::platform {

class ObjectDeleteRequest {
public:
    ObjectDeleteRequest(std::string key, std::string bucketName)
        : _key(std::move(key)), _bucketName(std::move(bucketName)) {}

    const std::string& Key() const { return _key; }
    const std::string& BucketName() const { return _bucketName; }

private:
    std::string _key;
    std::string _bucketName;
};

}  // namespace tessera::platform
