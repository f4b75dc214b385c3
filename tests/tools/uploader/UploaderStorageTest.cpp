// The uploader and its bucket check as scripts/play runs them, against the real local server. Each
// test works under a key prefix of its own, so the game's own objects are never touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/s3/ObjectStorageClient.h"
#include "tests/content/TestPictures.h"
#include "tests/platform/s3/LocalStorage.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/tools/content/ToolRun.h"
#include "tests/tools/uploader/SmallContent.h"
#include "tools/uploader/ContentDigest.h"

using namespace tessera;
using namespace tessera::tools::test;
namespace fs = std::filesystem;

namespace {

// Splits at newlines and drops them; a newline at the very end does not add an empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The per-object lines of one run, "uploaded"/"unchanged" and the key, in output order.
std::vector<std::pair<std::string, std::string>> Outcomes(const ToolRun& run) {
    std::vector<std::pair<std::string, std::string>> outcomes;
    for (const auto& line : Lines(run.Out)) {
        for (const std::string word : {"uploaded", "unchanged"}) {
            // The word must open the line and be followed by a space, so the closing summary,
            // which begins with a number as in "7 uploaded, 0 unchanged", is not taken for an
            // object.
            if (line.starts_with(word + " ")) {
                // Drops the word and the padding after it, then cuts at " (" rather than at the
                // first space, because keys such as "Old Town/p01.jpg" contain spaces. Without "
                // (" the rest of the line is the key.
                std::string key = line.substr(word.size());
                key.erase(0, key.find_first_not_of(' '));
                key = key.substr(0, key.find(" ("));
                outcomes.emplace_back(word, key);
            }
        }
    }
    return outcomes;
}

// Runs the uploader as a separate process and looks at the bucket through a client of its own, so
// results are judged by what was stored as well as by what the tool printed. SetUp must have
// chosen the prefix before Upload, Check or AllKeys is called.
class UploaderStorageTest : public testing::Test {
protected:
    void SetUp() override {
        // Comes before the prefix is set: if it leaves SetUp early, the prefix stays empty and
        // TearDown has nothing to delete.
        TESSERA_REQUIRE_LOCAL_STORAGE();
        // Static because GoogleTest makes a new fixture object for each test. The process id keeps
        // test programs running side by side apart, and the closing slash keeps the prefix ending
        // in "-1/" from also matching "-10/".
        static int counter = 0;
        _prefix = "tests/" + std::to_string(::getpid()) + "-uploader-" + std::to_string(++counter) + "/";
    }
    void TearDown() override {
        // An empty prefix would list the whole bucket, and the loop below would then delete
        // objects that belong to others. Storage that no longer answers is left alone.
        if (!_prefix.empty() && tests::StorageAnswers()) {
            for (const auto& object : Client().ListObjectsV2(tests::StorageBucket(), _prefix)) {
                Client().DeleteObject(tests::StorageBucket(), object.Key);
            }
        }
    }

    const platform::S3Client& Client() { return _storage.Client(); }

    ToolRun Upload(const SmallContent& content) {
        return RunTool(TESSERA_UPLOADER,
                       {"upload", "--content", content.ContentDirectory.string(), "--remote-config",
                        content.RemoteConfig.string(), "--house-ads", content.HouseAds.string(), "--prefix",
                        _prefix});
    }
    // The sources are the options that say what should be in the bucket, --levels and --manifest
    // with their paths, and go after the common arguments.
    ToolRun Check(const std::vector<std::string>& sources) {
        std::vector<std::string> arguments{"check", "--prefix", _prefix};
        arguments.insert(arguments.end(), sources.begin(), sources.end());
        return RunTool(TESSERA_UPLOADER, arguments);
    }

    // Every key the small content puts in the bucket, in key order.
    std::vector<std::string> AllKeys(const SmallContent& content) const {
        std::vector<std::string> keys;
        for (const auto& key : content.PictureKeys) {
            keys.push_back(_prefix + key);
        }
        // These three keys do not come from the picture list, and music.zip is stored under plain
        // "music". With the four pictures they make the 7 objects the summaries count.
        keys.push_back(_prefix + "config/house-ads.json");
        keys.push_back(_prefix + "config/remote-config.json");
        keys.push_back(_prefix + "music");
        // Tests compare the tool's output line by line, so the order matters. Sorting goes by byte
        // value, which puts the capitals of "Cats" and "Old Town" before "config" and "music".
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // Pairs each key with the same outcome, in the form Outcomes returns, so a whole run can be
    // compared at once.
    std::vector<std::pair<std::string, std::string>> All(const std::string& outcome,
                                                         const std::vector<std::string>& keys) const {
        std::vector<std::pair<std::string, std::string>> expected;
        for (const auto& key : keys) {
            expected.emplace_back(outcome, key);
        }
        return expected;
    }

    tessera::tests::ScratchDirectory _scratch;
    std::string _prefix;

private:
    // Belongs to the fixture and so outlives the test body, which lets TearDown clean up through
    // it.
    platform::ObjectStorageClient _storage{tests::StorageCredentials(),
                                           tests::FastConfig(tests::StorageEndpoint())};
};

}  // namespace

TEST_F(UploaderStorageTest, FirstRunUploadsEverythingAndASecondRunLeavesEverythingUnchanged) {
    const SmallContent content = MakeSmallContent(_scratch.Path());
    const auto keys = AllKeys(content);

    const ToolRun first = Upload(content);
    ASSERT_EQ(first.ExitCode, 0) << first.Out << first.Err;
    EXPECT_EQ(Outcomes(first), All("uploaded", keys)) << first.Out;
    EXPECT_NE(first.Out.find("7 uploaded, 0 unchanged, 0 failed"), std::string::npos) << first.Out;

    // The bucket holds the files' bytes exactly, with their digest beside them.
    const auto picture = Client().GetObject(tests::StorageBucket(), _prefix + "Old Town/p02.jpg");
    const auto local = ReadBytes(content.ContentDirectory / "pictures" / "Old Town" / "p02.jpg");
    EXPECT_EQ(picture.Content, local);
    // Fatal, because the next check reads the first metadata entry.
    ASSERT_FALSE(picture.Metadata.empty());
    EXPECT_EQ(picture.Metadata[0],
              std::make_pair(std::string("x-amz-meta-sha256"), tools::ContentDigest::Sha256Hex(local)));
    EXPECT_EQ(Client().GetObject(tests::StorageBucket(), _prefix + "music").Content,
              ReadBytes(content.ContentDirectory / "music.zip"));
    EXPECT_EQ(Client().GetObject(tests::StorageBucket(), _prefix + "config/house-ads.json").Content,
              ReadBytes(content.HouseAds));

    // Nothing on disk has changed since the first run, so each object must be recognised as
    // already stored.
    const ToolRun second = Upload(content);
    ASSERT_EQ(second.ExitCode, 0) << second.Out << second.Err;
    EXPECT_EQ(Outcomes(second), All("unchanged", keys)) << second.Out;
    EXPECT_NE(second.Out.find("0 uploaded, 7 unchanged, 0 failed"), std::string::npos) << second.Out;
}

TEST_F(UploaderStorageTest, ChangingOneFileUploadsOnlyThatFile) {
    const SmallContent content = MakeSmallContent(_scratch.Path());
    ASSERT_EQ(Upload(content).ExitCode, 0);
    // Seed 99 is not among the seeds 1 to 4 used for the content, so these bytes differ from the
    // picture they replace.
    const auto changed = SmallJpeg(99);
    WriteBytes(content.ContentDirectory / "pictures" / "Cats" / "p02.jpg", changed);

    const ToolRun run = Upload(content);
    ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    auto expected = All("unchanged", AllKeys(content));
    // Changes one entry in place, which keeps the key order and also requires the other six to be
    // reported as unchanged.
    for (auto& [outcome, key] : expected) {
        if (key == _prefix + "Cats/p02.jpg") {
            outcome = "uploaded";
        }
    }
    EXPECT_EQ(Outcomes(run), expected) << run.Out;
    EXPECT_EQ(Client().GetObject(tests::StorageBucket(), _prefix + "Cats/p02.jpg").Content, changed);
}

// One object already in the bucket before the upload: whether its bytes equal the local file's,
// and the word the tool should print for it. Name also becomes part of the test's name.
struct StoredBeforeCase {
    std::string Name;
    bool SameBytes;
    std::string Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the struct's raw bytes.
void PrintTo(const StoredBeforeCase& c, std::ostream* os) {
    *os << c.Name;
}

// Adds the parameter to the storage fixture, so each case also gets its own prefix and cleanup.
class UploaderStoredBeforeTest : public UploaderStorageTest,
                                 public testing::WithParamInterface<StoredBeforeCase> {};

// An object put by something else carries no digest of ours: its entity tag (the MD5 of a single
// PUT) decides, and bytes of the same size that differ still go.
TEST_P(UploaderStoredBeforeTest, ObjectWithoutOurDigestIsJudgedByItsEntityTag) {
    const SmallContent content = MakeSmallContent(_scratch.Path());
    const fs::path file = content.ContentDirectory / "pictures" / "Cats" / "p01.jpg";
    std::vector<std::uint8_t> stored = ReadBytes(file);
    if (!GetParam().SameBytes) {
        // Flips some bits of one byte in the middle. The length stays the same, so comparing sizes
        // alone could not tell the two apart.
        stored[stored.size() / 2] ^= 0x5a;
    }
    // Has to happen before the upload, so that the tool meets an object it did not put there
    // itself.
    Client().PutObject(tests::StorageBucket(), _prefix + "Cats/p01.jpg", stored, {});

    const ToolRun run = Upload(content);
    ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    const auto outcomes = Outcomes(run);
    // Searches for just this object's pair; the other six are new to the bucket and are reported
    // as well.
    EXPECT_NE(std::find(outcomes.begin(), outcomes.end(),
                        std::make_pair(GetParam().Expected, _prefix + "Cats/p01.jpg")),
              outcomes.end())
        << run.Out;
    // Holds in both cases: the object either matched already or has been replaced by the local
    // file.
    EXPECT_EQ(Client().GetObject(tests::StorageBucket(), _prefix + "Cats/p01.jpg").Content, ReadBytes(file));
}

INSTANTIATE_TEST_SUITE_P(Cases, UploaderStoredBeforeTest,
                         testing::Values(StoredBeforeCase{"SameBytes", true, "unchanged"},
                                         StoredBeforeCase{"SameSizeOtherBytes", false, "uploaded"}),
                         [](const testing::TestParamInfo<StoredBeforeCase>& param) {
                             // The case name becomes the test's suffix, so it may hold only
                             // letters, digits and underscores.
                             return param.param.Name;
                         });

TEST_F(UploaderStorageTest, BrokenPictureIsRefusedNamedAndKeptOutWhileTheRestGoes) {
    const SmallContent content = MakeSmallContent(_scratch.Path());
    auto broken = SmallJpeg(5);
    // Keeps the first third, so the file still starts like a JPEG but its picture data breaks off.
    broken.resize(broken.size() / 3);
    WriteBytes(content.ContentDirectory / "pictures" / "Cats" / "p01.jpg", broken);

    const ToolRun run = Upload(content);
    // One refused picture is enough for exit code 1, even though the other six objects are stored.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find(_prefix + "Cats/p01.jpg"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("6 uploaded, 0 unchanged, 1 failed"), std::string::npos) << run.Out;
    // The prefix was empty before this run, so finding no object here means the broken file was
    // not sent.
    EXPECT_FALSE(Client().HeadObject(tests::StorageBucket(), _prefix + "Cats/p01.jpg").has_value());
}

TEST_F(UploaderStorageTest, PictureDeclaringTooManyPixelsIsRefusedNamedAndTheRestGoes) {
    const SmallContent content = MakeSmallContent(_scratch.Path());
    // An ordinary small file whose header declares 60000 x 60000 pixels (14 GB decoded).
    WriteBytes(content.ContentDirectory / "pictures" / "Cats" / "p01.jpg",
               tests::WithDeclaredSize(SmallJpeg(5), 60000, 60000));

    const ToolRun run = Upload(content);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find(_prefix + "Cats/p01.jpg"), std::string::npos) << run.Err;
    // The message has to give the declared size as well as the key, so that the reader can see why
    // such a small file was refused.
    EXPECT_NE(run.Err.find("declares 60000 x 60000 pixels, more than the limit"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("6 uploaded, 0 unchanged, 1 failed"), std::string::npos) << run.Out;
    EXPECT_FALSE(Client().HeadObject(tests::StorageBucket(), _prefix + "Cats/p01.jpg").has_value());
}

TEST_F(UploaderStorageTest, UnreachableStorageFailsClearlyWithoutShowingTheSecret) {
    const SmallContent content = MakeSmallContent(_scratch.Path());
    // Starting the tool through env sets the endpoint for that process alone; the fixture's client
    // and the other tests keep theirs. Port 1 on the loopback address normally has no listener, so
    // connections are refused at once instead of waiting for a timeout.
    const ToolRun run =
        RunTool("/usr/bin/env", {"TESSERA_STORAGEENDPOINT=http://127.0.0.1:1", TESSERA_UPLOADER, "upload",
                                 "--content", content.ContentDirectory.string(), "--remote-config",
                                 content.RemoteConfig.string(), "--house-ads", content.HouseAds.string(),
                                 "--prefix", _prefix});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("ConnectionFailed"), std::string::npos) << run.Err;
    // The count covers all seven objects, so a failed connection is reported for each of them and
    // not just for the first.
    EXPECT_NE(run.Err.find("7 of 7 objects failed"), std::string::npos) << run.Err;
    // The key is searched for in both streams, since an error message could repeat the settings it
    // was given.
    const std::string secret = tests::StorageCredentials().SecretKey();
    EXPECT_EQ(run.Out.find(secret), std::string::npos);
    EXPECT_EQ(run.Err.find(secret), std::string::npos);
}

TEST_F(UploaderStorageTest, CheckPassesWhenEveryLevelsPictureIsThereAndNamesAMissingOne) {
    const SmallContent content = MakeSmallContent(_scratch.Path());
    ASSERT_EQ(Upload(content).ExitCode, 0);
    const fs::path levels = _scratch.Path() / "Levels.json";
    // Three levels name three of the four pictures. Together with the two configuration documents
    // and the music that makes 6 expected objects, which leaves Old Town/p02.jpg as the 1 extra.
    const std::string levelsText = R"([
        {"Id": "cats_1", "Category": "Cats", "Image": "p01", "Index": 0},
        {"Id": "cats_2", "Category": "Cats", "Image": "p02", "Index": 1},
        {"Id": "town_1", "Category": "Old Town", "Image": "p01", "Index": 0}])";
    WriteBytes(levels, {levelsText.begin(), levelsText.end()});

    const ToolRun passing = Check({"--levels", levels.string()});
    // An extra object is listed but does not make the check fail.
    EXPECT_EQ(passing.ExitCode, 0) << passing.Out << passing.Err;
    EXPECT_NE(passing.Out.find("6 of 6 expected objects present, 0 missing, 1 extra"), std::string::npos)
        << passing.Out;
    EXPECT_NE(passing.Out.find("extra   " + _prefix + "Old Town/p02.jpg"), std::string::npos) << passing.Out;

    // Removes a picture that the level cats_2 needs, so the same check must now fail and name both
    // the key and the level.
    Client().DeleteObject(tests::StorageBucket(), _prefix + "Cats/p02.jpg");
    const ToolRun failing = Check({"--levels", levels.string()});
    EXPECT_EQ(failing.ExitCode, 1);
    EXPECT_NE(failing.Out.find("missing " + _prefix + "Cats/p02.jpg (level cats_2)"), std::string::npos)
        << failing.Out;
    // The error stream gives the key without the prefix, while the listing on standard output
    // includes it.
    EXPECT_NE(failing.Err.find("lacks 1 object: Cats/p02.jpg"), std::string::npos) << failing.Err;
}

TEST_F(UploaderStorageTest, CheckTakesTheManifestAndTheLevelsTogether) {
    const SmallContent content = MakeSmallContent(_scratch.Path());
    ASSERT_EQ(Upload(content).ExitCode, 0);
    const fs::path levels = _scratch.Path() / "Levels.json";
    // An empty array is a valid levels file that asks for no pictures; the tool says so and goes
    // on to the manifest.
    WriteBytes(levels, {'[', ']'});
    const fs::path manifest = _scratch.Path() / "pictures.json";
    // The manifest names five pictures, and Cats/p03 is one that MakeSmallContent does not create.
    const std::string manifestText = R"({"Categories": [
        {"Category": "Cats", "Pictures": [{"Image": "p01"}, {"Image": "p02"}, {"Image": "p03"}]},
        {"Category": "Old Town", "Pictures": [{"Image": "p01"}, {"Image": "p02"}]}]})";
    WriteBytes(manifest, {manifestText.begin(), manifestText.end()});

    const ToolRun run = Check({"--levels", levels.string(), "--manifest", manifest.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Out.find("lists no levels yet"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("missing " + _prefix + "Cats/p03.jpg (manifest Cats)"), std::string::npos)
        << run.Out;
    // Five manifest pictures and the three fixed objects make 8 expected. The 7 uploaded ones are
    // all among them, so nothing is extra and just p03 is missing.
    EXPECT_NE(run.Out.find("7 of 8 expected objects present, 1 missing, 0 extra"), std::string::npos)
        << run.Out;
}
