// The uploader's parts that need no server: what it collects, what it refuses, how it reads the
// level list, the manifest and the house ads document.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/LevelImageService.h"
#include "content/LevelImageServiceOptions.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Settings.h"
#include "platform/ads/HouseAdCatalogue.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/tools/content/ToolRun.h"
#include "tests/tools/uploader/SmallContent.h"
#include "tools/picturetool/JpegCodec.h"
#include "tools/uploader/BucketCheck.h"
#include "tools/uploader/ContentCheck.h"
#include "tools/uploader/ContentDigest.h"
#include "tools/uploader/ContentFolder.h"
#include "tools/uploader/RemoteConfigDocument.h"

using namespace tessera::tools;
using namespace tessera::tools::test;
namespace fs = std::filesystem;

namespace {

// One table row for both parameterised suites. Name also becomes the gtest case name, so it must
// be unique within its suite and hold only letters, digits and underscores. ErrorFragment is
// matched as a substring. BadLevelsTest has no branch for an empty fragment, and since an empty
// string is found in any text, a row without one would pass there whatever happened.
struct NamedText {
    std::string Name;
    std::string Text;
    std::string ErrorFragment;  // empty: accepted
};

// gtest finds this by argument-dependent lookup when it describes a parameter, so it has to stay
// in the same namespace as NamedText.
void PrintTo(const NamedText& c, std::ostream* os) {
    *os << c.Name;
}

// Turns a throw into text that can be compared: the message of an engine Error, or an empty string
// when the call returns normally. Exceptions of other types are not caught here and fail the test
// through gtest.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const tessera::engine::Error& error) {
        return error.what();
    }
    return {};
}

// Keeps the order of the items, so comparing the result with a list checks the sorting as well as
// the contents.
std::vector<std::string> Keys(const std::vector<ContentItem>& items) {
    std::vector<std::string> keys;
    for (const auto& item : items) {
        keys.push_back(item.Key);
    }
    return keys;
}

}  // namespace

class RemoteConfigDocumentTest : public testing::TestWithParam<NamedText> {};

TEST_P(RemoteConfigDocumentTest, AcceptsOnlyKnownAdKindNamesUnderBothKeys) {
    const std::string error = ErrorOf([] { RemoteConfigDocument::Validate(GetParam().Text); });
    // Acceptance needs its own branch, because searching for an empty fragment succeeds at
    // position 0 in any error text.
    if (GetParam().ErrorFragment.empty()) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_NE(error.find(GetParam().ErrorFragment), std::string::npos) << error;
    }
}

// The rows keep to one fault each, so the fragment can only come from the check under test.
// NumberInsteadOfName, for example, has a good "AdType", which forces the failure onto the second
// key, and NameInOtherCase differs from an accepted name only in its first letter, which pins the
// comparison as case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigDocumentTest,
    testing::Values(
        NamedText{"BothKnown", R"({"AdType": "Interstitial2", "SecondaryAdType": "Reward4"})", ""},
        NamedText{"OtherMembersLeftAlone",
                  R"({"AdType": "Reward1", "SecondaryAdType": "Interstitial1", "Later": 1})", ""},
        NamedText{"NotJson", R"({"AdType": )", "not valid JSON"},
        NamedText{"NotAnObject", R"(["Interstitial2"])", "not a JSON object"},
        NamedText{"NoSecondary", R"({"AdType": "Interstitial2"})", "no \"SecondaryAdType\""},
        NamedText{"UnknownName", R"({"AdType": "Banner", "SecondaryAdType": "Reward4"})",
                  "\"AdType\" is \"Banner\", not an ad kind name"},
        NamedText{"NameInOtherCase", R"({"AdType": "interstitial2", "SecondaryAdType": "Reward4"})",
                  "not an ad kind name"},
        NamedText{"NumberInsteadOfName", R"({"AdType": "Reward4", "SecondaryAdType": 3})",
                  "\"SecondaryAdType\" is 3"}),
    [](const testing::TestParamInfo<NamedText>& param) { return param.param.Name; });

// A plain TEST may share the name of the parameterised suite, because gtest registers that one
// with its instantiation prefix, as "Cases/RemoteConfigDocumentTest".
TEST(RemoteConfigDocumentTest, ShippedDocumentIsValid) {
    const auto bytes = ReadBytes(fs::path(TESSERA_SOURCE_DIR) / "content" / "remote-config.json");
    // Stops on an empty read, so that a file that wasn't found isn't reported as a fault in the
    // document.
    ASSERT_FALSE(bytes.empty());
    EXPECT_NO_THROW(RemoteConfigDocument::Validate(std::string(bytes.begin(), bytes.end())));
}

TEST(ContentFolderTest, CollectsPicturesMusicAndConfigUnderTheirKeysInKeyOrder) {
    tessera::tests::ScratchDirectory scratch;
    const SmallContent content = MakeSmallContent(scratch.Path());
    // Three files that must not be collected: a marker that is passed over silently, a file of the
    // wrong type inside a category, and a picture that lies outside any category. Only the last
    // two may turn up in skipped, which is why its size is expected to be 2.
    WriteBytes(content.ContentDirectory / "pictures" / ".done", {});
    WriteBytes(content.ContentDirectory / "pictures" / "Cats" / "notes.txt", {'x'});
    WriteBytes(content.ContentDirectory / "pictures" / "loose.jpg", SmallJpeg(1));

    std::vector<std::string> skipped;
    const auto items =
        ContentFolder::Collect({content.ContentDirectory, content.RemoteConfig, "staging/", content.HouseAds}, skipped);
    // Key order is by byte value, so the capitals of "Cats" and "Old Town" come before the
    // lower-case "config" and "music". The indexes 4 and 6 used below depend on this order.
    EXPECT_EQ(Keys(items), (std::vector<std::string>{"staging/Cats/p01.jpg", "staging/Cats/p02.jpg",
                                                     "staging/Old Town/p01.jpg", "staging/Old Town/p02.jpg",
                                                     "staging/config/house-ads.json",
                                                     "staging/config/remote-config.json", "staging/music"}));
    EXPECT_EQ(items[4].Kind, ContentKind::HouseAds);
    // The bundle's key has no extension although the local file is music.zip, so the path is
    // checked apart from the key.
    EXPECT_EQ(items[6].Path, content.ContentDirectory / "music.zip");
    EXPECT_EQ(items[6].Kind, ContentKind::MusicBundle);
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NE(skipped[0].find("notes.txt"), std::string::npos) << skipped[0];
    EXPECT_NE(skipped[1].find("loose.jpg"), std::string::npos) << skipped[1];
}

// The removals add up: nothing is put back, and each step expects the message for the part removed
// last. This pins the order of the checks in Collect, from the picture folder through the
// pictures, the music and the remote config to the house ads. Reordering those checks, or these
// steps, breaks the test.
TEST(ContentFolderTest, MissingPartsAreNamed) {
    tessera::tests::ScratchDirectory scratch;
    const SmallContent content = MakeSmallContent(scratch.Path());
    const ContentSources sources{content.ContentDirectory, content.RemoteConfig, "", content.HouseAds};
    std::vector<std::string> skipped;

    fs::remove(content.HouseAds);
    EXPECT_NE(ErrorOf([&] { ContentFolder::Collect(sources, skipped); }).find("house-ads.json is missing"),
              std::string::npos);

    fs::remove(content.RemoteConfig);
    EXPECT_NE(
        ErrorOf([&] { ContentFolder::Collect(sources, skipped); }).find("remote-config.json is missing"),
        std::string::npos);
    fs::remove(content.ContentDirectory / "music.zip");
    EXPECT_NE(ErrorOf([&] { ContentFolder::Collect(sources, skipped); }).find("music.zip is missing"),
              std::string::npos);
    fs::remove_all(content.ContentDirectory / "pictures");
    // The folder is made again with an empty category, so that the complaint is about absent
    // pictures and not about an absent folder.
    fs::create_directories(content.ContentDirectory / "pictures" / "Cats");
    EXPECT_NE(ErrorOf([&] { ContentFolder::Collect(sources, skipped); }).find("no level pictures"),
              std::string::npos);
    fs::remove_all(content.ContentDirectory);
    EXPECT_NE(ErrorOf([&] { ContentFolder::Collect(sources, skipped); }).find("picture folder"),
              std::string::npos);
}

TEST(BucketCheckTest, LevelsNameTheirPictureByCategoryAndImage) {
    tessera::tests::ScratchDirectory scratch;
    // The second level has no "Id" and must still be accepted, and "SizeX" is a member the check
    // has no use for. Its image "t 2" shows that a space goes into the key as it is, without
    // escaping.
    const std::string text = R"([{"Id": "a1", "Category": "Cats", "Image": "c01", "SizeX": 4},
                                 {"Category": "Old Town", "Image": "t 2"}])";
    WriteBytes(scratch.Path() / "Levels.json", {text.begin(), text.end()});
    const auto expected = BucketCheck::FromLevels(scratch.Path() / "Levels.json");
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(expected[0].Key, "Cats/c01.jpg");
    EXPECT_EQ(expected[0].Reason, "level a1");
    EXPECT_EQ(expected[1].Key, "Old Town/t 2.jpg");
}

class BadLevelsTest : public testing::TestWithParam<NamedText> {};

TEST_P(BadLevelsTest, IsRefusedNamingTheFault) {
    tessera::tests::ScratchDirectory scratch;
    // GetParam returns a reference, so both iterators belong to the same string.
    WriteBytes(scratch.Path() / "Levels.json", {GetParam().Text.begin(), GetParam().Text.end()});
    const std::string error = ErrorOf([&] { BucketCheck::FromLevels(scratch.Path() / "Levels.json"); });
    EXPECT_NE(error.find(GetParam().ErrorFragment), std::string::npos) << error;
}

// The position in "level 0 (x1)" counts from 0 and is followed by the level's Id. ImageWithSlash
// matters because keys are built by joining: "Cats" and "../up" would give "Cats/../up.jpg", which
// is no longer a category and an image.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelsTest,
    testing::Values(NamedText{"NotJson", "[{", "not valid JSON"},
                    NamedText{"NotAnArray", R"({"Levels": []})", "not a JSON array"},
                    NamedText{"LevelWithoutImage", R"([{"Id": "x1", "Category": "Cats"}])",
                              "level 0 (x1) has no usable \"Image\""},
                    NamedText{"ImageWithSlash", R"([{"Id": "x1", "Category": "Cats", "Image": "../up"}])",
                              "has no usable \"Image\""},
                    NamedText{"CategoryNotAString", R"([{"Id": "x1", "Category": 3, "Image": "a"}])",
                              "has no usable \"Category\""}),
    [](const testing::TestParamInfo<NamedText>& param) { return param.param.Name; });

TEST(BucketCheckTest, ShippedManifestNamesAtLeastFourCategoriesOfEight) {
    const auto expected =
        BucketCheck::FromManifest(fs::path(TESSERA_SOURCE_DIR) / "content" / "pictures.json");
    std::map<std::string, int> perCategory;
    for (const auto& object : expected) {
        // Has to come before the count: a key accepted here contains a slash, so the substr below
        // yields the category, "Cats" for "Cats/c01.jpg". Without a slash, find would return npos
        // and the whole key would be counted as a category.
        ASSERT_TRUE(BucketCheck::IsPictureKey(object.Key)) << object.Key;
        ++perCategory[object.Key.substr(0, object.Key.find('/'))];
    }
    EXPECT_GE(perCategory.size(), 4u);
    for (const auto& [category, count] : perCategory) {
        EXPECT_GE(count, 8) << category;
    }
}

TEST(BucketCheckTest, ShippedHouseAdsShowOnlyPicturesTheManifestBuilds) {
    const fs::path content = fs::path(TESSERA_SOURCE_DIR) / "content";
    std::set<std::string> built;
    for (const auto& object : BucketCheck::FromManifest(content / "pictures.json")) {
        built.insert(object.Key);
    }
    const auto pictures = BucketCheck::FromHouseAds(content / "house-ads.json");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(pictures.empty());
    for (const auto& object : pictures) {
        EXPECT_TRUE(built.contains(object.Key)) << object.Reason << " shows " << object.Key;
    }
    // The two ad units the advertising configuration names.
    const auto bytes = ReadBytes(content / "house-ads.json");
    const auto catalogue = tessera::platform::HouseAdCatalogue::Parse(std::string(bytes.begin(), bytes.end()));
    // ASSERT and not EXPECT, because the next line dereferences the result and must not be reached
    // with a null pointer. The same holds for the rewarded unit.
    ASSERT_NE(catalogue.FindUnit("house-interstitial"), nullptr);
    EXPECT_EQ(catalogue.FindUnit("house-interstitial")->Format, tessera::platform::AdFormat::Interstitial);
    ASSERT_NE(catalogue.FindUnit("house-rewarded"), nullptr);
    EXPECT_EQ(catalogue.FindUnit("house-rewarded")->Format, tessera::platform::AdFormat::Rewarded);
    // Every creative speaks the game's ten languages.
    for (const auto& creative : catalogue.Creatives) {
        // EXPECT lets the loop go on, so one run lists all the missing translations with their
        // creative and language.
        for (const std::string language : {"en", "ru", "fr", "de", "it", "ja", "pl", "es", "tr", "zh-Hans"}) {
            EXPECT_TRUE(creative.Title.ByLanguage.contains(language)) << creative.Id << " title, " << language;
            EXPECT_TRUE(creative.Text.ByLanguage.contains(language)) << creative.Id << " text, " << language;
        }
    }
}

TEST(ContentCheckTest, ABrokenHouseAdsDocumentIsRefusedBeforeItGoes) {
    // The document is well-formed JSON with the expected outer members, so the refusal has to come
    // from reading the unit and not from the parser.
    const std::string broken = R"({"Creatives": [], "Units": [{"Id": "u", "Format": "Banner", "Creatives": []}]})";
    const std::string error =
        ErrorOf([&] { ContentCheck::Check(ContentKind::HouseAds, {broken.begin(), broken.end()}); });
    EXPECT_NE(error.find("\"Format\" is \"Banner\""), std::string::npos) << error;
}

TEST(BucketCheckTest, OnlyCategoryAndImageKeysCountAsPictures) {
    EXPECT_TRUE(BucketCheck::IsPictureKey("Cats/c01.jpg"));
    EXPECT_TRUE(BucketCheck::IsPictureKey("Old Town/a b.jpg"));
    // Each key breaks the category/image.jpg form in its own way: "music" and "c01.jpg" have no
    // category, "/c01.jpg" has an empty one, "Cats/.jpg" has an empty image name, the "tests/" key
    // has too many parts, and ".jpeg" is not the extension used.
    for (const std::string key : {"music", "config/remote-config.json", "c01.jpg", "/c01.jpg", "Cats/.jpg",
                                  "tests/1-2/Cats/c01.jpg", "Cats/c01.jpeg"}) {
        EXPECT_FALSE(BucketCheck::IsPictureKey(key)) << key;
    }
}

TEST(ContentDigestTest, EntityTagsThatAreAPlainMd5GiveIt) {
    EXPECT_EQ(ContentDigest::Md5Hex(std::vector<std::uint8_t>{'a'}), "0cc175b9c0f1b6a831c399e269772661");
    // Quotes are dropped and capitals lowered, so the result can be compared directly with what
    // Md5Hex returns for local bytes.
    EXPECT_EQ(ContentDigest::Md5FromETag("\"0CC175B9C0F1B6A831C399E269772661\""),
              "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(ContentDigest::Md5FromETag("0cc175b9c0f1b6a831c399e269772661"),
              "0cc175b9c0f1b6a831c399e269772661");
    // A tag with a part count after the dash is not the MD5 of the whole object. The empty result
    // means that no digest is known, so it must not be taken for a mismatch.
    EXPECT_EQ(ContentDigest::Md5FromETag("\"0cc175b9c0f1b6a831c399e269772661-2\""), "");  // multipart
    EXPECT_EQ(ContentDigest::Md5FromETag(""), "");
}

TEST(UploaderCommandLineTest, WrongCommandLinesExitWithTwoAndTheUsage) {
    // In turn: no command, an unknown command, a misspelt option, an option without its value, and
    // a command given without its arguments.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"sync"}, {"upload", "--contnet", "x"}, {"upload", "--content"}, {"check"}}) {
        const ToolRun run = RunTool(TESSERA_UPLOADER, arguments);
        EXPECT_EQ(run.ExitCode, 2) << run.Err;
        EXPECT_NE(run.Err.find("usage:"), std::string::npos) << run.Err;
    }
}

TEST(UploaderCommandLineTest, MissingContentFailsWithOneNamingIt) {
    tessera::tests::ScratchDirectory scratch;
    // The command line itself is well formed, so the status is 1 for bad content and not the 2 of
    // a usage error.
    const ToolRun run =
        RunTool(TESSERA_UPLOADER, {"upload", "--content", (scratch.Path() / "none").string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("none/pictures is missing (scripts/content builds it)"), std::string::npos)
        << run.Err;
}

namespace {

// A plain grey picture: tiny as a JPEG whatever its size.
std::vector<std::uint8_t> GreyJpeg(int width, int height) {
    // Four bytes a pixel, all 128, alpha included. The cast comes first so that the product is
    // computed in size_t and not in int.
    Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 128)};
    return JpegCodec::Encode(picture, 80);
}

// Decodes through the game's own service with the limit from the settings, giving the text the
// uploader's check is compared with.
std::string GameRefusal(const std::vector<std::uint8_t>& bytes) {
    return ErrorOf([&] {
        tessera::content::LevelImageService::DecodeImage(
            bytes, tessera::content::LevelImageServiceOptions::FromSettings().MaxPicturePixels);
    });
}

}  // namespace

TEST(ContentCheckTest, PicturesAreRefusedExactlyWhenAndWhyTheGameRefusesThem) {
    const std::vector<std::uint8_t> start = {0xFF, 0xD8};
    // The first two rows bracket the default limit: 4096 x 4096 is 16777216 pixels and must pass,
    // while 4097 x 4096 is 16781312 and must not. The third row holds only the JPEG start marker,
    // so there are no dimensions to read.
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Refusal;  // empty: accepted
    } cases[] = {
        {"at the limit", GreyJpeg(4096, 4096), ""},
        {"one column over", GreyJpeg(4097, 4096), "The picture declares 4097 x 4096 pixels, more than the limit"},
        {"start marker only", start, "header can't be read"},
        {"small", GreyJpeg(64, 32), ""},
    };
    for (const auto& c : cases) {
        const std::string refusal = ErrorOf([&] { ContentCheck::Check(ContentKind::Picture, c.Bytes); });
        // Compares the full messages, so the uploader has to give the same reason in the same
        // words as the game, not merely the same verdict.
        EXPECT_EQ(refusal, GameRefusal(c.Bytes)) << c.Name;
        if (*c.Refusal == '\0') {
            EXPECT_EQ(refusal, "") << c.Name;
        } else {
            EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << c.Name << ": " << refusal;
        }
    }
}

TEST(ContentCheckTest, PictureLimitIsTheGamesSetting) {
    const auto picture = GreyJpeg(64, 32);
    // One less than the 64 x 32 = 2048 pixels of the picture, so it is refused by the narrowest
    // margin.
    tessera::engine::Settings::Set("PictureMaxPixels", "2047");
    const std::string refusal = ErrorOf([&] { ContentCheck::Check(ContentKind::Picture, picture); });
    // Put back before the expectations, because the setting is shared by the whole process. The
    // same picture must then be accepted, which shows that the limit is read anew at each check
    // and not remembered.
    tessera::engine::Settings::Set("PictureMaxPixels", "");
    EXPECT_NE(refusal.find("more than the limit of 2047 pixels"), std::string::npos) << refusal;
    EXPECT_EQ(ErrorOf([&] { ContentCheck::Check(ContentKind::Picture, picture); }), "");
}
