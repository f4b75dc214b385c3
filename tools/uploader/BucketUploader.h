#pragma once
// Fills a bucket from the content folder without sending what it already holds: a file whose
// SHA-256 (our metadata "sha256") or, failing that, whose MD5 (the entity tag of a single PUT)
// and size match the stored object is left alone; anything else is checked and put.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/s3/S3Client.h"
#include "tools/uploader/ContentItem.h"

namespace tessera::tools {

struct UploadSummary {
    int Uploaded = 0;
    int Unchanged = 0;
    int Failed = 0;
};

class BucketUploader {
public:
    // The metadata name (after "x-amz-meta-") that holds the hex SHA-256 of the content.
    static constexpr const char* DigestMetadata = "sha256";

    BucketUploader(const platform::S3Client& client, std::string bucket);

    // One line per object on out ("uploaded KEY (N bytes)" or "unchanged KEY"); a failed object gets
    // a line on errors and the others still go. Ends with the summary line on out.
    UploadSummary Upload(const std::vector<ContentItem>& items, std::ostream& out,
                         std::ostream& errors) const;

private:
    enum class Outcome { Uploaded, Unchanged };

    Outcome UploadOne(const ContentItem& item, std::ostream& out) const;
    bool IsStored(const std::string& key, const std::vector<std::uint8_t>& bytes,
                  const std::string& sha256) const;

    const platform::S3Client& _client;
    std::string _bucket;
};

}  // namespace tessera::tools
