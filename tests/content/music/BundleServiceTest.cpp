// The bundle service's own rules, with the storage served from memory: cancelled attempts, calls
// that overlap, the status it reports, the cache file's name.
#include <gtest/gtest.h>

#include <fstream>

#include "content/music/BundleService.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "tests/content/music/BundleTestSupport.h"
#include "tests/engine/audio/BundleBytes.h"

using namespace tessera;
using namespace tessera::content;
using namespace tessera::content::testing;
using engine::LogCapture;

namespace {

// The storage as far as these tests need it: one object, or one failure for every read.
class MemoryStorage final : public platform::IObjectStorageClient {
public:
    // These tests only need reads. An upload or a delete throws, so a service that tried one would
    // not pass unnoticed.
    platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest&) override {
        throw engine::NotImplementedError();
    }
    platform::ObjectGetResponse Get(const platform::ObjectGetRequest& request) override {
        // The bucket expected below is the name the tests give to Launch, so the two must change
        // together.
        EXPECT_EQ(request.Key(), "music");
        EXPECT_EQ(request.BucketName(), "tessera-content");
        // Looked at on every read and ahead of Object, so a test can switch between failing and
        // answering while the service lives on.
        if (Failure) {
            std::rethrow_exception(Failure);
        }
        return platform::ObjectGetResponse(platform::MemoryStream(Object), {});
    }
    void Delete(const platform::ObjectDeleteRequest&) override { throw engine::NotImplementedError(); }

    std::vector<std::uint8_t> Object = engine::testing::TwoClipBundle();
    // Null means that reads succeed.
    std::exception_ptr Failure;
};

class BundleServiceTest : public BundleServiceFixture {
protected:
    // A fixture member, so it outlives the Launch in the test body that keeps a pointer to it.
    MemoryStorage storage;
};

}  // namespace

TEST_F(BundleServiceTest, CacheFileIsMusicInTheDataDirectory) {
    EXPECT_EQ(BundleService::CachePath(), _data.Path() / "music");
}

TEST_F(BundleServiceTest, CallsMadeWhileOneIsUnderWayShareItsDownload) {
    Launch launch("tessera-content", &storage);
    BundleService& service = *launch.Service;
    // An idle service reports full progress, before any call as well as after one. The value is 0
    // only while a call is under way, so it has to be read together with InProgress.
    EXPECT_EQ(service.Progress(), 1.0f);
    EXPECT_FALSE(service.InProgress());

    const auto first = service.GetMusicBundle();
    // No frame runs between the two calls, so the second one meets the first still under way. The
    // single read and the equal pointers below show that it joined that download.
    const auto second = service.GetMusicBundle();
    EXPECT_TRUE(service.InProgress());
    EXPECT_EQ(service.Progress(), 0.0f);
    Await(first);
    Await(second);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.GetResult(), second.GetResult());
    EXPECT_EQ(launch.Client->Gets, 1);
    EXPECT_FALSE(service.InProgress());
    EXPECT_EQ(service.Progress(), 1.0f);
    EXPECT_TRUE(service.Seccess());
}

// A cancelled read is tried again inside the same call, up to MaxCancelledAttempts reads. After
// that the task ends as cancelled, not as faulted.
TEST_F(BundleServiceTest, CancelledAttemptsStartAgainButNotWithoutEnd) {
    storage.Failure = std::make_exception_ptr(engine::OperationCanceledError());
    Launch launch("tessera-content", &storage);
    LogCapture capture;
    const auto call = launch.Service->GetMusicBundle();
    Await(call);
    EXPECT_TRUE(call.IsCanceled());
    EXPECT_EQ(launch.Client->Gets, BundleService::MaxCancelledAttempts);
    EXPECT_EQ(capture.ErrorCount(), 0) << "a cancellation is passed on without logging";
    EXPECT_FALSE(launch.Service->Seccess());

    // Once a try gets through, the bundle opens.
    storage.Failure = nullptr;
    // Running out of attempts does not switch the service off, unlike a bundle that stays damaged:
    // the same service starts afresh on the next call.
    const auto again = launch.Service->GetMusicBundle();
    Await(again);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_TRUE(launch.Service->Seccess());
}

TEST_F(BundleServiceTest, CancelledFirstAttemptIsFollowedByOneThatSucceeds) {
    // The first read is cancelled, the next one answers.
    class CancelOnce final : public platform::IObjectStorageClient {
    public:
        explicit CancelOnce(platform::IObjectStorageClient& inner) : _inner(inner) {}
        platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest& r) override {
            return _inner.Upload(r);
        }
        platform::ObjectGetResponse Get(const platform::ObjectGetRequest& r) override {
            // `exchange` returns the old value, so exactly one read sees false and throws, even if
            // reads were to come from several threads.
            if (!_cancelled.exchange(true)) {
                throw engine::OperationCanceledError();
            }
            return _inner.Get(r);
        }
        void Delete(const platform::ObjectDeleteRequest& r) override { _inner.Delete(r); }

    private:
        platform::IObjectStorageClient& _inner;
        std::atomic<bool> _cancelled{false};
    };
    CancelOnce cancelOnce(storage);
    Launch launch("tessera-content", &cancelOnce);
    const auto call = launch.Service->GetMusicBundle();
    Await(call);
    ASSERT_TRUE(call.IsCompletedSuccessfully());
    // CountingClient sits in front of CancelOnce and counts before it passes a read on, so the
    // cancelled read is included: 1 cancelled and 1 answered.
    EXPECT_EQ(launch.Client->Gets, 2);
    EXPECT_EQ(call.GetResult()->ClipNames(), (std::vector<std::string>{"01_voice", "02_click"}));
}

TEST_F(BundleServiceTest, CacheThatCannotBeReadFailsTheCallWithTheErrorLogged) {
    // A folder where the file should be: it exists but does not read.
    std::filesystem::create_directories(BundleService::CachePath());
    Launch launch("tessera-content", &storage);
    LogCapture capture;
    const auto call = launch.Service->GetMusicBundle();
    Await(call);
    EXPECT_TRUE(call.IsFaulted());
    // A copy that exists but cannot be read ends the call with no download, whereas a copy that
    // reads but is damaged gets replaced from the storage.
    EXPECT_EQ(launch.Client->Gets, 0);
    ASSERT_EQ(capture.ErrorCount(), 1);
    EXPECT_NE(capture.Errors()[0].find("Can't read the music bundle copy"), std::string::npos)
        << capture.Errors()[0];
}
