/*
 * Makes hex strings of SHA-256 and MD5 digests and cuts an entity tag down to a bare MD5 hex
 * string, or to an empty one.
 */
#include "tools/uploader/ContentDigest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

#include "engine/runtime/Errors.h"
#include "platform/s3/SignatureV4.h"

namespace tessera::tools {

std::string ContentDigest::Sha256Hex(std::span<const std::uint8_t> bytes) {
    return platform::SignatureV4::Sha256Hex(bytes);
}

std::string ContentDigest::Md5Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        throw engine::Error("OpenSSL could not compute an MD5 digest");
    }
    // Only the first length bytes were written: 16 for MD5, which become the 32 digits Md5FromETag
    // tests for.
    return platform::SignatureV4::Hex(std::span<const std::uint8_t>(digest, length));
}

std::string ContentDigest::Md5FromETag(const std::string& etag) {
    std::string tag = etag;
    // The size test stops a lone quote from counting as both ends.
    if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"') {
        tag = tag.substr(1, tag.size() - 2);
    }
    std::transform(tag.begin(), tag.end(), tag.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A tag of 32 digits followed by "-3" is 34 long and so gives "".
    const bool plainMd5 = tag.size() == 32 && std::all_of(tag.begin(), tag.end(),
                                                          [](unsigned char c) { return std::isxdigit(c); });
    return plainMd5 ? tag : std::string();
}

}  // namespace tessera::tools
