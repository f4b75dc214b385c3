// The picture pipeline against the real local object storage: offline (a dead port) the notice
// shows and the sprite cache keeps retrying on its growing pause; with the server back the picture
// arrives and its cache file holds exactly the bytes stored; a later run is served from the cache
// while the server cannot be reached.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "content/LevelImageController.h"
#include "content/LevelImageService.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "platform/s3/ObjectStorageClient.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "tests/content/TestPictures.h"
#include "tests/platform/s3/LocalStorage.h"

using namespace tessera;
using namespace tessera::content;
using namespace tessera::tests;

namespace {

// The real client to the local server, or one to a port where nothing listens ("stopped").
class SwitchableClient final : public platform::IObjectStorageClient {
public:
    SwitchableClient()
        : _live(StorageCredentials(), FastConfig(StorageEndpoint())),
          _dead(StorageCredentials(), FastConfig("http://127.0.0.1:1")) {}

    platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest& request) override {
        return _live.Upload(request);
    }
    platform::ObjectGetResponse Get(const platform::ObjectGetRequest& request) override {
        ++Requests;
        return (Stopped ? _dead : _live).Get(request);
    }
    void Delete(const platform::ObjectDeleteRequest& request) override { _live.Delete(request); }

    std::atomic<bool> Stopped{false};
    std::atomic<int> Requests{0};

private:
    platform::ObjectStorageClient _live;
    platform::ObjectStorageClient _dead;
};

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One run of the game's picture side: storage, notice, fetcher and sprite cache.
struct PictureSide {
    explicit PictureSide(engine::MainLoop& loop)
        : storage({StorageBucket()}, [this]() -> std::unique_ptr<platform::IObjectStorageClient> {
              auto made = std::make_unique<SwitchableClient>();
              client = made.get();
              return made;
          }) {
        scene.Attach(loop);
        notice = &scene.CreateObject("NeedInternetConnection")
                      .AddComponent<menus::NeedInternetConnectionNotifyer>();
        notice->SetShowDuration(3.0f);
        service.SetObjectStorage(&storage);
        service.SetConnectionNotifyer(notice);
        controller.SetImageService(&service);
    }

    SwitchableClient* client = nullptr;
    platform::ObjectStorageConfigurator storage;
    engine::Scene scene;
    menus::NeedInternetConnectionNotifyer* notice = nullptr;
    LevelImageService service;
    LevelImageController controller;
};

class PicturesStorageTest : public testing::Test {
protected:
    void SetUp() override {
        TESSERA_REQUIRE_LOCAL_STORAGE();
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        level = &MakeLevel("StorageLevel", "tests-pictures-" + std::to_string(::getpid()), "p01");
        jpeg = MakeJpeg(320, 200);
        platform::ObjectStorageClient(StorageCredentials())
            .Upload(platform::ObjectUploadRequest(LevelImageService::GetFileId(*level), StorageBucket(),
                                                  platform::MemoryStream(jpeg)));
    }
    void TearDown() override {
        if (level != nullptr) {
            platform::ObjectStorageClient(StorageCredentials())
                .Delete(platform::ObjectDeleteRequest(LevelImageService::GetFileId(*level), StorageBucket()));
        }
    }

    // Frames of game time with every worker job ended before the next frame, so that the pause
    // lengths are the same whatever the machine's speed.
    static void RunFor(engine::MainLoop& loop, double seconds, const std::function<bool()>& done) {
        RunGameSecondsOrUntil(loop, seconds, done, {.WaitForWorkers = true});
    }

    ScratchDataDirectory data;
    const levels::LevelModel* level = nullptr;
    std::vector<std::uint8_t> jpeg;
};

}  // namespace

TEST_F(PicturesStorageTest, StoppedServerShowsTheNoticeAndRetriesOnAGrowingPauseThenThePictureArrives) {
    engine::MainLoop loop(FixedSteps());
    PictureSide side(loop);
    side.client->Stopped = true;
    engine::LogCapture capture;
    auto task = side.controller.GetImage(*level, {}, true);

    RunFor(loop, 0.25, [&] { return side.client->Requests.load() > 0 && side.notice->IsShown(); });
    EXPECT_TRUE(side.notice->IsShown());
    // Attempts at about 0, 0.5, 1.5, 3.5 and 7.5 s: five in eight seconds, not one per frame.
    RunFor(loop, 8.0, [] { return false; });
    EXPECT_EQ(side.client->Requests.load(), 5);
    EXPECT_TRUE(side.notice->IsShown());  // the last failure was half a second ago
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(capture.Contains("ConnectionFailed"));
    EXPECT_LE(capture.ErrorCount(), 2 * 3);  // two texts, at most once per five seconds each

    side.client->Stopped = false;
    RunFor(loop, 20.0, [&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().first->GetTexture()->Width(), 320);
    loop.Workers().WaitIdle();
    EXPECT_EQ(ReadFile(LevelImageService::CachePath(LevelImageService::GetFileId(*level))), jpeg);
}

TEST_F(PicturesStorageTest, SecondRunIsServedFromTheCacheWhileTheServerIsStopped) {
    {
        engine::MainLoop loop(FixedSteps());
        PictureSide first(loop);
        auto task = first.controller.GetImage(*level, {}, true);
        RunFor(loop, 10.0, [&] { return task.IsCompleted(); });
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        loop.Workers().WaitIdle();
    }
    engine::MainLoop loop(FixedSteps());
    PictureSide second(loop);
    second.client->Stopped = true;
    auto task = second.controller.GetImage(*level, {}, true);
    RunFor(loop, 10.0, [&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().first->GetTexture()->Height(), 200);
    EXPECT_EQ(second.client->Requests.load(), 0);
    EXPECT_FALSE(second.notice->IsShown());
}
