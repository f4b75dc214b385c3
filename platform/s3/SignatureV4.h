#pragma once
// Signature Version 4 for the object storage: payload hashing, the canonical request, the string to
// sign, the derived signing key and the Authorization header. Pure functions of their inputs (the
// time is passed in), so each step can be checked against known answers.
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessera::platform {

// One request as the signer sees it. Header names may be in any case; values are signed trimmed,
// with runs of spaces folded to one, as the service compares them.
struct SigningRequest {
    std::string Method;
    std::string CanonicalUri;                                  // already URI-encoded path, starting with "/"
    std::vector<std::pair<std::string, std::string>> Query;    // raw (not yet encoded) names and values
    std::vector<std::pair<std::string, std::string>> Headers;  // every header to sign, "host" included
    std::string PayloadHash;                                   // hex SHA-256 of the body
};

struct SigningScope {
    std::string Region;
    std::string Service;
};

class SignatureV4 {
public:
    static constexpr std::string_view Algorithm = "AWS4-HMAC-SHA256";

    static std::string Sha256Hex(std::span<const std::uint8_t> data);
    static std::string Sha256Hex(std::string_view text);
    static std::array<std::uint8_t, 32> HmacSha256(std::span<const std::uint8_t> key, std::string_view data);
    static std::string Hex(std::span<const std::uint8_t> bytes);

    // RFC 3986 encoding as the service wants it: unreserved characters stay, everything else is
    // %XX in upper case; "/" stays only when encodeSlash is false (object key paths).
    static std::string UriEncode(std::string_view text, bool encodeSlash);

    // "20130524T000000Z" and "20130524".
    static std::string AmzDate(std::chrono::system_clock::time_point time);
    static std::string ShortDate(std::chrono::system_clock::time_point time);

    static std::string CanonicalHeaderValue(std::string_view value);
    static std::string SignedHeaders(const SigningRequest& request);
    static std::string CanonicalRequest(const SigningRequest& request);
    static std::string CredentialScope(std::chrono::system_clock::time_point time, const SigningScope& scope);
    static std::string StringToSign(const SigningRequest& request, std::chrono::system_clock::time_point time,
                                    const SigningScope& scope);
    static std::array<std::uint8_t, 32> SigningKey(std::string_view secretKey,
                                                   std::chrono::system_clock::time_point time,
                                                   const SigningScope& scope);
    static std::string Signature(const SigningRequest& request, std::string_view secretKey,
                                 std::chrono::system_clock::time_point time, const SigningScope& scope);
    // The whole header value: "AWS4-HMAC-SHA256 Credential=..., SignedHeaders=..., Signature=...".
    static std::string Authorization(const SigningRequest& request, std::string_view accessKeyId,
                                     std::string_view secretKey, std::chrono::system_clock::time_point time,
                                     const SigningScope& scope);
};

}  // namespace tessera::platform
