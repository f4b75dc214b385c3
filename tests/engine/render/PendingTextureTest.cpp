// The hand-over of a texture made on the upload thread: whichever side comes last deletes a
// texture nobody takes, exactly once, and a taken texture is never deleted by it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/render/PendingTexture.h"

using namespace tessera::engine;

namespace {

struct Deletions {
    std::vector<DeviceHandle> Handles;
};

}  // namespace

TEST(PendingTextureTest, EachOrderOfMakingTakingAndGivingUp) {
    {
        Deletions deleted;
        PendingTexture pending([&](DeviceHandle h) { deleted.Handles.push_back(h); });
        EXPECT_FALSE(pending.IsDone());
        pending.Complete(7);
        EXPECT_TRUE(pending.IsDone());
        EXPECT_EQ(7u, pending.TakeHandle());
        EXPECT_EQ(0u, pending.TakeHandle());  // taken once
        pending.Abandon();
        EXPECT_TRUE(deleted.Handles.empty());
    }
    {
        Deletions deleted;
        PendingTexture pending([&](DeviceHandle h) { deleted.Handles.push_back(h); });
        pending.Abandon();  // given up first: the upload thread deletes it when made
        EXPECT_TRUE(pending.IsAbandoned());
        pending.Complete(8);
        EXPECT_EQ(std::vector<DeviceHandle>{8}, deleted.Handles);
        EXPECT_EQ(0u, pending.TakeHandle());
    }
    {
        Deletions deleted;
        PendingTexture pending([&](DeviceHandle h) { deleted.Handles.push_back(h); });
        pending.Complete(9);  // made first: the main thread deletes it when it gives up
        pending.Abandon();
        pending.Abandon();
        EXPECT_EQ(std::vector<DeviceHandle>{9}, deleted.Handles);
    }
    {
        Deletions deleted;
        PendingTexture pending([&](DeviceHandle h) { deleted.Handles.push_back(h); });
        pending.Fail("no memory");
        EXPECT_TRUE(pending.IsDone());
        EXPECT_TRUE(pending.IsFaulted());
        EXPECT_EQ("no memory", pending.Error());
        EXPECT_EQ(0u, pending.TakeHandle());
        pending.Abandon();
        EXPECT_TRUE(deleted.Handles.empty());
    }
}

// Completion and abandonment racing from two threads: every texture is deleted exactly once.
TEST(PendingTextureTest, RacingCompletionAndAbandonDeleteEachTextureOnce) {
    std::atomic<int> deletions{0};
    for (int round = 0; round < 2000; ++round) {
        PendingTexture pending([&](DeviceHandle) { deletions.fetch_add(1); });
        std::thread maker([&] { pending.Complete(static_cast<DeviceHandle>(round + 1)); });
        pending.Abandon();
        maker.join();
    }
    EXPECT_EQ(2000, deletions.load());
}
