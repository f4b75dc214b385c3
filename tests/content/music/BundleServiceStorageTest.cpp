// The music bundle against the real local object storage (scripts/storage): the download and its
// cache, launches without network, damaged copies. Each test saves the bucket's "music" object and
// puts it back afterwards, so a running game's content survives a test run.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>

#include "content/music/BundleService.h"
#include "engine/runtime/Log.h"
#include "platform/s3/ObjectStorageClient.h"
#include "platform/s3/ObjectStorageError.h"
#include "tests/content/music/BundleTestSupport.h"
#include "tests/engine/audio/BundleBytes.h"
#include "tests/platform/s3/LocalStorage.h"

using namespace tessera;
using namespace tessera::content;
using namespace tessera::content::testing;
using engine::LogCapture;
using engine::testing::TwoClipBundle;

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    return engine::testing::ReadFileBytes(path);
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // launch reads them. Opening also empties a file that is already there, so no older tail can
    // survive a shorter write.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that are no bundle: the first half of one.
std::vector<std::uint8_t> CutShort(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Runs each test against the real "music" object in the test bucket. SetUp keeps a copy of that
// object in `_saved`, and an empty `_saved` stands for a bucket that had none, so TearDown knows
// whether to upload or to delete.
class BundleServiceStorageTest : public BundleServiceFixture {
protected:
    void SetUp() override {
        // This has to come before the clients are made: `_storage` stays empty when SetUp ends
        // here, and TearDown relies on that.
        TESSERA_REQUIRE_LOCAL_STORAGE();
        BundleServiceFixture::SetUp();
        _storage.emplace(tests::StorageCredentials(), tests::FastConfig(tests::StorageEndpoint()));
        _deadEndpoint.emplace(tests::StorageCredentials(), tests::FastConfig("http://127.0.0.1:1"));
        try {
            _saved = _storage->Get(platform::ObjectGetRequest("music", tests::StorageBucket()))
                         .Stream()
                         .TakeData();
        } catch (const platform::ObjectStorageError& error) {
            // A bucket without the object is a normal start and leaves `_saved` empty. Any other
            // error code fails SetUp, and the test body then does not run.
            ASSERT_EQ(error.ErrorCode(), "NoSuchKey") << error.what();
        }
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped or failed, so the client may not exist
        // yet.
        if (_storage) {
            if (_saved) {
                Upload(*_saved);
            } else {
                _storage->Delete(platform::ObjectDeleteRequest("music", tests::StorageBucket()));
            }
        }
        BundleServiceFixture::TearDown();
    }

    void Upload(const std::vector<std::uint8_t>& bytes) {
        _storage->Upload(
            platform::ObjectUploadRequest("music", tests::StorageBucket(), platform::MemoryStream(bytes)));
    }

    // A launch whose storage reads go to the local server, or to a port where nothing listens.
    std::unique_ptr<Launch> Online() { return std::make_unique<Launch>(tests::StorageBucket(), &*_storage); }
    std::unique_ptr<Launch> Offline() {
        return std::make_unique<Launch>(tests::StorageBucket(), &*_deadEndpoint);
    }

    // Starts a call and runs the loop until it has ended, whether it succeeded, failed or was
    // cancelled. An assertion inside Await leaves only Await, so the task comes back even after a
    // timeout; the tests therefore check its state before they use the result.
    engine::Task<engine::MusicBundle*> Call(Launch& launch) {
        auto task = launch.Service->GetMusicBundle();
        Await(task);
        return task;
    }

    std::optional<platform::ObjectStorageClient> _storage;
    std::optional<platform::ObjectStorageClient> _deadEndpoint;
    // The object's bytes from before the test; empty when the bucket held no such object.
    std::optional<std::vector<std::uint8_t>> _saved;
};

}  // namespace

TEST_F(BundleServiceStorageTest, FirstLaunchDownloadsTheBundleAndCachesItsBytes) {
    const auto bundle = TwoClipBundle();
    Upload(bundle);
    const auto launch = Online();
    LogCapture capture;
    const auto call = Call(*launch);
    // Call has already waited, so this checks how the task ended, not whether it did.
    ASSERT_TRUE(call.IsCompletedSuccessfully()) << capture.Errors().size();
    EXPECT_EQ(call.GetResult()->ClipNames(), (std::vector<std::string>{"01_voice", "02_click"}));
    EXPECT_EQ(launch->Client->Gets, 1);
    EXPECT_EQ(ReadFile(BundleService::CachePath()), bundle);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"music"}) << "no temporary file is left behind";
    EXPECT_EQ(capture.ErrorCount(), 0);
}

TEST_F(BundleServiceStorageTest, NextLaunchOpensTheCacheWithoutTheStorage) {
    const auto bundle = TwoClipBundle();
    Upload(bundle);
    // The first launch is a temporary and is gone after this statement. What it passes on to the
    // next one is the data directory alone, so the success below must come from the cache file.
    ASSERT_TRUE(Call(*Online()).IsCompletedSuccessfully());

    const auto offline = Offline();
    LogCapture capture;
    const auto call = Call(*offline);
    ASSERT_TRUE(call.IsCompletedSuccessfully());
    EXPECT_EQ(call.GetResult()->Bytes(), bundle);
    // The counter rises before a read is passed on, so even a failed attempt at the dead port
    // would show here.
    EXPECT_EQ(offline->Client->Gets, 0);
    EXPECT_EQ(capture.ErrorCount(), 0);
}

TEST_F(BundleServiceStorageTest, SecondCallOfALaunchGivesTheSameBundleWithoutFileOrNetwork) {
    Upload(TwoClipBundle());
    const auto launch = Online();
    const auto first = Call(*launch);
    ASSERT_TRUE(first.IsCompletedSuccessfully());

    // Neither the cache nor the storage could serve it now.
    std::filesystem::remove(BundleService::CachePath());
    launch->Client->Target = &*_deadEndpoint;
    const auto second = launch->Service->GetMusicBundle();
    ASSERT_TRUE(second.IsCompletedSuccessfully()) << "the call completes at once";
    // Compares pointers: both calls must hand out the very same bundle object, not two equal ones.
    EXPECT_EQ(second.GetResult(), first.GetResult());
    EXPECT_EQ(launch->Client->Gets, 1);
    // The second call did not write the cache file again either.
    EXPECT_FALSE(std::filesystem::exists(BundleService::CachePath()));
}

TEST_F(BundleServiceStorageTest, FirstLaunchWithoutNetworkFailsWithTheErrorLoggedAndALaterCallTriesAgain) {
    const auto bundle = TwoClipBundle();
    Upload(bundle);
    const auto launch = Offline();
    LogCapture capture;
    const auto failed = Call(*launch);
    ASSERT_TRUE(failed.IsFaulted());
    // GetResult rethrows the error the task ended with, so the caller sees the storage client's
    // own exception type.
    EXPECT_THROW(failed.GetResult(), platform::ObjectStorageError);
    ASSERT_EQ(capture.ErrorCount(), 1);
    EXPECT_NE(capture.Errors()[0].find("Music bundle not loaded"), std::string::npos) << capture.Errors()[0];
    EXPECT_FALSE(launch->Service->Seccess());
    // A failed download leaves nothing in the data directory, neither a cache file nor a partial
    // one.
    EXPECT_TRUE(DataFiles().empty());

    // The network comes back.
    launch->Client->Target = &*_storage;
    // Same service as before: a storage failure is not remembered, so this call reads again. One
    // failed read and one good read make the 2 expected below.
    const auto later = Call(*launch);
    ASSERT_TRUE(later.IsCompletedSuccessfully());
    EXPECT_EQ(launch->Client->Gets, 2);
    EXPECT_EQ(ReadFile(BundleService::CachePath()), bundle);
    EXPECT_TRUE(launch->Service->Seccess());
}

TEST_F(BundleServiceStorageTest, MissingObjectFailsTheCallWithTheServicesError) {
    // SetUp has already saved the object, so TearDown can put it back.
    _storage->Delete(platform::ObjectDeleteRequest("music", tests::StorageBucket()));
    const auto launch = Online();
    LogCapture capture;
    const auto call = Call(*launch);
    ASSERT_TRUE(call.IsFaulted());
    try {
        call.GetResult();
    } catch (const platform::ObjectStorageError& error) {
        EXPECT_EQ(error.ErrorCode(), "NoSuchKey");
    }
    EXPECT_EQ(capture.ErrorCount(), 1);
    EXPECT_TRUE(DataFiles().empty());
}

namespace {

// One mix of good and damaged copies, with the number of storage reads a single call may make
// before it ends.
struct DamageCase {
    std::string Name;
    bool DamagedCache;  // else there is no cache file
    bool DamagedObject;
    int ExpectedGets;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.Name;
}

class DamagedBundleStorageTest : public BundleServiceStorageTest,
                                 public ::testing::WithParamInterface<DamageCase> {};

}  // namespace

// A call gets one repeat in total, whichever copy was bad. A damaged cache uses it up on the
// download, so there is 1 read whether or not the object is good. Without a cache the first
// download is damaged and fetched once more, which makes 2 reads.
TEST_P(DamagedBundleStorageTest, EndsInOneFreshDownloadNeverALoop) {
    const DamageCase& c = GetParam();
    const auto good = TwoClipBundle();
    Upload(c.DamagedObject ? CutShort(good) : good);
    if (c.DamagedCache) {
        WriteFile(BundleService::CachePath(), CutShort(good));
    }
    const auto launch = Online();
    LogCapture capture;
    const auto call = Call(*launch);
    // Checked ahead of the split below, so the limit on reads holds for successful and failed
    // calls alike.
    EXPECT_EQ(launch->Client->Gets, c.ExpectedGets);

    if (!c.DamagedObject) {
        ASSERT_TRUE(call.IsCompletedSuccessfully());
        EXPECT_EQ(ReadFile(BundleService::CachePath()), good) << "the damaged copy is replaced";
        EXPECT_EQ(capture.ErrorCount(), 0);
        return;
    }
    // Silence from the bundle, said once in the error log; the damaged bytes are not kept.
    ASSERT_TRUE(call.IsFaulted());
    ASSERT_EQ(capture.ErrorCount(), 1);
    EXPECT_NE(capture.Errors()[0].find("music from the bundle is off for this run"), std::string::npos)
        << capture.Errors()[0];
    EXPECT_TRUE(DataFiles().empty());

    // Given up for the run: a later call fails at once and asks nobody.
    const auto later = launch->Service->GetMusicBundle();
    // No Await here: the task must already be faulted when it is returned. This differs from a
    // storage failure, after which a later call does try again.
    EXPECT_TRUE(later.IsFaulted());
    EXPECT_EQ(launch->Client->Gets, c.ExpectedGets);
    EXPECT_EQ(capture.ErrorCount(), 1);
}

// The lambda turns each case's Name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedBundleStorageTest,
                         ::testing::Values(DamageCase{"DamagedCacheIsReplaced", true, false, 1},
                                           DamageCase{"DamagedCacheAndObjectGiveUpAfterOneRefetch", true,
                                                      true, 1},
                                           DamageCase{"DamagedDownloadIsFetchedOnceMore", false, true, 2}),
                         [](const ::testing::TestParamInfo<DamageCase>& param) { return param.param.Name; });
