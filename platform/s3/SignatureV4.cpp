/*
 * Turns a request, a secret and a time into an Authorization header. The request is written in
 * canonical form and hashed, the hash goes into the string to sign, and that text is put through
 * HMAC with a key derived from the secret, date, region and service. The signed header names and
 * the canonical header lines come from the same helper, so they agree. One time must serve the
 * whole calculation, since it enters the string to sign, the credential scope and the key.
 */
#include "platform/s3/SignatureV4.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>

namespace tessera::platform {

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char above 0x7f can be.
std::string LowerCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// A view, not a copy: the text must outlive the returned span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string FormatUtc(std::chrono::system_clock::time_point time, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r fills the caller's own tm, where gmtime would share one buffer between threads
    // signing at once.
    gmtime_r(&seconds, &utc);
    // The longest format used here yields 16 characters plus the terminator. If a longer one did
    // not fit, strftime would return 0 and the result would be empty.
    char buffer[32];
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &utc);
    return std::string(buffer, length);
}

// Canonical headers: lower-case names, sorted; a name given twice is signed once with its values
// joined by commas, in the order given.
std::vector<std::pair<std::string, std::string>> CanonicalHeaders(const SigningRequest& request) {
    std::vector<std::pair<std::string, std::string>> headers;
    for (const auto& [name, value] : request.Headers) {
        std::string lowerName = LowerCase(name);
        std::string canonicalValue = SignatureV4::CanonicalHeaderValue(value);
        // Compares lower-cased names, so "X-Amz-Meta-A: 1" followed by "x-amz-meta-a: 2" becomes
        // the single entry "x-amz-meta-a" with the value "1,2".
        auto existing = std::find_if(headers.begin(), headers.end(),
                                     [&](const auto& header) { return header.first == lowerName; });
        if (existing != headers.end()) {
            existing->second += "," + canonicalValue;
        } else {
            headers.emplace_back(std::move(lowerName), std::move(canonicalValue));
        }
    }
    std::stable_sort(headers.begin(), headers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return headers;
}

}  // namespace

std::string SignatureV4::Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // High half first, so 0xa7 gives "a7".
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

std::string SignatureV4::Sha256Hex(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SignatureV4::Sha256Hex(): SHA-256 failed");
    }
    return Hex(digest);
}

std::string SignatureV4::Sha256Hex(std::string_view text) {
    return Sha256Hex(Bytes(text));
}

std::array<std::uint8_t, 32> SignatureV4::HmacSha256(std::span<const std::uint8_t> key,
                                                     std::string_view data) {
    std::array<std::uint8_t, 32> mac{};
    unsigned int length = 0;
    // HMAC returns null on failure; the length check also guarantees that all 32 bytes of mac were
    // written.
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac.data(),
             &length) == nullptr ||
        length != mac.size()) {
        throw std::runtime_error("SignatureV4::HmacSha256(): HMAC-SHA256 failed");
    }
    return mac;
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several %XX groups. "a b/c" gives
// "a%20b/c" with encodeSlash false and "a%20b%2Fc" with it true. "%" is itself encoded, so text
// must pass through only once: a second pass would turn "%20" into "%2520".
std::string SignatureV4::UriEncode(std::string_view text, bool encodeSlash) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved || (c == '/' && !encodeSlash)) {
            result += c;
        } else {
            result += '%';
            result += digits[byte >> 4];
            result += digits[byte & 0x0f];
        }
    }
    return result;
}

std::string SignatureV4::AmzDate(std::chrono::system_clock::time_point time) {
    return FormatUtc(time, "%Y%m%dT%H%M%SZ");
}

std::string SignatureV4::ShortDate(std::chrono::system_clock::time_point time) {
    return FormatUtc(time, "%Y%m%d");
}

std::string SignatureV4::CanonicalHeaderValue(std::string_view value) {
    std::string result;
    bool pendingSpace = false;
    for (char c : value) {
        if (c == ' ' || c == '\t') {
            // A blank is only remembered here and written when another character follows. Leading
            // blanks are dropped because result is still empty, trailing ones because nothing
            // follows: "  a   b " becomes "a b".
            pendingSpace = !result.empty();
            continue;
        }
        if (pendingSpace) {
            result += ' ';
            pendingSpace = false;
        }
        result += c;
    }
    return result;
}

std::string SignatureV4::SignedHeaders(const SigningRequest& request) {
    std::string names;
    for (const auto& [name, value] : CanonicalHeaders(request)) {
        if (!names.empty()) {
            names += ';';
        }
        names += name;
    }
    return names;
}

std::string SignatureV4::CanonicalRequest(const SigningRequest& request) {
    std::vector<std::pair<std::string, std::string>> query;
    for (const auto& [name, value] : request.Query) {
        query.emplace_back(UriEncode(name, true), UriEncode(value, true));
    }
    // Sorting must come after encoding, as the order can change: "/" sorts after "-" when raw, but
    // before it as "%2F".
    std::sort(query.begin(), query.end());
    std::string queryText;
    for (const auto& [name, value] : query) {
        if (!queryText.empty()) {
            queryText += '&';
        }
        // The "=" stays even when the value is empty, as the canonical form requires.
        queryText += name + "=" + value;
    }

    // CanonicalUri goes in as it stands, since it is already encoded. An empty query still keeps
    // its own empty line.
    std::string text = request.Method + "\n" + request.CanonicalUri + "\n" + queryText + "\n";
    for (const auto& [name, value] : CanonicalHeaders(request)) {
        text += name + ":" + value + "\n";
    }
    // Each header line has ended with its own newline, so this one makes the blank line that
    // closes the header block. Nothing may follow the payload hash, not even a newline.
    text += "\n" + SignedHeaders(request) + "\n" + request.PayloadHash;
    return text;
}

std::string SignatureV4::CredentialScope(std::chrono::system_clock::time_point time,
                                         const SigningScope& scope) {
    // For example "20130524/us-east-1/s3/aws4_request". The same text goes into the string to sign
    // and the Credential field, and its parts are the inputs that SigningKey chains in this order.
    return ShortDate(time) + "/" + scope.Region + "/" + scope.Service + "/aws4_request";
}

std::string SignatureV4::StringToSign(const SigningRequest& request,
                                      std::chrono::system_clock::time_point time, const SigningScope& scope) {
    return std::string(Algorithm) + "\n" + AmzDate(time) + "\n" + CredentialScope(time, scope) + "\n" +
           Sha256Hex(CanonicalRequest(request));
}

std::array<std::uint8_t, 32> SignatureV4::SigningKey(std::string_view secretKey,
                                                     std::chrono::system_clock::time_point time,
                                                     const SigningScope& scope) {
    // Each step's raw 32-byte result, not its hex form, is the key of the next, with the date,
    // region, service and closing literal as data in turn. Changing the order or any input gives a
    // different key, so a key holds for one UTC day, region and service.
    const std::string dateKeySeed = "AWS4" + std::string(secretKey);
    const auto dateKey = HmacSha256(Bytes(dateKeySeed), ShortDate(time));
    const auto regionKey = HmacSha256(dateKey, scope.Region);
    const auto serviceKey = HmacSha256(regionKey, scope.Service);
    return HmacSha256(serviceKey, "aws4_request");
}

std::string SignatureV4::Signature(const SigningRequest& request, std::string_view secretKey,
                                   std::chrono::system_clock::time_point time, const SigningScope& scope) {
    const auto key = SigningKey(secretKey, time, scope);
    // Only this final HMAC is turned into hex.
    return Hex(HmacSha256(key, StringToSign(request, time, scope)));
}

std::string SignatureV4::Authorization(const SigningRequest& request, std::string_view accessKeyId,
                                       std::string_view secretKey, std::chrono::system_clock::time_point time,
                                       const SigningScope& scope) {
    return std::string(Algorithm) + " Credential=" + std::string(accessKeyId) + "/" +
           CredentialScope(time, scope) + ", SignedHeaders=" + SignedHeaders(request) +
           ", Signature=" + Signature(request, secretKey, time, scope);
}

}  // namespace tessera::platform
