// The picture fetcher over a storage served from memory: cache first, one download per miss, the
// cache file written whole, the notice on a failed download only, cancellation at its few points.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "content/LevelImageService.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "tests/content/MemoryPictureServiceTest.h"
#include "tests/content/TestPictures.h"

using namespace tessera;
using namespace tessera::content;
using namespace tessera::tests;

namespace {

// Drives picture requests through the frame loop and checks what each leaves behind: the task's
// outcome, the sprite, the cache file, the storage requests, the notices and the slots still
// taken. A test first fills the memory client or the cache directory, then starts the request and
// runs the loop until the task ends. The cache file is written on a worker that may outlast the
// task, so tests that look for a written file wait for the workers first. The client's Hold and
// Offline switches decide when and how a download answers.
const levels::LevelModel& Level(std::string id, std::string category, std::string image) {
    return MakeLevel(std::move(id), std::move(category), std::move(image));
}

// A file that can't be opened gives an empty vector, so comparing the result with a JPEG's bytes
// fails the test instead of throwing.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Takes the storage, loop, notice and service from the base fixture, built anew for each test, so
// request and notice counts start at zero.
class LevelImageServiceTest : public MemoryPictureServiceTest {
protected:
    // Runs Get to its end and gives its outcome.
    engine::Task<LevelSprite> Run(const levels::LevelModel& level, engine::CancellationToken token = {}) {
        // The token goes in as it is: the default one is never cancelled, so most tests can leave
        // it out.
        auto task = service.Get(level, token);
        RunUntilComplete(loop, task);
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
};

}  // namespace

TEST_F(LevelImageServiceTest, DownloadMakesSpriteAndCacheFileHoldsExactlyTheBytes) {
    const auto jpeg = MakeJpeg(288, 144);
    client->Put("Cats/c01.jpg", jpeg);
    auto task = Run(Level("L1", "Cats", "c01"));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << (task.IsFaulted() ? "faulted" : "not done");
    const LevelSprite& sprite = task.GetResult();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite.Texture()->Width(), 288);
    EXPECT_EQ(sprite.Texture()->Height(), 144);
    // 288 x 144 pixels at 144 pixels a unit make 2 x 1 world units.
    EXPECT_EQ(sprite.Sprite()->WorldSize(), (engine::Vector2{2.0f, 1.0f}));
    EXPECT_EQ(sprite.Sprite()->Pivot(), (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(sprite.Sprite()->GetRect(), (engine::Rect{0, 0, 288, 144}));
    EXPECT_EQ(sprite.Sprite()->PixelsPerUnit(), 144.0f);
    loop.Workers().WaitIdle();  // the cache write is not waited for by Get
    EXPECT_EQ(ReadFile(data.Path() / "Catsc01.jpg"), jpeg);
    EXPECT_EQ(notifyer.Shows, 0);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()), {}), 1);
}

TEST_F(LevelImageServiceTest, CachedPictureNeedsNoNetworkAndNoNotice) {
    std::filesystem::create_directories(data.Path());
    LevelImageService::SaveCache(MakeJpeg(32, 16), data.Path() / "Dogsd02.jpg");
    // A download would now fail the task as well as raise the request count, so success can come
    // only from the file.
    client->Offline = true;
    auto task = Run(Level("L2", "Dogs", "d02"));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().Texture()->Width(), 32);
    EXPECT_EQ(client->Requests.load(), 0);
    EXPECT_EQ(notifyer.Shows, 0);
}

// The count of notices follows the count of failed calls: 1 after the first, 2 after the second. A
// failure is not remembered, so once the storage answers again the same level loads and is cached.
TEST_F(LevelImageServiceTest, OfflineEachCallFailsWithTheDownloadErrorAndShowsTheNoticeOnce) {
    client->Put("Cats/c01.jpg", MakeJpeg(16, 16));
    client->Offline = true;
    engine::LogCapture capture;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        auto task = Run(Level("L1", "Cats", "c01"));
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.GetResult(), platform::ObjectStorageError);
        EXPECT_EQ(notifyer.Shows, attempt);
    }
    EXPECT_TRUE(capture.Contains("Can't download the picture Cats/c01.jpg"));
    EXPECT_FALSE(LevelImageService::IsCacheExist(data.Path() / "Catsc01.jpg"));
    // Current counts the slots taken. A slot kept by a failed download would leave later downloads
    // waiting.
    EXPECT_EQ(service.DownloadingSemaphore().Current(), 0);

    client->Offline = false;
    auto task = Run(Level("L1", "Cats", "c01"));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    loop.Workers().WaitIdle();
    EXPECT_TRUE(LevelImageService::IsCacheExist(data.Path() / "Catsc01.jpg"));
}

// Nothing was put in the storage, so the client answers with a 404 instead of a transport error.
// The notice follows any of these failed downloads, not just a lost connection.
TEST_F(LevelImageServiceTest, MissingKeyShowsTheNoticeToo) {
    auto task = Run(Level("L9", "Cats", "none"));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(notifyer.Shows, 1);
}

// The storage key is category, slash, image and .jpg, here Cats/sub/c03.jpg. The cache name is
// that key without its slashes, Catssubc03.jpg, so the file lies directly in the data directory.
TEST_F(LevelImageServiceTest, ImageNameWithSlashIsCachedWithoutItAndKeyKeepsIt) {
    client->Put("Cats/sub/c03.jpg", MakeJpeg(16, 16));
    auto task = Run(Level("L3", "Cats", "sub/c03"));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    loop.Workers().WaitIdle();
    EXPECT_TRUE(LevelImageService::IsCacheExist(data.Path() / "Catssubc03.jpg"));
    EXPECT_EQ(LevelImageService::GetFileId(Level("L3", "Cats", "sub/c03")), "Cats/sub/c03.jpg");
}

// A cache file that does not decode fails its own call; there is no fallback to a download within
// it, though the storage holds the whole picture. Removing the file is what lets the next call
// miss the cache and download.
TEST_F(LevelImageServiceTest, TruncatedCacheFileFailsWithoutNoticeAndIsRemovedSoTheNextCallDownloads) {
    const auto jpeg = MakeJpeg(64, 64);
    client->Put("Cats/c01.jpg", jpeg);
    std::filesystem::create_directories(data.Path());
    LevelImageService::SaveCache(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
                                 data.Path() / "Catsc01.jpg");
    // Taken before the call and compared after it, to show that the failed decode leaves no
    // texture alive.
    const int textures = engine::Texture::LiveCount();
    auto failed = Run(Level("L1", "Cats", "c01"));
    ASSERT_TRUE(failed.IsFaulted());
    // An exception of another type is not caught here and fails the test.
    try {
        failed.GetResult();
    } catch (const PictureDecodeError& error) {
        EXPECT_NE(std::string(error.what()).find("Premature end of JPEG file"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(notifyer.Shows, 0);
    EXPECT_EQ(client->Requests.load(), 0);
    EXPECT_EQ(engine::Texture::LiveCount(), textures);
    // A release takes effect only with a later frame, so those already asked for are subtracted:
    // one slot still counted with one release pending gives 0.
    EXPECT_EQ(service.CreateTextureSemaphore().Current() - service.CreateTextureSemaphore().PendingReleases(),
              0);
    EXPECT_FALSE(LevelImageService::IsCacheExist(data.Path() / "Catsc01.jpg"));

    // The one request counted below belongs to this call, as the failed one made none.
    auto again = Run(Level("L1", "Cats", "c01"));
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(client->Requests.load(), 1);
}

// The broken bytes come from the storage this time. If they were cached, the second attempt would
// read the file and the request count would stay at 1 instead of reaching 2.
TEST_F(LevelImageServiceTest, DownloadThatDoesNotDecodeIsNeverCachedSoTheNextCallDownloadsAgain) {
    const auto jpeg = MakeJpeg(64, 64);
    client->Put("Cats/c01.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        auto failed = Run(Level("L1", "Cats", "c01"));
        ASSERT_TRUE(failed.IsFaulted());
        EXPECT_THROW(failed.GetResult(), PictureDecodeError);
        // Without this wait a cache write still under way on a worker could be missed and the
        // check for no file would pass too early.
        loop.Workers().WaitIdle();
        EXPECT_FALSE(LevelImageService::IsCacheExist(data.Path() / "Catsc01.jpg")) << attempt;
        EXPECT_EQ(client->Requests.load(), attempt) << "every attempt downloads";
    }
    // Once the bucket holds a sound picture, it is downloaded and cached.
    client->Put("Cats/c01.jpg", jpeg);
    auto again = Run(Level("L1", "Cats", "c01"));
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    loop.Workers().WaitIdle();
    EXPECT_EQ(ReadFile(data.Path() / "Catsc01.jpg"), jpeg);
    EXPECT_EQ(client->Requests.load(), 3);
}

TEST_F(LevelImageServiceTest, CancelledBeforeGetEndsAtOnceWithoutFileAccess) {
    engine::CancellationTokenSource source;
    source.Cancel();
    // Get is called without running any frame, so the task must already be cancelled when it
    // returns.
    auto task = service.Get(Level("L1", "Cats", "c01"), source.Token());
    EXPECT_TRUE(task.IsCanceled());
    // The directory may be missing or empty; either way nothing was written.
    EXPECT_FALSE(std::filesystem::exists(data.Path()) && !std::filesystem::is_empty(data.Path()));
    EXPECT_EQ(client->Requests.load(), 0);
}

TEST_F(LevelImageServiceTest, CancelledWhileWaitingForTheDownloadSlotDoesNotDownload) {
    client->Put("Cats/c01.jpg", MakeJpeg(16, 16));
    client->Put("Cats/c02.jpg", MakeJpeg(16, 16));
    // Set before the first request, so that its download can't finish and free the slot early.
    client->Hold = true;
    auto first = service.Get(Level("L1", "Cats", "c01"));
    // The first is downloading (and holds the one download slot) before the second asks.
    RunUntilRequests(loop, *client, 1);
    engine::CancellationTokenSource source;
    auto second = service.Get(Level("L2", "Cats", "c02"), source.Token());
    // Long enough in real time for the second's cache test to finish on a worker, however loaded
    // the machine is; it then waits for the slot.
    RunUntil(loop, [] { return false; }, {.RealTime = std::chrono::milliseconds(300)});
    // The cancel must come before the hold is lifted. In the other order the first download could
    // end and hand its slot to the second while its token was still good.
    source.Cancel();
    client->Hold = false;
    RunUntilComplete(loop, first);
    RunUntilComplete(loop, second);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCanceled());
    EXPECT_EQ(client->Requests.load(), 1);
}

TEST_F(LevelImageServiceTest, CancelledDuringDownloadStillWritesTheCacheAndMakesTheSpriteWithAFreeSlot) {
    client->Put("Cats/c01.jpg", MakeJpeg(16, 16));
    engine::CancellationTokenSource source;
    client->Hold = true;
    auto task = service.Get(Level("L1", "Cats", "c01"), source.Token());
    // Waits until the client has counted the request, which the hold then keeps open, so the
    // cancel surely falls inside the download.
    RunUntilRequests(loop, *client, 1);
    source.Cancel();  // the download is under way: it is not stopped
    client->Hold = false;
    RunUntilComplete(loop, task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    loop.Workers().WaitIdle();
    EXPECT_TRUE(LevelImageService::IsCacheExist(data.Path() / "Catsc01.jpg"));
}

// All eight files are in the cache beforehand, so the single download slot does not hold the
// pictures back and they can crowd the texture stage.
TEST_F(LevelImageServiceTest, AtMostThreePicturesAreBetweenDecodingAndSprite) {
    std::vector<engine::Task<LevelSprite>> tasks;
    for (int i = 0; i < 8; ++i) {
        const std::string image = "p" + std::to_string(i);
        LevelImageService::SaveCache(MakeJpeg(64, 64),
                                     LevelImageService::CachePath("Cats/" + image + ".jpg"));
        tasks.push_back(service.Get(Level("L" + std::to_string(i), "Cats", image)));
    }
    int busiest = 0;
    RunUntil(loop, [&] {
        // Sampled each time the loop asks whether it is done, keeping the highest count seen.
        busiest = std::max(busiest, service.CreateTextureSemaphore().Current());
        return std::all_of(tasks.begin(), tasks.end(), [](const auto& t) { return t.IsCompleted(); });
    });
    for (const auto& task : tasks) {
        EXPECT_TRUE(task.IsCompletedSuccessfully());
    }
    // Eight pictures decode at once; how many reach the texture stage together depends on how the
    // decoders happen to finish, but never more than three.
    EXPECT_LE(busiest, 3);
    // Shows that the samples caught the stage in use; a count stuck at 0 would meet the upper
    // limit without proving anything.
    EXPECT_GE(busiest, 1);
}

// With an upload thread the sprite comes only once its texture is made there; a failed upload
// fails the request with the device's words and gives the texture slot back.
TEST_F(LevelImageServiceTest, PictureWaitsForItsBackgroundUploadAndFailsWithItsError) {
    engine::NullRenderDevice device;
    device.BackgroundTextures = true;
    service.SetRenderDevice(&device);
    LevelImageService::SaveCache(MakeJpeg(32, 16), LevelImageService::CachePath("Cats/c01.jpg"));
    LevelImageService::SaveCache(MakeJpeg(32, 16), LevelImageService::CachePath("Cats/c02.jpg"));

    auto task = service.Get(Level("L1", "Cats", "c01"));
    RunUntil(loop, [&] { return device.PendingBackgroundTextures() == 1; });
    // The wait above can also end by running out of time, so the state is checked before going on.
    ASSERT_EQ(1, device.PendingBackgroundTextures());
    // The upload is still pending, so further frames alone must not complete the task.
    RunFrames(loop, 3);
    EXPECT_FALSE(task.IsCompleted());
    device.FinishBackgroundTextures();
    RunUntilComplete(loop, task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    engine::Texture* texture = task.GetResult().Texture();
    EXPECT_TRUE(texture->Pixels().empty());
    EXPECT_NE(0u, texture->Upload(device));
    EXPECT_EQ(1, device.LiveTextures());  // the one made in the background, nothing made again

    engine::LogCapture capture;
    auto failing = service.Get(Level("L2", "Cats", "c02"));
    RunUntil(loop, [&] { return device.PendingBackgroundTextures() == 1; });
    // Passing true makes the pending texture fail instead of being made.
    device.FinishBackgroundTextures(true);
    RunUntilComplete(loop, failing);
    ASSERT_TRUE(failing.IsFaulted());
    try {
        failing.GetResult();
    } catch (const engine::Error& error) {
        EXPECT_EQ(std::string("Can't upload the picture Cats/c02.jpg: The test device failed this texture"),
                  error.what());
    }
    RunFrames(loop, 1);  // the texture slot comes back in the next frame
    EXPECT_EQ(0, service.CreateTextureSemaphore().Current());
    // A failed upload is not a failed download, so no notice shows. The picture itself decoded, so
    // its cache file stays, unlike a truncated one.
    EXPECT_EQ(0, notifyer.Shows);
    EXPECT_TRUE(LevelImageService::IsCacheExist(LevelImageService::CachePath("Cats/c02.jpg")));
}

// Without one, every loading picture shares the budget of texel bytes a frame.
TEST_F(LevelImageServiceTest, WithoutAnUploadThreadPicturesGoUpInBandsWithinTheBudgetOfAFrame) {
    engine::NullRenderDevice device;
    device.Recording = true;
    LevelImageServiceOptions options;
    constexpr std::size_t kRowBytes = 64 * 4;
    // A row is 64 x 4 = 256 bytes, so a frame may take 24 rows or 6144 bytes. The four pictures
    // have 256 rows together and need at least 11 frames.
    options.UploadBytesPerFrame = kRowBytes * 24;
    // A service of its own, as the budget is given at construction. It gets no storage, so its
    // pictures must come from the cache.
    LevelImageService banded(options);
    banded.SetRenderDevice(&device);
    std::vector<engine::Task<LevelSprite>> tasks;
    for (int i = 0; i < 4; ++i) {
        const std::string image = "b" + std::to_string(i);
        LevelImageService::SaveCache(MakeJpeg(64, 64),
                                     LevelImageService::CachePath("Cats/" + image + ".jpg"));
        tasks.push_back(banded.Get(Level("B" + std::to_string(i), "Cats", image)));
    }
    std::size_t rows = 0;
    RunUntil(loop, [&] {
        // Adds up the rows of all pictures since the last look, because the budget is shared and
        // not granted to each picture.
        std::size_t frameRows = 0;
        for (const auto& call : device.CallsOf(engine::DeviceCallKind::TextureRows)) {
            frameRows += call.Count;
        }
        EXPECT_LE(frameRows * kRowBytes, options.UploadBytesPerFrame);
        rows += frameRows;
        // Without clearing, rows of earlier frames would be counted again and break both the limit
        // and the total.
        device.ClearCalls();
        return std::all_of(tasks.begin(), tasks.end(), [](const auto& t) { return t.IsCompleted(); });
    });
    for (const auto& task : tasks) {
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_TRUE(task.GetResult().Texture()->Pixels().empty());  // all rows are on the device
    }
    // Four pictures of 64 rows: a row sent twice would push the total above 256, a skipped one
    // below it.
    EXPECT_EQ(4u * 64u, rows);
    EXPECT_EQ(4, device.LiveTextures());
}
