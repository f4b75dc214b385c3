// Our signed requests against botocore's signer for the same inputs, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/s3/S3Client.h"
#include "platform/s3/SignatureV4.h"
#include "tests/support/ScratchDirectory.h"

using namespace tessera::platform;

namespace {

struct ReferenceCase {
    std::string Name;
    std::string Method;
    std::string Endpoint;
    std::string Key;
    std::string Body;
    HeaderList Metadata;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << c.Name;
}

std::string FindHeader(const HeaderList& headers, const std::string& name) {
    for (const auto& [headerName, value] : headers) {
        if (headerName == name) {
            return value;
        }
    }
    return {};
}

std::string Hex(const std::string& bytes) {
    return SignatureV4::Hex({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Runs tests/platform/s3/reference_sigv4.py (botocore) on the request; returns its JSON answer.
nlohmann::json ReferenceSignature(const nlohmann::json& request) {
    const tessera::tests::ScratchDirectory scratch("sigv4");
    const std::string fileName = scratch.File("request.json").string();
    std::ofstream(fileName) << request.dump();
    const std::string command = "python3 " + std::string(TESSERA_SOURCE_DIR) +
                                "/tests/platform/s3/reference_sigv4.py '" + fileName + "'";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, count);
        }
        const int status = ::pclose(pipe);
        EXPECT_EQ(status, 0)
            << "the reference signer failed (python3-botocore is installed by scripts/install-deps)";
    }
    return nlohmann::json::parse(output);
}

const std::chrono::system_clock::time_point SigningTime{std::chrono::seconds(1700000000)};  // 2023-11-14
const BasicCredentials TestCredentials{"AKIDTESSERAREF000001", "referenceSecretKey0000000000000000000001"};

}  // namespace

class ReferenceSignerTest : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceSignerTest, AuthorizationEqualsBotocoresForTheSameRequest) {
    const ReferenceCase& test = GetParam();
    S3ClientConfig config;
    config.ServiceUrl = test.Endpoint;
    const S3Client client(TestCredentials, config);
    const std::vector<std::uint8_t> body(test.Body.begin(), test.Body.end());
    const auto prepared =
        client.Prepare(test.Method, "tessera-content", test.Key, body, test.Metadata, SigningTime);

    nlohmann::json request{{"method", test.Method},
                           {"endpoint", test.Endpoint},
                           {"bucket", "tessera-content"},
                           {"key", test.Key},
                           {"body_hex", Hex(test.Body)},
                           {"access_key", TestCredentials.AccessKeyId},
                           {"secret_key", TestCredentials.SecretKey},
                           {"region", "us-east-1"},
                           {"amz_date", SignatureV4::AmzDate(SigningTime)},
                           {"headers", nlohmann::json::array()}};
    for (const auto& [name, value] : test.Metadata) {
        request["headers"].push_back({"x-amz-meta-" + name, value});
    }
    const nlohmann::json reference = ReferenceSignature(request);

    EXPECT_EQ(prepared.Url, reference["url"].get<std::string>());
    EXPECT_EQ(FindHeader(prepared.Headers, "x-amz-content-sha256"),
              reference["content_sha256"].get<std::string>());
    EXPECT_EQ(FindHeader(prepared.Headers, "authorization"), reference["authorization"].get<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ReferenceSignerTest,
    testing::Values(
        ReferenceCase{"PlainGet", "GET", "http://127.0.0.1:9455", "Cats/c01.jpg", "", {}},
        ReferenceCase{"KeyWithReservedAndUnicodeCharacters",
                      "GET",
                      "http://127.0.0.1:9455",
                      "Cats/c 01+(2)*~_-.\xc3\xbc=&.jpg",
                      "",
                      {}},
        ReferenceCase{"PutWithBodyAndMetadata",
                      "PUT",
                      "http://127.0.0.1:9455",
                      "music",
                      std::string("bundle\0bytes\xff", 13),
                      {{"author", "Ann"}, {"Title", "  two  spaces  inside "}}},
        ReferenceCase{"Delete", "DELETE", "http://127.0.0.1:9455", "Cats/c01.jpg", "", {}},
        ReferenceCase{
            "HttpsDefaultPortAndPathPrefix", "GET", "https://storage.example.org/s3/", "a/b.jpg", "", {}},
        ReferenceCase{
            "ExplicitNonDefaultPort", "PUT", "https://storage.example.org:8443", "x.bin", "payload", {}}),
    [](const testing::TestParamInfo<ReferenceCase>& param) { return param.param.Name; });

struct ListReferenceCase {
    std::string Name;
    std::string Prefix;
    std::string ContinuationToken;
    int MaxKeys;
};

void PrintTo(const ListReferenceCase& c, std::ostream* os) {
    *os << c.Name;
}

class ListReferenceSignerTest : public testing::TestWithParam<ListReferenceCase> {};

TEST_P(ListReferenceSignerTest, ListingRequestEqualsBotocoresForTheSameQuery) {
    const ListReferenceCase& test = GetParam();
    S3ClientConfig config;
    config.ServiceUrl = "http://127.0.0.1:9455";
    const S3Client client(TestCredentials, config);
    const auto prepared =
        client.PrepareList("tessera-content", test.Prefix, test.ContinuationToken, test.MaxKeys, SigningTime);

    // The query in the order our client writes it; the signature sorts it either way.
    nlohmann::json query =
        nlohmann::json::array({{"list-type", "2"}, {"max-keys", std::to_string(test.MaxKeys)}});
    if (!test.Prefix.empty()) {
        query.push_back({"prefix", test.Prefix});
    }
    if (!test.ContinuationToken.empty()) {
        query.push_back({"continuation-token", test.ContinuationToken});
    }
    const nlohmann::json reference = ReferenceSignature({{"method", "GET"},
                                                         {"endpoint", "http://127.0.0.1:9455"},
                                                         {"bucket", "tessera-content"},
                                                         {"key", nullptr},
                                                         {"query", query},
                                                         {"body_hex", ""},
                                                         {"access_key", TestCredentials.AccessKeyId},
                                                         {"secret_key", TestCredentials.SecretKey},
                                                         {"region", "us-east-1"},
                                                         {"amz_date", SignatureV4::AmzDate(SigningTime)},
                                                         {"headers", nlohmann::json::array()}});

    EXPECT_EQ(prepared.Method, "GET");
    EXPECT_EQ(prepared.Url, reference["url"].get<std::string>());
    EXPECT_EQ(FindHeader(prepared.Headers, "authorization"), reference["authorization"].get<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ListReferenceSignerTest,
    testing::Values(ListReferenceCase{"WholeBucket", "", "", 1000},
                    ListReferenceCase{"PrefixWithSpaceSlashAndUnicode", "Old Town/\xc3\xbc", "", 2},
                    // Tokens are opaque base64: "+", "/" and "=" must be encoded in the query.
                    ListReferenceCase{"ContinuationToken", "Cats/", "1Abc+de/fg==", 500}),
    [](const testing::TestParamInfo<ListReferenceCase>& param) { return param.param.Name; });
