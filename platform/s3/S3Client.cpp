/*
 * Sends signed HTTP requests to an S3 style service through libcurl. The constructor splits the
 * endpoint into scheme, host and base path; Prepare and PrepareList check their arguments, and
 * Sign turns them into a URL and headers. Perform runs the transfer and throws for a failed one or
 * a status outside 2xx, so the public methods only have to pick fields out of a good answer. Each
 * call has its own curl handle and buffers and just reads the stored credentials and
 * configuration, which is what lets threads share one client.
 */
#include "platform/s3/S3Client.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "platform/s3/ObjectStorageError.h"
#include "platform/s3/SignatureV4.h"
#include "platform/s3/detail/CurlLibrary.h"

namespace tessera::platform {

namespace {

// Kept in lower case because it is compared with header names that WriteHeader has lower-cased.
constexpr std::string_view MetadataPrefix = "x-amz-meta-";

using detail::CurlLibrary;

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { CurlLibrary::Get().url_cleanup(url); }
};
struct CurlDeleter {
    void operator()(CURL* curl) const { CurlLibrary::Get().easy_cleanup(curl); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { CurlLibrary::Get().slist_free_all(list); }
};

// Returns an empty string both for a part the URL lacks and for one that cannot be read.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (CurlLibrary::Get().url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string result(text);
    // The text was allocated by libcurl and has to be released by libcurl's own free, after the
    // copy.
    CurlLibrary::Get().free(text);
    return result;
}

std::string LowerCase(std::string_view text) {
    std::string result(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Bucket names as the service accepts them; anything else could change the path of the request.
void CheckBucket(const std::string& bucket) {
    const bool valid = bucket.size() >= 3 && bucket.size() <= 63 &&
                       std::all_of(bucket.begin(), bucket.end(), [](unsigned char c) {
                           return std::islower(c) != 0 || std::isdigit(c) != 0 || c == '-' || c == '.';
                       });
    if (!valid) {
        throw engine::ArgumentOutOfRangeError(
            "BucketName", bucket, "A bucket name is 3 to 63 lower-case letters, digits, '-' or '.'.");
    }
}

void CheckKey(const std::string& key) {
    // The limit counts bytes, not characters: 600 two-byte characters make 1200 bytes and are
    // refused.
    if (key.empty() || key.size() > 1024) {
        throw engine::ArgumentOutOfRangeError("Key", key, "An object key is 1 to 1024 bytes long.");
    }
}

// Metadata travels as headers: a line break or a stray character would forge other headers.
void CheckMetadata(const HeaderList& metadata) {
    for (const auto& [name, value] : metadata) {
        const bool nameValid = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isalnum(c) != 0 || c == '-' || c == '_';
        });
        if (!nameValid) {
            throw engine::ArgumentOutOfRangeError("Meta", name,
                                                  "A metadata name is letters, digits, '-' or '_'.");
        }
        const bool valueValid =
            std::all_of(value.begin(), value.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
        if (!valueValid) {
            throw engine::ArgumentOutOfRangeError("Meta", name, "A metadata value is printable ASCII text.");
        }
    }
}

// Groups curl's many results into the few codes callers find in ErrorCode(); a result not listed
// becomes "NetworkError".
std::string TransportErrorCode(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return "RequestTimeout";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return "ConnectionFailed";
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return "ConnectionLost";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
            return "TlsError";
        default:
            return "NetworkError";
    }
}

// Borrows the caller's bytes, which have to stay alive until the transfer is over.
struct UploadSource {
    std::span<const std::uint8_t> Content;
    std::size_t Offset = 0;
};

std::size_t ReadBody(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* source = static_cast<UploadSource*>(user);
    // Once everything is sent this is 0, which tells curl that the body has ended.
    const std::size_t length = std::min(size * count, source->Content.size() - source->Offset);
    std::memcpy(buffer, source->Content.data() + source->Offset, length);
    source->Offset += length;
    return length;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::vector<std::uint8_t>*>(user);
    body->insert(body->end(), data, data + size * count);
    // Any other count would make curl abort the transfer with a write error.
    return size * count;
}

// Curl calls this for each header line, including the status line and the closing blank one, which
// has no colon and is skipped. The split is at the first colon, so a value may contain more of
// them.
std::size_t WriteHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* headers = static_cast<HeaderList*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        headers->clear();  // a new answer (after a redirect notice or an interim answer)
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        headers->emplace_back(LowerCase(Trimmed(line.substr(0, colon))), Trimmed(line.substr(colon + 1)));
    }
    return size * count;
}

// curl's own low-speed check averages over a window of seconds, so a burst just before a stall
// keeps it quiet well past the time-out; this watch ends the transfer once no byte moved for the
// whole stall time.
struct StallWatch {
    std::chrono::steady_clock::duration Limit;
    // No real total is -1, so the first progress call counts as movement and starts the clock
    // there, even with 0 bytes.
    curl_off_t Moved = -1;
    std::chrono::steady_clock::time_point LastMove = std::chrono::steady_clock::now();
    bool Stalled = false;
};

// Curl calls this often during a transfer and about once a second when idle. With a Limit of 30
// seconds and the last byte at second 12, the first call from second 42 on ends the transfer. Time
// spent waiting for a connection or an answer counts as well, since no byte moves then.
int WatchProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* watch = static_cast<StallWatch*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (downloaded + uploaded != watch->Moved) {
        watch->Moved = downloaded + uploaded;
        watch->LastMove = now;
    } else if (now - watch->LastMove >= watch->Limit) {
        watch->Stalled = true;
        // A non-zero result makes curl stop with CURLE_ABORTED_BY_CALLBACK; Stalled tells Perform
        // why.
        return 1;
    }
    return 0;
}

// Compares exactly, so name has to be given in lower case. The first match wins, and a missing
// header looks the same as an empty one.
std::string FindHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [headerName, value] : headers) {
        if (headerName == name) {
            return value;
        }
    }
    return {};
}

}  // namespace

void S3Client::LoadTransportInBackground() {
    CurlLibrary::LoadInBackground();
}

S3Client::S3Client(BasicCredentials credentials, S3ClientConfig config)
    : _credentials(std::move(credentials)), _config(std::move(config)) {
    // Registered before any check that can throw, so the secret is already masked for whatever
    // gets logged next.
    engine::Log::AddSecret(_credentials.SecretKey);
    if (_credentials.AccessKeyId.empty() || _credentials.SecretKey.empty()) {
        throw engine::MissingArgumentError("The object storage credentials are not set.");
    }
    // Loads libcurl (after waiting for a load started in the background, if any).
    const CurlLibrary& curl = CurlLibrary::Get();

    std::unique_ptr<CURLU, CurlUrlDeleter> url(curl.url());
    if (!url || curl.url_set(url.get(), CURLUPART_URL, _config.ServiceUrl.c_str(), 0) != CURLUE_OK) {
        throw engine::ArgumentOutOfRangeError("StorageEndpoint", _config.ServiceUrl,
                                              "The object storage endpoint is not a valid URL.");
    }
    _scheme = LowerCase(UrlPart(url.get(), CURLUPART_SCHEME));
    const std::string host = UrlPart(url.get(), CURLUPART_HOST);
    const std::string port = UrlPart(url.get(), CURLUPART_PORT);
    // Requests are rebuilt from scheme, host and path alone, so these parts would otherwise be
    // dropped without notice.
    const bool plain = UrlPart(url.get(), CURLUPART_USER).empty() &&
                       UrlPart(url.get(), CURLUPART_QUERY).empty() &&
                       UrlPart(url.get(), CURLUPART_FRAGMENT).empty();
    if ((_scheme != "http" && _scheme != "https") || host.empty() || !plain) {
        throw engine::ArgumentOutOfRangeError(
            "StorageEndpoint", _config.ServiceUrl,
            "The object storage endpoint is an http or https URL without user, query or fragment.");
    }
    // The port is present only if the URL spells it out. The same text goes into the signed host
    // header and the request URL, so the two cannot differ.
    _host = port.empty() ? host : host + ":" + port;
    _basePath = UrlPart(url.get(), CURLUPART_PATH);
    // Request paths begin with their own slash: "/store/" becomes "/store" and leads to
    // "/store/bucket/key", while a bare "/" becomes empty.
    while (!_basePath.empty() && _basePath.back() == '/') {
        _basePath.pop_back();
    }
}

S3Client::PreparedRequest S3Client::Prepare(const std::string& method, const std::string& bucket,
                                            const std::string& key, std::span<const std::uint8_t> content,
                                            const HeaderList& metadata,
                                            std::chrono::system_clock::time_point time) const {
    CheckBucket(bucket);
    CheckKey(key);
    CheckMetadata(metadata);
    // The key is encoded once, here; Sign uses the resulting path for both the signature and the
    // URL.
    return Sign(method, "/" + bucket + "/" + SignatureV4::UriEncode(key, false), {}, content, metadata, time);
}

S3Client::PreparedRequest S3Client::PrepareList(const std::string& bucket, const std::string& prefix,
                                                const std::string& continuationToken, int maxKeys,
                                                std::chrono::system_clock::time_point time) const {
    CheckBucket(bucket);
    if (maxKeys < 1 || maxKeys > MaxKeysPerPage) {
        throw engine::ArgumentOutOfRangeError("maxKeys", std::to_string(maxKeys),
                                              "A listing page holds 1 to 1000 keys.");
    }
    QueryList query{{"list-type", "2"}, {"max-keys", std::to_string(maxKeys)}};
    // An empty prefix is left out, which lists the whole bucket.
    if (!prefix.empty()) {
        query.emplace_back("prefix", prefix);
    }
    // Without a token the service starts at the first page.
    if (!continuationToken.empty()) {
        query.emplace_back("continuation-token", continuationToken);
    }
    return Sign("GET", "/" + bucket, query, {}, {}, time);
}

// Expects path to be encoded already but the query still raw, since it encodes the query itself
// for the URL. Arguments are not checked here, so callers have to go through Prepare or
// PrepareList.
S3Client::PreparedRequest S3Client::Sign(const std::string& method, const std::string& path,
                                         const QueryList& query, std::span<const std::uint8_t> content,
                                         const HeaderList& metadata,
                                         std::chrono::system_clock::time_point time) const {
    SigningRequest signing;
    signing.Method = method;
    signing.CanonicalUri = _basePath + path;
    signing.Query = query;
    // Computed over the whole content, so Perform has to be given exactly the same bytes to send.
    signing.PayloadHash = SignatureV4::Sha256Hex(content);
    signing.Headers = {
        {"host", _host},
        {"x-amz-content-sha256", signing.PayloadHash},
        {"x-amz-date", SignatureV4::AmzDate(time)},
    };
    // Added before the signature is computed, so metadata is among the headers handed over for
    // signing.
    for (const auto& [name, value] : metadata) {
        signing.Headers.emplace_back(std::string(MetadataPrefix) + name, value);
    }

    PreparedRequest request;
    request.Method = method;
    request.Url = _scheme + "://" + _host + signing.CanonicalUri;
    // Encoded exactly as the signature encodes them, so the service rebuilds the same canonical query.
    for (std::size_t i = 0; i < query.size(); ++i) {
        request.Url += (i == 0 ? "?" : "&") + SignatureV4::UriEncode(query[i].first, true) + "=" +
                       SignatureV4::UriEncode(query[i].second, true);
    }
    // The authorization header carries the signature of the others, so it can only join them
    // afterwards.
    request.Headers = signing.Headers;
    request.Headers.emplace_back(
        "authorization", SignatureV4::Authorization(signing, _credentials.AccessKeyId, _credentials.SecretKey,
                                                    time, {_config.Region, "s3"}));
    return request;
}

S3Client::Response S3Client::Send(const std::string& method, const std::string& bucket,
                                  const std::string& key, std::span<const std::uint8_t> content,
                                  const HeaderList& metadata) const {
    const PreparedRequest request =
        Prepare(method, bucket, key, content, metadata, std::chrono::system_clock::now());
    return Perform(request, content, method + " " + bucket + "/" + key);
}

// The operation text serves error messages only; what is sent comes from request and content.
S3Client::Response S3Client::Perform(const PreparedRequest& request, std::span<const std::uint8_t> content,
                                     const std::string& operation) const {
    const std::string& method = request.Method;
    const CurlLibrary& curl = CurlLibrary::Get();
    std::unique_ptr<CURL, CurlDeleter> easy(curl.easy_init());
    if (!easy) {
        throw ObjectStorageError::FromTransport(operation, "NetworkError",
                                                "libcurl could not start a request");
    }
    curl_slist* rawList = nullptr;
    for (const auto& [name, value] : request.Headers) {
        rawList = curl.slist_append(rawList, (name + ": " + value).c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    rawList = curl.slist_append(rawList, "Expect:");
    // Curl keeps only a pointer to the list, so it has to live until easy_perform has returned.
    std::unique_ptr<curl_slist, CurlListDeleter> headerList(rawList);

    Response response;
    UploadSource upload{content, 0};
    // Zeroed so that an empty first character later shows that curl wrote no message.
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl.easy_setopt(handle, CURLOPT_URL, request.Url.c_str());
    curl.easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    // Keeps curl from using signals for time-outs, which is unsuitable in a program with several
    // threads.
    curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // The signature covers host and path, so it would not fit another address. A 3xx answer
    // therefore ends in the status check below as an error.
    curl.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // The path is signed as written; curl must not fold "." and ".." segments of a key.
    curl.easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate matches the host name, in addition to the chain
    // check above.
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_config.ConnectTimeout.count()));
    curl.easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds, and at least 1, because 0 would switch curl's own check off.
    curl.easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max<std::chrono::seconds::rep>(1, _config.StallTimeout.count())));
    StallWatch stallWatch{_config.StallTimeout};
    // Despite its name this has to be 0, or curl does not call the progress function at all.
    curl.easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &WatchProgress);
    curl.easy_setopt(handle, CURLOPT_XFERINFODATA, &stallWatch);
    curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl.easy_setopt(handle, CURLOPT_WRITEDATA, &response.Body);
    curl.easy_setopt(handle, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl.easy_setopt(handle, CURLOPT_HEADERDATA, &response.Headers);
    if (method == "GET") {
        curl.easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Stops curl from waiting for the body whose length a HEAD answer announces but does not
        // send.
        curl.easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else if (method == "PUT") {
        curl.easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl.easy_setopt(handle, CURLOPT_READFUNCTION, &ReadBody);
        curl.easy_setopt(handle, CURLOPT_READDATA, &upload);
        // Announces the exact length, 0 for an empty object, so that curl need not send the body
        // in chunks of unknown total.
        curl.easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(content.size()));
    } else {
        curl.easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    const CURLcode result = curl.easy_perform(handle);
    // Tested before the general case, where an abort by the callback would be reported as
    // "NetworkError".
    if (result == CURLE_ABORTED_BY_CALLBACK && stallWatch.Stalled) {
        throw ObjectStorageError::FromTransport(
            operation, "RequestTimeout",
            "no data moved for " + std::to_string(_config.StallTimeout.count()) + " seconds");
    }
    if (result != CURLE_OK) {
        // The buffer holds the more specific message when curl filled it; strerror only describes
        // the result code.
        const std::string detail = errorText[0] != '\0' ? errorText : curl.easy_strerror(result);
        throw ObjectStorageError::FromTransport(operation, TransportErrorCode(result), detail);
    }
    curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.Status);
    if (response.Status < 200 || response.Status >= 300) {
        // The body callback collects the answer whatever its status, so for a failure this is the
        // service's error document.
        const std::string_view body(reinterpret_cast<const char*>(response.Body.data()),
                                    response.Body.size());
        throw ObjectStorageError::FromResponse(operation, static_cast<int>(response.Status), body,
                                               FindHeader(response.Headers, "x-amz-error-code"));
    }
    return response;
}

// Metadata names keep their "x-amz-meta-" prefix here; removing it is left to the caller.
S3Object S3Client::GetObject(const std::string& bucket, const std::string& key) const {
    Response response = Send("GET", bucket, key, {}, {});
    S3Object object;
    object.Content = std::move(response.Body);
    object.ETag = FindHeader(response.Headers, "etag");
    for (auto& [name, value] : response.Headers) {
        if (name.starts_with(MetadataPrefix)) {
            object.Metadata.emplace_back(std::move(name), std::move(value));
        }
    }
    return object;
}

std::string S3Client::PutObject(const std::string& bucket, const std::string& key,
                                std::span<const std::uint8_t> content, const HeaderList& metadata) const {
    const Response response = Send("PUT", bucket, key, content, metadata);
    // Empty when the answer has no such header; that is not treated as a failure.
    return FindHeader(response.Headers, "etag");
}

void S3Client::DeleteObject(const std::string& bucket, const std::string& key) const {
    // The answer itself is not needed, as a refusal already surfaces as an exception from Send.
    Send("DELETE", bucket, key, {}, {});
}

// Returns nothing for a 404, unless the code header names the bucket as missing. Other failures,
// such as a 403, are thrown on, so an empty result does not stand for "could not find out".
std::optional<S3ObjectHead> S3Client::HeadObject(const std::string& bucket, const std::string& key) const {
    Response response;
    try {
        response = Send("HEAD", bucket, key, {}, {});
    } catch (const ObjectStorageError& error) {
        // An answer to HEAD has no body, so only the status (and perhaps the code header) tells a
        // missing key from a missing bucket.
        if (error.HttpStatus() == 404 && error.ErrorCode() != "NoSuchBucket") {
            return std::nullopt;
        }
        throw;
    }
    S3ObjectHead head;
    const std::string length = FindHeader(response.Headers, "content-length");
    const char* end = length.data() + length.size();
    const auto [next, failure] = std::from_chars(length.data(), end, head.Size);
    // The whole text has to be a number: from_chars stops at the first non-digit, which leaves
    // next before end.
    if (length.empty() || failure != std::errc() || next != end) {
        throw ObjectStorageError::FromTransport("HEAD " + bucket + "/" + key, "InvalidResponse",
                                                "the answer has no valid Content-Length");
    }
    head.ETag = FindHeader(response.Headers, "etag");
    for (auto& [name, value] : response.Headers) {
        if (name.starts_with(MetadataPrefix)) {
            head.Metadata.emplace_back(std::move(name), std::move(value));
        }
    }
    return head;
}

S3ListPage S3Client::ListObjectsV2Page(const std::string& bucket, const std::string& prefix,
                                       const std::string& continuationToken, int maxKeys) const {
    const PreparedRequest request =
        PrepareList(bucket, prefix, continuationToken, maxKeys, std::chrono::system_clock::now());
    // "LIST" appears only in error texts; the request that goes out is a GET.
    const Response response = Perform(request, {}, "LIST " + bucket + "/" + prefix);
    return ListObjectsV2Parser::Parse(
        std::string_view(reinterpret_cast<const char*>(response.Body.data()), response.Body.size()));
}

// Collects all pages before returning. With 2500 keys and pages of 1000 it makes three requests,
// for 1000, 1000 and 500 keys. If one page fails, the exception discards what the earlier ones
// brought.
std::vector<S3ListedObject> S3Client::ListObjectsV2(const std::string& bucket, const std::string& prefix,
                                                    int maxKeysPerPage) const {
    std::vector<S3ListedObject> objects;
    std::string token;
    do {
        S3ListPage page = ListObjectsV2Page(bucket, prefix, token, maxKeysPerPage);
        // A service that hands back the token it was given would keep this loop going for ever.
        if (page.IsTruncated && page.NextContinuationToken == token) {
            throw ObjectStorageError::FromTransport("LIST " + bucket + "/" + prefix, "InvalidResponse",
                                                    "the listing repeats its continuation token");
        }
        objects.insert(objects.end(), std::make_move_iterator(page.Objects.begin()),
                       std::make_move_iterator(page.Objects.end()));
        // A token on a page that is not truncated is ignored, so the loop ends there. A truncated
        // page has a token for certain, because the parser refuses one without it.
        token = page.IsTruncated ? page.NextContinuationToken : std::string();
    } while (!token.empty());
    return objects;
}

}  // namespace tessera::platform
