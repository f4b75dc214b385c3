#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/s3/ObjectStorageError.h"

using namespace tessera::platform;

struct ErrorBodyCase {
    std::string Body;
    std::string Code;
    std::string Message;
};

void PrintTo(const ErrorBodyCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.Body.substr(0, 40));
}

class ErrorXmlTest : public testing::TestWithParam<ErrorBodyCase> {};

TEST_P(ErrorXmlTest, CodeAndMessageComeFromTheErrorDocument) {
    const ServiceErrorDetails details = ObjectStorageError::ParseErrorXml(GetParam().Body);
    EXPECT_EQ(details.Code, GetParam().Code);
    EXPECT_EQ(details.Message, GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ErrorXmlTest,
    testing::Values(
        ErrorBodyCase{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>NoSuchKey</Code><Message>The "
                      "specified key does not exist.</Message><Key>Cats/c01.jpg</Key></Error>",
                      "NoSuchKey", "The specified key does not exist."},
        ErrorBodyCase{
            "<Error><Message>a &lt;b&gt; &amp; &quot;c&quot; &#65;&#x42;</Message><Code>AccessDenied</Code>"
            "</Error>",
            "AccessDenied", "a <b> & \"c\" AB"},
        ErrorBodyCase{"<html><body>Bad gateway</body></html>", "", ""}, ErrorBodyCase{"", "", ""},
        ErrorBodyCase{"<Error><Code>SlowDown", "", ""}));

TEST(ObjectStorageErrorTest, AnswerErrorCarriesStatusCodeAndAReadableMessage) {
    const auto error = ObjectStorageError::FromResponse(
        "GET tessera-content/Cats/c01.jpg", 404,
        "<Error><Code>NoSuchKey</Code><Message>The specified key does not exist.</Message></Error>", "");
    EXPECT_EQ(error.HttpStatus(), 404);
    EXPECT_EQ(error.ErrorCode(), "NoSuchKey");
    EXPECT_STREQ(
        error.what(),
        "Object storage GET tessera-content/Cats/c01.jpg failed: HTTP 404 NoSuchKey: The specified key "
        "does not exist.");
}

TEST(ObjectStorageErrorTest, AnswerWithoutBodyTakesTheCodeFromTheHeader) {
    const auto error = ObjectStorageError::FromResponse("DELETE b/k", 403, "", "AccessDenied");
    EXPECT_EQ(error.ErrorCode(), "AccessDenied");
    EXPECT_STREQ(error.what(), "Object storage DELETE b/k failed: HTTP 403 AccessDenied");
}

TEST(ObjectStorageErrorTest, TransportErrorHasNoStatus) {
    const auto error = ObjectStorageError::FromTransport("GET b/k", "ConnectionFailed", "Connection refused");
    EXPECT_EQ(error.HttpStatus(), 0);
    EXPECT_EQ(error.ErrorCode(), "ConnectionFailed");
    EXPECT_STREQ(error.what(), "Object storage GET b/k failed: ConnectionFailed: Connection refused");
}
