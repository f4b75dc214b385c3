#pragma once
// The storage key pair: the access key id (20 characters) and the secret access key (40 characters).
// The secret is never logged; building a client registers it with the log's mask.
#include <string>

namespace tessera::platform {

class YandexCloudCredentials {
public:
    YandexCloudCredentials(std::string secretKeyId, std::string secretKey)
        : _secretKeyId(std::move(secretKeyId)), _secretKey(std::move(secretKey)) {}

    const std::string& SecretKeyId() const { return _secretKeyId; }
    const std::string& SecretKey() const { return _secretKey; }

private:
    std::string _secretKeyId;
    std::string _secretKey;
};

}  // namespace tessera::platform
