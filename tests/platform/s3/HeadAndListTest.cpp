// HEAD and bucket listings against the real local server (scripts/storage).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/s3/ObjectStorageClient.h"
#include "platform/s3/ObjectStorageError.h"
#include "platform/s3/S3Client.h"
#include "tests/platform/s3/LocalStorage.h"

using namespace tessera::platform;
using namespace tessera::tests;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A folder of keys that no other test run uses.
std::string UniquePrefix() {
    // The process id separates test runs that share a server, and the counter separates calls
    // within one run. A second call never gives the first folder again, so a test that needs
    // several keys in one folder must keep the returned value, as the listing tests do with
    // `prefix`.
    static int counter = 0;
    return "tests/" + std::to_string(::getpid()) + "-list-" + std::to_string(++counter) + "/";
}

class HeadAndListTest : public testing::Test {
protected:
    void SetUp() override { TESSERA_REQUIRE_LOCAL_STORAGE(); }
    // GoogleTest calls this even when SetUp skipped or failed. The list of keys is then still
    // empty, so no request goes to a server that does not answer.
    void TearDown() override {
        for (const auto& key : _keys) {
            Client().DeleteObject(StorageBucket(), key);
        }
    }

    const S3Client& Client() { return _storage.Client(); }

    void Put(const std::string& key, const std::string& content, const HeaderList& metadata = {}) {
        const auto bytes = Bytes(content);
        Client().PutObject(StorageBucket(), key, bytes, metadata);
        // The key is noted only after PutObject has returned, so an upload that threw leaves
        // nothing for TearDown to delete. A test that uploads without going through Put has to
        // clean up by itself.
        _keys.push_back(key);
    }

private:
    ObjectStorageClient _storage{StorageCredentials(), FastConfig(StorageEndpoint())};
    std::vector<std::string> _keys;
};

std::vector<std::string> Keys(const std::vector<S3ListedObject>& objects) {
    std::vector<std::string> keys;
    for (const auto& object : objects) {
        keys.push_back(object.Key);
    }
    return keys;
}

}  // namespace

TEST_F(HeadAndListTest, HeadGivesSizeEntityTagAndMetadataWithoutTheContent) {
    const std::string key = UniquePrefix() + "Cats/c01.jpg";
    Put(key, "a", {{"sha256", "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb"}});
    const auto head = Client().HeadObject(StorageBucket(), key);
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->Size, 1u);
    EXPECT_EQ(head->ETag, "\"0cc175b9c0f1b6a831c399e269772661\"");  // MD5 of "a"
    ASSERT_EQ(head->Metadata.size(), 1u);
    // The name was passed to Put as plain "sha256". HeadObject gives back the full header name, so
    // code that compares metadata at this level has to include the prefix.
    EXPECT_EQ(head->Metadata[0].first, "x-amz-meta-sha256");
    EXPECT_EQ(head->Metadata[0].second, "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb");
}

TEST_F(HeadAndListTest, HeadOfAMissingKeyIsNoneRatherThanAnError) {
    // Absence is an ordinary result here, an empty optional, while the refused request in the next
    // test has to throw. Callers can therefore tell "not there" from "could not find out".
    EXPECT_FALSE(Client().HeadObject(StorageBucket(), UniquePrefix() + "absent.jpg").has_value());
}

TEST_F(HeadAndListTest, HeadWithTheWrongSecretFailsWithForbidden) {
    const ObjectStorageClient wrong(YandexCloudCredentials(StorageCredentials().SecretKeyId(),
                                                           "wrongSecretKey00000000000000000000000001"),
                                    FastConfig(StorageEndpoint()));
    try {
        wrong.Client().HeadObject(StorageBucket(), UniquePrefix() + "any.jpg");
        ADD_FAILURE() << "a refused HEAD was taken for an answer";
    } catch (const ObjectStorageError& error) {
        // An answer to HEAD carries no body, so there is no error document to take a code from.
        // The status is all this test can rely on.
        EXPECT_EQ(error.HttpStatus(), 403);
    }
}

TEST_F(HeadAndListTest, ListingFollowsContinuationTokensToTheLastPage) {
    const std::string prefix = UniquePrefix();
    std::vector<std::string> expected;
    // Each name is also uploaded as its own content, which lets the size check below work without
    // a table. The names are out of order on purpose and include a space, a nested folder and a
    // two-byte UTF-8 letter.
    for (const std::string name : {"b/2.jpg", "a/1.jpg", "c 3.jpg", "a/\xc3\xbc.jpg", "music"}) {
        Put(prefix + name, name);
        expected.push_back(prefix + name);
    }
    // A neighbour whose key only shares the start of the folder's name stays out.
    Put(prefix.substr(0, prefix.size() - 1) + "x/other.jpg", "x");
    // std::string compares chars as unsigned bytes, so the UTF-8 key sorts after "a/1.jpg" and
    // before "b/2.jpg". The listing has to arrive in this same byte order.
    std::sort(expected.begin(), expected.end());

    // Five matching keys at two per page take three pages of 2, 2 and 1. The call must join them
    // without losing or repeating a key at the page borders.
    const auto listed = Client().ListObjectsV2(StorageBucket(), prefix, 2);
    EXPECT_EQ(Keys(listed), expected);
    for (const auto& object : listed) {
        // What is left of the key after the prefix is the name, and so the content. For
        // "a/\xc3\xbc.jpg" that is 8 bytes, because the letter counts as two.
        EXPECT_EQ(object.Size, object.Key.size() - prefix.size()) << object.Key;
        EXPECT_FALSE(object.ETag.empty()) << object.Key;
    }
}

TEST_F(HeadAndListTest, FirstPageOfSeveralSaysMoreFollow) {
    const std::string prefix = UniquePrefix();
    Put(prefix + "1", "1");
    Put(prefix + "2", "2");
    // The empty token asks for the first page. With two keys and a limit of one, a key remains, so
    // the page must be marked as truncated and carry a token for the next call.
    const S3ListPage page = Client().ListObjectsV2Page(StorageBucket(), prefix, "", 1);
    EXPECT_EQ(Keys(page.Objects), std::vector<std::string>{prefix + "1"});
    EXPECT_TRUE(page.IsTruncated);
    EXPECT_FALSE(page.NextContinuationToken.empty());
}

TEST_F(HeadAndListTest, ListingAPrefixThatHoldsNothingIsEmpty) {
    EXPECT_TRUE(Client().ListObjectsV2(StorageBucket(), UniquePrefix()).empty());
}

TEST_F(HeadAndListTest, ListingAMissingBucketFailsWithNoSuchBucket) {
    try {
        // The empty prefix would match every key of a bucket, so the failure can only come from
        // the bucket itself.
        Client().ListObjectsV2("tessera-no-such-bucket", "");
        ADD_FAILURE() << "a missing bucket listed as empty";
    } catch (const ObjectStorageError& error) {
        EXPECT_EQ(error.HttpStatus(), 404);
        EXPECT_EQ(error.ErrorCode(), "NoSuchBucket");
    }
}
