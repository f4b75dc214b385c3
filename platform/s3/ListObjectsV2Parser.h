#pragma once
// Reads one page of a bucket listing (the ListBucketResult document of a list-type=2 request): the
// keys with their size and entity tag, and whether another page follows. Parsed with expat, so keys
// holding XML entities or character references come back as the bytes they stand for.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::platform {

struct S3ListedObject {
    std::string Key;
    std::string ETag;
    std::uint64_t Size = 0;
};

struct S3ListPage {
    std::vector<S3ListedObject> Objects;
    bool IsTruncated = false;
    // What the next page's request carries; empty on the last page.
    std::string NextContinuationToken;
};

class ListObjectsV2Parser {
public:
    // Throws ObjectStorageError ("InvalidResponse") for a body that is not such a document.
    static S3ListPage Parse(std::string_view xml);
};

}  // namespace tessera::platform
