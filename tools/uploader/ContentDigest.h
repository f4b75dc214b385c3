#pragma once
// Hex digests that tell whether the bucket already holds a file's bytes: SHA-256, kept in the
// object's user metadata, and MD5, the entity tag of an object stored in one PUT.
#include <cstdint>
#include <span>
#include <string>

namespace tessera::tools {

class ContentDigest {
public:
    static std::string Sha256Hex(std::span<const std::uint8_t> bytes);
    static std::string Md5Hex(std::span<const std::uint8_t> bytes);
    // The entity tag without its quotes, lower case; "" for a tag that is no plain MD5 (multipart
    // uploads and some services give other forms).
    static std::string Md5FromETag(const std::string& etag);
};

}  // namespace tessera::tools
