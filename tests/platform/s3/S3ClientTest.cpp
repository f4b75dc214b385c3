// Requests the client refuses to build, and how it addresses them; no server needed.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "platform/s3/S3Client.h"

using namespace tessera::platform;
using tessera::engine::ArgumentOutOfRangeError;

namespace {

const BasicCredentials Credentials{"AKIDTESSERAUNIT00001", "unitTestSecretKey00000000000000000000001"};

S3Client ClientFor(const std::string& endpoint) {
    S3ClientConfig config;
    config.ServiceUrl = endpoint;
    return S3Client(Credentials, config);
}

std::string Header(const S3Client::PreparedRequest& request, const std::string& name) {
    for (const auto& [headerName, value] : request.Headers) {
        if (headerName == name) {
            return value;
        }
    }
    return "(none)";
}

const auto Now = std::chrono::system_clock::now();

}  // namespace

TEST(S3ClientTest, PathStyleAddressWithTheEndpointsHostAndPort) {
    const auto request =
        ClientFor("http://127.0.0.1:9455/").Prepare("GET", "tessera-content", "Cats/c01.jpg", {}, {}, Now);
    EXPECT_EQ(request.Url, "http://127.0.0.1:9455/tessera-content/Cats/c01.jpg");
    EXPECT_EQ(Header(request, "host"), "127.0.0.1:9455");
    EXPECT_EQ(Header(request, "x-amz-content-sha256"),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(S3ClientTest, DotSegmentsOfAKeyStayInThePath) {
    const auto request =
        ClientFor("http://127.0.0.1:9455").Prepare("GET", "tessera-content", "a/../b", {}, {}, Now);
    EXPECT_EQ(request.Url, "http://127.0.0.1:9455/tessera-content/a/../b");
}

TEST(S3ClientTest, MetadataGoesOutUnderThePrefix) {
    const auto request = ClientFor("http://127.0.0.1:9455")
                             .Prepare("PUT", "tessera-content", "k", {}, {{"author", "Ann"}}, Now);
    EXPECT_EQ(Header(request, "x-amz-meta-author"), "Ann");
    EXPECT_NE(Header(request, "authorization").find("x-amz-meta-author"), std::string::npos);
}

struct RefusedCase {
    std::string Name;
    std::string Bucket;
    std::string Key;
    HeaderList Metadata;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.Name;
}

class RefusedRequestTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRequestTest, IsRefusedBeforeAnythingIsSent) {
    const S3Client client = ClientFor("http://127.0.0.1:9455");
    EXPECT_THROW(client.Prepare("PUT", GetParam().Bucket, GetParam().Key, {}, GetParam().Metadata, Now),
                 ArgumentOutOfRangeError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRequestTest,
    testing::Values(
        RefusedCase{"BucketWithSlash", "../other", "k", {}},
        RefusedCase{"BucketWithUpperCase", "Tessera", "k", {}}, RefusedCase{"BucketTooShort", "ab", "k", {}},
        RefusedCase{"EmptyKey", "tessera-content", "", {}},
        RefusedCase{"MetadataValueWithLineBreak", "tessera-content", "k", {{"a", "x\r\nx-amz-acl: public"}}},
        RefusedCase{"MetadataNameWithColon", "tessera-content", "k", {{"a: b", "x"}}},
        RefusedCase{"MetadataNameEmpty", "tessera-content", "k", {{"", "x"}}},
        RefusedCase{"MetadataValueNotAscii", "tessera-content", "k", {{"a", "\xc3\xbc"}}}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return param.param.Name; });

TEST(S3ClientTest, ListingAddressesTheBucketWithTheEncodedQuery) {
    const auto request =
        ClientFor("http://127.0.0.1:9455/base/").PrepareList("tessera-content", "Old Town/", "ab+/=", 2, Now);
    EXPECT_EQ(request.Method, "GET");
    EXPECT_EQ(request.Url,
              "http://127.0.0.1:9455/base/tessera-content?list-type=2&max-keys=2&prefix=Old%20Town%2F"
              "&continuation-token=ab%2B%2F%3D");
}

TEST(S3ClientTest, FirstListingPageOfTheWholeBucketCarriesNoPrefixOrToken) {
    const auto request = ClientFor("http://127.0.0.1:9455").PrepareList("tessera-content", "", "", 1000, Now);
    EXPECT_EQ(request.Url, "http://127.0.0.1:9455/tessera-content?list-type=2&max-keys=1000");
}

TEST(S3ClientTest, ListingPageSizeOutsideWhatTheServiceServesIsRefused) {
    const S3Client client = ClientFor("http://127.0.0.1:9455");
    for (const int maxKeys : {0, -1, 1001}) {
        EXPECT_THROW(client.PrepareList("tessera-content", "", "", maxKeys, Now), ArgumentOutOfRangeError)
            << maxKeys;
    }
    EXPECT_THROW(client.PrepareList("../other", "", "", 10, Now), ArgumentOutOfRangeError);
}

TEST(S3ClientTest, EndpointThatIsNotAPlainHttpUrlIsRefused) {
    for (const std::string endpoint :
         {"ftp://127.0.0.1", "not a url", "http://user:pw@127.0.0.1:9455", "http://127.0.0.1:9455/?q=1"}) {
        S3ClientConfig config;
        config.ServiceUrl = endpoint;
        EXPECT_THROW(S3Client(Credentials, config), ArgumentOutOfRangeError) << endpoint;
    }
}

TEST(S3ClientTest, MakingAClientMasksItsSecretInEveryLogLine) {
    const BasicCredentials credentials{"AKIDTESSERAUNIT00002", "maskMeSecretKey0000000000000000000000002"};
    S3ClientConfig config;
    config.ServiceUrl = "http://127.0.0.1:9455";
    const S3Client client(credentials, config);
    tessera::engine::LogCapture capture;
    tessera::engine::Log::Error("leaked " + credentials.SecretKey + " here");
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(capture.Errors()[0].find(credentials.SecretKey), std::string::npos) << capture.Errors()[0];
}
