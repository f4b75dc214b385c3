/*
 * Brings a bucket up to date with a list of local files, one at a time. For each, UploadOne()
 * reads the whole file, hashes it and asks IsStored() whether the bucket already has it; only
 * otherwise is the content checked and put. The SHA-256 sent along as metadata is what a later run
 * compares, so writing and reading share DigestMetadata. Objects that are not in the list are left
 * as they are.
 */
#include "tools/uploader/BucketUploader.h"

#include <fstream>
#include <iterator>
#include <ostream>

#include "engine/runtime/Errors.h"
#include "tools/uploader/ContentCheck.h"
#include "tools/uploader/ContentDigest.h"

namespace tessera::tools {

namespace {

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw engine::Error(path.string() + ": can't be read");
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw engine::Error(path.string() + ": reading failed");
    }
    return bytes;
}

// Empty when the name is absent, which IsStored() takes as the cue to fall back on MD5.
std::string MetadataValue(const platform::HeaderList& metadata, const std::string& name) {
    for (const auto& [fullName, value] : metadata) {
        if (fullName == "x-amz-meta-" + name) {
            return value;
        }
    }
    return {};
}

}  // namespace

// client is held by reference and must outlive the uploader.
BucketUploader::BucketUploader(const platform::S3Client& client, std::string bucket)
    : _client(client), _bucket(std::move(bucket)) {}

UploadSummary BucketUploader::Upload(const std::vector<ContentItem>& items, std::ostream& out,
                                     std::ostream& errors) const {
    UploadSummary summary;
    for (const ContentItem& item : items) {
        try {
            if (UploadOne(item, out) == Outcome::Uploaded) {
                ++summary.Uploaded;
            } else {
                ++summary.Unchanged;
            }
        } catch (const std::exception& error) {
            ++summary.Failed;
            errors << "uploader: " << item.Key << " from " << item.Path.string()
                   << " failed: " << error.what() << "\n";
        }
    }
    out << "uploader: " << items.size() << " objects in bucket " << _bucket << ": " << summary.Uploaded
        << " uploaded, " << summary.Unchanged << " unchanged, " << summary.Failed << " failed\n";
    return summary;
}

BucketUploader::Outcome BucketUploader::UploadOne(const ContentItem& item, std::ostream& out) const {
    const std::vector<std::uint8_t> bytes = ReadWhole(item.Path);
    const std::string sha256 = ContentDigest::Sha256Hex(bytes);
    // Comes before the content check, so an unchanged file isn't decoded again on every run.
    if (IsStored(item.Key, bytes, sha256)) {
        out << "unchanged " << item.Key << "\n";
        return Outcome::Unchanged;
    }
    ContentCheck::Check(item.Kind, bytes);
    const std::string etag = _client.PutObject(_bucket, item.Key, bytes, {{DigestMetadata, sha256}});
    // A service that answers with the MD5 of other bytes stored something else than was sent.
    const std::string storedMd5 = ContentDigest::Md5FromETag(etag);
    // With an empty MD5 there is nothing to compare, and the upload counts as done.
    if (!storedMd5.empty() && storedMd5 != ContentDigest::Md5Hex(bytes)) {
        // The object claims our digest, so it would pass as unchanged next time: take it out again.
        _client.DeleteObject(_bucket, item.Key);
        throw engine::Error("the bucket answered with entity tag " + etag + ", not the MD5 of the file");
    }
    out << "uploaded  " << item.Key << " (" << bytes.size() << " bytes)\n";
    return Outcome::Uploaded;
}

bool BucketUploader::IsStored(const std::string& key, const std::vector<std::uint8_t>& bytes,
                              const std::string& sha256) const {
    const auto head = _client.HeadObject(_bucket, key);
    // The cheap test comes first: an absent object or another size settles it without comparing
    // digests.
    if (!head || head->Size != bytes.size()) {
        return false;
    }
    const std::string storedSha256 = MetadataValue(head->Metadata, DigestMetadata);
    // A stored SHA-256 decides alone, even when it differs; MD5 is consulted only for objects
    // without that metadata.
    if (!storedSha256.empty()) {
        return storedSha256 == sha256;
    }
    const std::string storedMd5 = ContentDigest::Md5FromETag(head->ETag);
    return !storedMd5.empty() && storedMd5 == ContentDigest::Md5Hex(bytes);
}

}  // namespace tessera::tools
