// The desktop remote configuration reading its document from the local object storage server.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/runtime/Log.h"
#include "platform/remoteconfig/BucketRemoteConfigPlatform.h"
#include "platform/s3/ObjectStorageClient.h"
#include "tests/platform/MemoryObjectStorage.h"
#include "tests/support/TestLoop.h"
#include "tests/platform/s3/LocalStorage.h"

using namespace tessera;
using namespace tessera::platform;
using namespace tessera::tests;

namespace {

// Runs the platform against a real server instead of the in-memory store. Each test builds its own
// platform as a local, which is therefore destroyed before the loop and storage held here.
class BucketRemoteConfigStorageTest : public testing::Test {
protected:
    void SetUp() override { TESSERA_REQUIRE_LOCAL_STORAGE(); }
    void TearDown() override {
        // Empty when the test uploaded nothing, as with the missing document. TearDown also runs
        // after a failed assertion, so the object does not outlast a failing test.
        if (!_uploaded.empty()) {
            ObjectStorageClient(StorageCredentials()).Delete(ObjectDeleteRequest(_uploaded, StorageBucket()));
        }
    }

    // The document under a key of this test run's own.
    RemoteConfigLocation Upload(const std::string& text) {
        // The process id keeps runs at the same time apart: process 4242 writes
        // tests/4242/config/remote-config.json. The key is stored before the upload starts, so
        // TearDown attempts the delete even if the upload fails.
        _uploaded = "tests/" + std::to_string(::getpid()) + "/config/remote-config.json";
        ObjectStorageClient(StorageCredentials())
            .Upload(ObjectUploadRequest(_uploaded, StorageBucket(),
                                        MemoryStream(std::vector<std::uint8_t>(text.begin(), text.end()))));
        return RemoteConfigLocation{StorageBucket(), _uploaded};
    }

    // Asks with expiry zero, so callers turn on developer mode first to have it honoured.
    bool Fetch(BucketRemoteConfigPlatform& platform) {
        engine::Task<bool> fetch = platform.FetchAsync(std::chrono::seconds(0));
        RunUntil(Loop, [&] { return fetch.IsCompleted(); });
        EXPECT_TRUE(fetch.IsCompleted());
        return fetch.GetResult();
    }

    engine::MainLoop Loop{FixedSteps()};
    ObjectStorageConfigurator Storage{ObjectStorageConfiguratorConfig::FromSettings()};

private:
    std::string _uploaded;
};

}  // namespace

TEST_F(BucketRemoteConfigStorageTest, ReadsTheUploadedDocument) {
    // Upload runs while the constructor's arguments are evaluated, so the document is in the
    // bucket before the platform exists.
    BucketRemoteConfigPlatform platform(Storage, Upload(R"({"AdType": "Reward8", "SecondaryAdType": "Interstitial4"})"));
    platform.SetDefaults({{"AdType", "Interstitial2"}, {"SecondaryAdType", "Interstitial2"}});
    platform.SetDeveloperMode(true);

    ASSERT_TRUE(Fetch(platform));
    ASSERT_TRUE(platform.Activate());
    EXPECT_EQ(platform.GetValue("AdType"), "Reward8");
    EXPECT_EQ(platform.GetValue("SecondaryAdType"), "Interstitial4");
}

// Nothing is ever stored under absent.json, so the server itself gives the NoSuchKey answer that
// must reach the log.
TEST_F(BucketRemoteConfigStorageTest, AMissingDocumentLeavesTheDefaultsWithOneError) {
    BucketRemoteConfigPlatform platform(
        Storage, RemoteConfigLocation{StorageBucket(), "tests/" + std::to_string(::getpid()) + "/absent.json"});
    platform.SetDefaults({{"AdType", "Interstitial2"}});
    platform.SetDeveloperMode(true);

    engine::LogCapture log;
    EXPECT_FALSE(Fetch(platform));
    platform.Activate();
    EXPECT_EQ(platform.GetValue("AdType"), "Interstitial2");
    // Stops the test unless there is exactly one error, since the next line reads the first entry.
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.Errors()[0].find("NoSuchKey"), std::string::npos) << log.Errors()[0];
}
