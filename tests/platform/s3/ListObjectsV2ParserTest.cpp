// Reading bucket listing pages; no server needed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/s3/ListObjectsV2Parser.h"
#include "platform/s3/ObjectStorageError.h"

using namespace tessera::platform;

namespace {

// Wraps the given elements in a complete listing document. The fixed head has a Prefix element of
// its own, so each test built on it also shows that page-level elements do not become entries.
std::string Listing(const std::string& inside) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<ListBucketResult xmlns="http://s3.amazonaws.com/doc/2006-03-01/">)"
           "<Name>tessera-content</Name><Prefix></Prefix><MaxKeys>1000</MaxKeys>" +
           inside + "</ListBucketResult>";
}

}  // namespace

// The two entries write their ETag quotes differently, once as entities and once as plain
// characters. The quotes belong to the value and stay in it. The second entry also has a size of
// zero, which is a valid size and not a missing one.
TEST(ListObjectsV2ParserTest, LastPageGivesEveryEntryInOrderWithSizeAndETag) {
    const S3ListPage page = ListObjectsV2Parser::Parse(Listing(
        "<KeyCount>2</KeyCount><IsTruncated>false</IsTruncated>"
        "<Contents><Key>Cats/c01.jpg</Key><LastModified>2024-01-01T00:00:00.000Z</LastModified>"
        "<ETag>&quot;0cc175b9c0f1b6a831c399e269772661&quot;</ETag><Size>123456</Size>"
        "<Owner><ID>1</ID><DisplayName>Tessera</DisplayName></Owner><StorageClass>STANDARD</StorageClass>"
        "</Contents>"
        "<Contents><Key>music</Key><ETag>\"e\"</ETag><Size>0</Size></Contents>"));
    ASSERT_EQ(page.Objects.size(), 2u);
    EXPECT_EQ(page.Objects[0].Key, "Cats/c01.jpg");
    EXPECT_EQ(page.Objects[0].ETag, "\"0cc175b9c0f1b6a831c399e269772661\"");
    EXPECT_EQ(page.Objects[0].Size, 123456u);
    EXPECT_EQ(page.Objects[1].Key, "music");
    EXPECT_EQ(page.Objects[1].Size, 0u);
    EXPECT_FALSE(page.IsTruncated);
    EXPECT_TRUE(page.NextContinuationToken.empty());
}

TEST(ListObjectsV2ParserTest, TruncatedPageCarriesTheNextToken) {
    const S3ListPage page = ListObjectsV2Parser::Parse(Listing(
        "<IsTruncated>true</IsTruncated><NextContinuationToken>Q2F0cy9jMDIuanBn+/=</NextContinuationToken>"
        "<Contents><Key>Cats/c01.jpg</Key><Size>1</Size></Contents>"));
    EXPECT_TRUE(page.IsTruncated);
    // The token must come back character for character, with "+", "/" and "=" untouched, since the
    // server expects to get its own token back. Encoding it for a URL is a matter for the request,
    // not for the parser.
    EXPECT_EQ(page.NextContinuationToken, "Q2F0cy9jMDIuanBn+/=");
    ASSERT_EQ(page.Objects.size(), 1u);
}

TEST(ListObjectsV2ParserTest, KeysWithEntitiesAndUtf8ComeBackAsTheirBytes) {
    const S3ListPage page = ListObjectsV2Parser::Parse(Listing(
        "<IsTruncated>false</IsTruncated>"
        "<Contents><Key>Old &amp; New/a&lt;b&gt; &#x263A; \xc3\xbc.jpg</Key><Size>7</Size></Contents>"));
    ASSERT_EQ(page.Objects.size(), 1u);
    // Named entities, a numeric reference and raw UTF-8 all end as plain bytes: "&#x263A;" becomes
    // the three bytes e2 98 ba, while c3 bc passes through unchanged.
    EXPECT_EQ(page.Objects[0].Key, "Old & New/a<b> \xe2\x98\xba \xc3\xbc.jpg");
}

TEST(ListObjectsV2ParserTest, EmptyBucketGivesNoEntries) {
    const S3ListPage page =
        ListObjectsV2Parser::Parse(Listing("<KeyCount>0</KeyCount><IsTruncated>false</IsTruncated>"));
    EXPECT_TRUE(page.Objects.empty());
    EXPECT_FALSE(page.IsTruncated);
}

// Both a folder summary and an owner inside an entry hold text that a search by element name alone
// could pick up. Only a Key directly within Contents may make an entry, so the result is one
// object and not two.
TEST(ListObjectsV2ParserTest, NestedPrefixesAndOwnersAreNotTakenForEntries) {
    const S3ListPage page = ListObjectsV2Parser::Parse(
        Listing("<IsTruncated>false</IsTruncated><CommonPrefixes><Prefix>Cats/</Prefix></CommonPrefixes>"
                "<Contents><Key>a</Key><Size>1</Size><Owner><ID>42</ID></Owner></Contents>"));
    ASSERT_EQ(page.Objects.size(), 1u);
    EXPECT_EQ(page.Objects[0].Key, "a");
}

struct BadListingCase {
    std::string Name;
    std::string Body;
};

// GoogleTest finds this through argument-dependent lookup and prints the case by name in failure
// messages. It has to stay in the same namespace as the struct.
void PrintTo(const BadListingCase& c, std::ostream* os) {
    *os << c.Name;
}

class BadListingTest : public testing::TestWithParam<BadListingCase> {};

// The body is parsed directly, without Listing, so that cases can leave out the surrounding
// document. The text check makes sure the message says what could not be read, not just that
// something was invalid.
TEST_P(BadListingTest, IsRefusedAsAnInvalidResponse) {
    try {
        ListObjectsV2Parser::Parse(GetParam().Body);
        ADD_FAILURE() << "the listing was accepted";
    } catch (const ObjectStorageError& error) {
        EXPECT_EQ(error.ErrorCode(), "InvalidResponse");
        EXPECT_NE(std::string(error.what()).find("listing"), std::string::npos) << error.what();
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. CutShort keeps 150 characters, which end right after the "<" that opens MaxKeys; a
// change to the fixed head in Listing moves that cut. "12x" must not be read as 12, nor -1 wrap to
// a huge unsigned size. A truncated page without a token is refused because a caller could not ask
// for the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadListingTest,
    testing::Values(
        BadListingCase{"Empty", ""},
        BadListingCase{"CutShort",
                       Listing("<IsTruncated>false</IsTruncated><Contents><Key>a</Key>").substr(0, 150)},
        BadListingCase{"ErrorDocument", "<Error><Code>AccessDenied</Code><Message>no</Message></Error>"},
        BadListingCase{"SizeNotANumber", Listing("<Contents><Key>a</Key><Size>12x</Size></Contents>")},
        BadListingCase{"NegativeSize", Listing("<Contents><Key>a</Key><Size>-1</Size></Contents>")},
        BadListingCase{"EntryWithoutKey", Listing("<Contents><Size>1</Size></Contents>")},
        BadListingCase{"TruncatedWithoutToken", Listing("<IsTruncated>true</IsTruncated>")},
        BadListingCase{"TruncatedNotABoolean", Listing("<IsTruncated>yes</IsTruncated>")}),
    [](const testing::TestParamInfo<BadListingCase>& param) { return param.param.Name; });
