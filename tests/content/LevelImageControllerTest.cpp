// The sprite cache over the real fetcher and a storage served from memory: use counts, eviction
// of the oldest unused picture (its texture destroyed), cancellation, and retrying on a growing
// pause with a log that does not flood.
#include <gtest/gtest.h>

#include <map>

#include "content/Disposer.h"
#include "content/ErrorLogThrottle.h"
#include "content/ImageScalingUtils.h"
#include "content/LevelImageController.h"
#include "content/RetryPause.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ResourceCache.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "tests/content/MemoryPictureServiceTest.h"
#include "tests/content/TestPictures.h"

using namespace tessera;
using namespace tessera::content;
using namespace tessera::tests;

namespace {

// The same model for the same index, as the game has one model per level.
const levels::LevelModel& Level(int index) {
    // The map is static, so a level made in one test is the same object in the next, and comparing
    // levels by address would work too. Level(0) is always the model named L0.
    static std::map<int, const levels::LevelModel*> made;
    // Indexing the map inserts a null pointer the first time an index is asked for, so null here
    // means the model has not been made yet.
    auto& model = made[index];
    if (model == nullptr) {
        model = &MakeLevel("L" + std::to_string(index), "Cats", "c" + std::to_string(index));
    }
    return *model;
}

class LevelImageControllerTest : public MemoryPictureServiceTest {
protected:
    // The service comes from the base fixture, whose members are destroyed after those of this
    // class, so it is still there when the controller goes.
    LevelImageControllerTest() {
        controller = std::make_unique<LevelImageController>();
        controller->SetImageService(&service);
    }

    // Stores one small JPEG under the file ids of levels 0 to count - 1. A second call with a
    // larger count stores the earlier ones again and adds the rest.
    void Publish(int count) {
        const auto jpeg = MakeJpeg(8, 8);
        for (int i = 0; i < count; ++i) {
            client->Put(LevelImageService::GetFileId(Level(i)), jpeg);
        }
    }

    // Runs the loop until the picture is there and returns the sprite with its use handle. It asks
    // to retry until success, so the level has to be published first: a missing picture would not
    // end the task with an error.
    LevelImageController::Image Get(int index) {
        auto task = controller->GetImage(Level(index), {}, true);
        RunUntilComplete(loop, task);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << "level " << index;
        // GetResult gives a const reference, and the cast allows the pair to be moved out of it.
        // That is fine because the task is local and nobody reads its result again.
        return std::move(const_cast<LevelImageController::Image&>(task.GetResult()));
    }

    std::unique_ptr<LevelImageController> controller;
};

}  // namespace

TEST_F(LevelImageControllerTest, SameLevelTwiceSharesTheSpriteAndCountsBothUses) {
    Publish(1);
    auto first = Get(0);
    auto second = Get(0);
    EXPECT_EQ(first.first, second.first);
    ASSERT_EQ(controller->Count(), 1);
    // Every Get adds a use, and disposing its handle takes one away: 2 here, 0 after both handles
    // are gone. The single request counted at the end shows that the second Get was answered from
    // the cache.
    EXPECT_EQ(controller->Entries()[0]->Usage, 2);
    Disposer::DisposeAndNull(first.second);
    Disposer::DisposeAndNull(second.second);
    EXPECT_EQ(first.second, nullptr);
    EXPECT_EQ(controller->Entries()[0]->Usage, 0);
    EXPECT_EQ(controller->Count(), 1);  // stays cached
    EXPECT_EQ(client->Requests.load(), 1);
}

TEST_F(LevelImageControllerTest, CachedLevelIsAnsweredAtOnceEvenWithACancelledToken) {
    Publish(1);
    auto held = Get(0);
    engine::CancellationTokenSource source;
    source.Cancel();
    auto task = controller->GetImage(Level(0), source.Token(), true);
    // The loop has not run since the call, so the task must come back already complete. This holds
    // only if the cache is looked up before the token is checked.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().first, held.first);
}

TEST_F(LevelImageControllerTest, ReleasingTwiceReleasesOnceAndAGoneEntryIsLogged) {
    Publish(1);
    auto held = Get(0);
    held.second->Dispose();
    held.second->Dispose();
    // If the second Dispose counted as well, the usage would be -1, and later uses of the entry
    // would be counted one too low.
    EXPECT_EQ(controller->Entries()[0]->Usage, 0);

    auto other = Get(0);
    controller.reset();  // a handle that outlives the cache does nothing
    engine::LogCapture capture;
    other.second->Dispose();
    EXPECT_EQ(capture.ErrorCount(), 0);
}

TEST_F(LevelImageControllerTest, The131stPictureEvictsTheOldestUnusedAndDestroysItsTexture) {
    // One picture more than the cache keeps: the loop below fills it exactly, and the last index
    // is left for the addition that forces an eviction.
    Publish(LevelImageController::MaxCachedSprite + 1);
    std::vector<LevelImageController::Image> held;
    for (int i = 0; i < LevelImageController::MaxCachedSprite; ++i) {
        held.push_back(Get(i));
    }
    // Level 0 stays in use; level 1 is the oldest that nobody holds.
    for (int i = 1; i < LevelImageController::MaxCachedSprite; ++i) {
        Disposer::DisposeAndNull(held[static_cast<std::size_t>(i)].second);
    }
    // Taken when the cache is full, so the new texture and the evicted one must cancel out.
    const int textures = engine::Texture::LiveCount();
    auto newest = Get(LevelImageController::MaxCachedSprite);
    EXPECT_EQ(controller->Count(), LevelImageController::MaxCachedSprite);
    EXPECT_EQ(engine::Texture::LiveCount(), textures);  // one made, one destroyed
    EXPECT_NE(controller->GetFormCache(Level(0)).first, nullptr);
    EXPECT_EQ(controller->GetFormCache(Level(1)).first, nullptr);
    EXPECT_EQ(controller->GetFormCache(Level(2)).second, 1);

    engine::LogCapture capture;
    // A handle of an evicted entry would log; the held one of level 0 is still there.
    Disposer::DisposeAndNull(held[0].second);
    EXPECT_EQ(capture.ErrorCount(), 0);
}

// Eviction takes only entries without a use. With every handle held there is nothing to drop, so
// the new picture is added above the limit instead of being refused.
TEST_F(LevelImageControllerTest, WhenAllAreInUseTheCacheGrowsPast130) {
    Publish(LevelImageController::MaxCachedSprite + 1);
    std::vector<LevelImageController::Image> held;
    for (int i = 0; i <= LevelImageController::MaxCachedSprite; ++i) {
        held.push_back(Get(i));
    }
    EXPECT_EQ(controller->Count(), LevelImageController::MaxCachedSprite + 1);
    EXPECT_NE(held.back().first, nullptr);
    // Once released, the next addition brings it back down, oldest first.
    const int textures = engine::Texture::LiveCount();
    for (auto& image : held) {
        Disposer::DisposeAndNull(image.second);
    }
    Publish(LevelImageController::MaxCachedSprite + 2);
    // The cache starts one over its limit. This addition makes it two over, so levels 0 and 1 both
    // go: one texture made and two destroyed gives textures - 1.
    auto next = Get(LevelImageController::MaxCachedSprite + 1);
    EXPECT_EQ(controller->Count(), LevelImageController::MaxCachedSprite);
    EXPECT_EQ(engine::Texture::LiveCount(), textures - 1);
    EXPECT_EQ(controller->GetFormCache(Level(0)).first, nullptr);
    EXPECT_EQ(controller->GetFormCache(Level(1)).first, nullptr);
}

TEST_F(LevelImageControllerTest, PictureArrivingAfterCancellationIsDestroyedAndLeavesNoEntry) {
    Publish(1);
    const int textures = engine::Texture::LiveCount();
    engine::CancellationTokenSource source;
    // Holding the answer pins the order of events: the request has reached the storage, the token
    // is cancelled, and only then does the picture arrive.
    client->Hold = true;
    auto task = controller->GetImage(Level(0), source.Token(), true);
    RunUntilRequests(loop, *client, 1);
    source.Cancel();
    client->Hold = false;  // the download goes on and the sprite is still made, then dropped
    RunUntilComplete(loop, task);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(controller->Count(), 0);
    EXPECT_EQ(engine::Texture::LiveCount(), textures);
}

TEST_F(LevelImageControllerTest, OfflineRetriesOnAGrowingPauseWithAQuietLogAndArrivesWhenBack) {
    Publish(1);
    client->Offline = true;
    engine::LogCapture capture;
    auto task = controller->GetImage(Level(0), {}, true);
    // 20 seconds of game time offline: attempts at about 0, 0.5, 1.5, 3.5, 7.5 and 15.5 s.
    // Worker jobs end within their frame, so game time means the same in every run.
    RunGameSeconds(loop, 20.0, {.WaitForWorkers = true});
    EXPECT_FALSE(task.IsCompleted());
    // Pauses of 0.5, 1, 2, 4 and 8 s put the sixth attempt at about 15.5 s, and the following 10 s
    // pause ends after the 20 s are over. The range allows one attempt either way.
    EXPECT_GE(client->Requests.load(), 5);
    EXPECT_LE(client->Requests.load(), 7);
    EXPECT_EQ(notifyer.Shows, client->Requests.load());  // the notice shows at every failed attempt
    // Two texts (the download and the load), each at most once per 5 s window.
    EXPECT_LE(capture.ErrorCount(), 2 * 5);
    EXPECT_TRUE(capture.Contains("Can't load the picture of level L0"));
    EXPECT_TRUE(capture.Contains("more times)"));

    client->Offline = false;
    // The task is still in its pause when the storage returns, so the loop keeps running until the
    // next attempt finds the picture.
    RunUntilComplete(loop, task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(controller->Count(), 1);
}

TEST_F(LevelImageControllerTest, AnotherPictureArrivingCutsAWaitingRetryShort) {
    Publish(2);
    client->Offline = true;
    // A fixed pause of 10 s makes the cause visible: a retry that simply waited its turn could not
    // finish within the 2 s allowed at the end.
    controller->SetRetryPause(10.0, 10.0);
    auto waiting = controller->GetImage(Level(0), {}, true);
    // Waits for the first failed attempt, so level 0 is on its way into the long pause before the
    // storage comes back. Going online earlier could let its first attempt succeed.
    RunUntil(loop, [&] { return notifyer.Shows > 0; }, {.WaitForWorkers = true});
    client->Offline = false;
    auto other = controller->GetImage(Level(1), {}, true);
    const double start = engine::Time::GameTime();
    // The 30 s bound is longer than the pause, so a retry that was not cut short would still
    // complete and fail only the time check.
    RunGameSecondsOrUntil(loop, 30.0, [&] { return waiting.IsCompleted(); }, {.WaitForWorkers = true});
    EXPECT_TRUE(other.IsCompletedSuccessfully());
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_LT(engine::Time::GameTime() - start, 2.0);
}

TEST_F(LevelImageControllerTest, WithoutTryUntilSuccessTheErrorIsLoggedAndPassedOn) {
    engine::LogCapture capture;
    // Level 5 was never published, and the last argument turns retrying off, so the first failure
    // ends the task.
    auto task = controller->GetImage(Level(5), {}, false);
    RunUntilComplete(loop, task);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), platform::ObjectStorageError);
    EXPECT_TRUE(capture.Contains("Can't load the picture of level L5"));
}

TEST_F(LevelImageControllerTest, LowMemoryUnloadsUnusedResourcesAndKeepsThePictures) {
    engine::ResourceCache resources;
    int loads = 0;
    resources.RegisterLoader<std::string>([&](std::string_view) {
        ++loads;
        return std::make_unique<std::string>("x");
    });
    // The first load raises the counter to 1. A second load of the same name would be answered
    // from the cache unless the low memory notice had emptied it.
    resources.Load<std::string>("Balance/Anything");
    Publish(1);
    auto held = Get(0);
    loop.Notices().RaiseLowMemory();
    resources.Load<std::string>("Balance/Anything");
    EXPECT_EQ(loads, 2);  // it was unloaded, so it loads again
    EXPECT_EQ(controller->Count(), 1);
    EXPECT_FALSE(held.first->GetTexture()->Destroyed());
}

TEST(ImageScalingUtilsTest, CoversTheFrameCroppingCentrally) {
    struct Case {
        engine::Vector2 Image;
        engine::Vector2 Object;
        engine::Vector2 Tilling;
        engine::Vector2 Offset;
    };
    const Case cases[] = {
        {{200, 100}, {100, 100}, {0.5f, 1.0f}, {0.25f, 0.0f}},
        {{100, 200}, {100, 100}, {1.0f, 0.5f}, {0.0f, 0.25f}},
        {{100, 100}, {300, 300}, {1.0f, 1.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Tilling is the visible share of the picture and Offset centres it. A 200 x 100 picture
        // in a square frame shows 100 / 200 = 0.5 of its width, starting at (1 - 0.5) / 2 = 0.25.
        // Only the proportions matter, so a square picture fills a larger square whole.
        const OffsetAndTilling fit = ImageScalingUtils::GetNormalImage(c.Image, c.Object);
        EXPECT_EQ(fit.Tilling, c.Tilling);
        EXPECT_EQ(fit.Offset, c.Offset);
    }
}

TEST(RetryPauseTest, DoublesFromHalfASecondToTenAndStartsOverAfterASuccess) {
    RetryPause pause;
    std::vector<double> pauses;
    for (int i = 0; i < 7; ++i) {
        pauses.push_back(pause.Next());
    }
    // The sixth pause would be 16 s by doubling and is capped at 10, where it stays.
    EXPECT_EQ(pauses, (std::vector<double>{0.5, 1, 2, 4, 8, 10, 10}));
    pause.Reset();
    EXPECT_EQ(pause.Next(), 0.5);
}

TEST(ErrorLogThrottleTest, OneLinePerTextPerWindowWithTheRepeatCount) {
    engine::LogCapture capture;
    ErrorLogThrottle throttle(5.0);
    EXPECT_TRUE(throttle.Report("offline", 0.0));
    // Reports at 1.0 and 4.9 fall inside the window opened at 0.0, so they are only counted. The
    // other text has its own window and is logged at once.
    EXPECT_FALSE(throttle.Report("offline", 1.0));
    EXPECT_FALSE(throttle.Report("offline", 4.9));
    EXPECT_TRUE(throttle.Report("other", 4.9));
    // The window ends exactly at 5.0, so this report is logged with the two held back before it.
    // It opens a new window in which nothing is held back, so the line at 10.0 carries no count.
    EXPECT_TRUE(throttle.Report("offline", 5.0));
    EXPECT_TRUE(throttle.Report("offline", 10.0));
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"offline", "other", "offline (repeated 2 more times)", "offline"}));
}
