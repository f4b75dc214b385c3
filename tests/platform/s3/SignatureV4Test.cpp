#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/s3/SignatureV4.h"

using namespace tessera::platform;

namespace {

// 24 May 2013 00:00:00 UTC, the date of the service documentation's signing examples.
std::chrono::system_clock::time_point ExampleTime() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1369353600));
}

const SigningScope ExampleScope{"us-east-1", "s3"};
constexpr const char* ExampleSecret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
constexpr const char* EmptyHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// The documentation's "GET Object" example: bytes 0-9 of examplebucket/test.txt.
SigningRequest ExampleGet() {
    SigningRequest request;
    request.Method = "GET";
    request.CanonicalUri = "/test.txt";
    request.PayloadHash = EmptyHash;
    request.Headers = {{"Host", "examplebucket.s3.amazonaws.com"},
                       {"Range", "bytes=0-9"},
                       {"x-amz-content-sha256", EmptyHash},
                       {"x-amz-date", "20130524T000000Z"}};
    return request;
}

}  // namespace

struct HashCase {
    std::string Input;
    std::string Expected;
};

void PrintTo(const HashCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.Input.substr(0, 40));
}

class PayloadHashTest : public testing::TestWithParam<HashCase> {};

TEST_P(PayloadHashTest, Sha256OfThePayloadMatchesTheKnownDigest) {
    EXPECT_EQ(SignatureV4::Sha256Hex(GetParam().Input), GetParam().Expected);
}

// FIPS 180-2 vectors and the documentation's PUT example body.
INSTANTIATE_TEST_SUITE_P(
    KnownDigests, PayloadHashTest,
    testing::Values(HashCase{"", EmptyHash},
                    HashCase{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                    HashCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                             "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
                    HashCase{std::string(1000000, 'a'),
                             "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
                    HashCase{"Welcome to Amazon S3.",
                             "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072"}));

TEST(PayloadHashTest, BinaryPayloadWithZeroBytesIsHashedWhole) {
    const std::vector<std::uint8_t> bytes{0x00, 0x01, 0x00, 0xff};
    // python3 -c "import hashlib; print(hashlib.sha256(bytes([0,1,0,255])).hexdigest())"
    EXPECT_EQ(SignatureV4::Sha256Hex(bytes),
              "35405bce5dc7cacedd9c4373e68d01b369da4b5da34ecf90d0db265416797f71");
}

TEST(SignatureV4Test, HmacSha256MatchesRfc4231TestCase2) {
    const std::string key = "Jefe";
    const auto mac = SignatureV4::HmacSha256({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()},
                                             "what do ya want for nothing?");
    EXPECT_EQ(SignatureV4::Hex(mac), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

struct EncodeCase {
    std::string Input;
    bool EncodeSlash;
    std::string Expected;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.Input.substr(0, 40));
}

class UriEncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(UriEncodeTest, EncodesEverythingButUnreservedCharacters) {
    EXPECT_EQ(SignatureV4::UriEncode(GetParam().Input, GetParam().EncodeSlash), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UriEncodeTest,
                         testing::Values(EncodeCase{"Cats/c01.jpg", false, "Cats/c01.jpg"},
                                         EncodeCase{"Cats/c01.jpg", true, "Cats%2Fc01.jpg"},
                                         EncodeCase{"a b+c*d~e_f-g.h", false, "a%20b%2Bc%2Ad~e_f-g.h"},
                                         EncodeCase{"\xc3\xbc", false, "%C3%BC"},
                                         EncodeCase{"100%", true, "100%25"},
                                         EncodeCase{"=&?#", true, "%3D%26%3F%23"}));

TEST(SignatureV4Test, HeaderValuesAreTrimmedAndInnerSpaceRunsFolded) {
    EXPECT_EQ(SignatureV4::CanonicalHeaderValue("  a   b \t c  "), "a b c");
    EXPECT_EQ(SignatureV4::CanonicalHeaderValue("plain"), "plain");
    EXPECT_EQ(SignatureV4::CanonicalHeaderValue("   "), "");
}

TEST(SignatureV4Test, DocumentedGetObjectExampleGivesTheDocumentedCanonicalRequestAndSignature) {
    const SigningRequest request = ExampleGet();
    EXPECT_EQ(SignatureV4::CanonicalRequest(request),
              "GET\n/test.txt\n\n"
              "host:examplebucket.s3.amazonaws.com\n"
              "range:bytes=0-9\n"
              "x-amz-content-sha256:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n"
              "x-amz-date:20130524T000000Z\n\n"
              "host;range;x-amz-content-sha256;x-amz-date\n"
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(SignatureV4::StringToSign(request, ExampleTime(), ExampleScope),
              "AWS4-HMAC-SHA256\n20130524T000000Z\n20130524/us-east-1/s3/aws4_request\n"
              "7344ae5b7ee6c3e7e6b0fe0640412a37625d1fbfff95c48bbb2dc43964946972");
    EXPECT_EQ(SignatureV4::Authorization(request, "AKIAIOSFODNN7EXAMPLE", ExampleSecret, ExampleTime(),
                                         ExampleScope),
              "AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/aws4_request, "
              "SignedHeaders=host;range;x-amz-content-sha256;x-amz-date, "
              "Signature=f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41");
}

TEST(SignatureV4Test, DocumentedPutObjectExampleGivesTheDocumentedSignature) {
    SigningRequest request;
    request.Method = "PUT";
    request.CanonicalUri = "/" + SignatureV4::UriEncode("test$file.text", false);
    request.PayloadHash = SignatureV4::Sha256Hex("Welcome to Amazon S3.");
    request.Headers = {{"Host", "examplebucket.s3.amazonaws.com"},
                       {"Date", "Fri, 24 May 2013 00:00:00 GMT"},
                       {"x-amz-date", "20130524T000000Z"},
                       {"x-amz-storage-class", "REDUCED_REDUNDANCY"},
                       {"x-amz-content-sha256", request.PayloadHash}};
    EXPECT_EQ(SignatureV4::Signature(request, ExampleSecret, ExampleTime(), ExampleScope),
              "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd");
}

TEST(SignatureV4Test, QueryParametersAreEncodedAndSortedByName) {
    SigningRequest request = ExampleGet();
    request.Query = {{"prefix", "J"}, {"max-keys", "2"}, {"a b", "c*d"}};
    const std::string canonical = SignatureV4::CanonicalRequest(request);
    EXPECT_NE(canonical.find("\na%20b=c%2Ad&max-keys=2&prefix=J\n"), std::string::npos) << canonical;
}

TEST(SignatureV4Test, ChangingAnySignedPartChangesTheSignature) {
    const std::string original =
        SignatureV4::Signature(ExampleGet(), ExampleSecret, ExampleTime(), ExampleScope);
    SigningRequest otherBody = ExampleGet();
    otherBody.PayloadHash = SignatureV4::Sha256Hex("x");
    SigningRequest otherPath = ExampleGet();
    otherPath.CanonicalUri = "/test.txt2";
    EXPECT_NE(SignatureV4::Signature(otherBody, ExampleSecret, ExampleTime(), ExampleScope), original);
    EXPECT_NE(SignatureV4::Signature(otherPath, ExampleSecret, ExampleTime(), ExampleScope), original);
    EXPECT_NE(SignatureV4::Signature(ExampleGet(), "another-secret", ExampleTime(), ExampleScope), original);
    EXPECT_NE(SignatureV4::Signature(ExampleGet(), ExampleSecret, ExampleTime() + std::chrono::hours(24),
                                     ExampleScope),
              original);
}
