// The advertising service over the real house ads platform with nothing listening at the storage
// endpoint: every load fails with a network error, and the controllers keep asking at a growing
// pause instead of in a tight loop. The requests that reach the storage client are counted over
// 30 s of game time.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/di/AppKernel.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "platform/ads/HouseAdsPlatform.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "services/ads/AdService.h"
#include "tests/platform/ads/HouseAdFixture.h"
#include "tests/services/ads/FakeRemoteConfig.h"
#include "tests/support/TestLoop.h"

using namespace tessera;
using namespace tessera::services;

namespace {

// Passes every request on to the real client and counts them (the workers call it).
class CountingClient final : public platform::IObjectStorageClient {
public:
    CountingClient(std::unique_ptr<platform::IObjectStorageClient> client, std::atomic<int>& gets)
        : _client(std::move(client)), _gets(gets) {}
    platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest& request) override {
        return _client->Upload(request);
    }
    platform::ObjectGetResponse Get(const platform::ObjectGetRequest& request) override {
        ++_gets;
        return _client->Get(request);
    }
    void Delete(const platform::ObjectDeleteRequest& request) override { _client->Delete(request); }

private:
    std::unique_ptr<platform::IObjectStorageClient> _client;
    std::atomic<int>& _gets;
};

}  // namespace

TEST(HouseAdsOfflineTest, LoadsFailAndAreRetriedAtAGrowingPauseWhileTheStorageIsDown) {
    // A port nothing listens on: the connection is refused at once, as with the local server stopped.
    // The environment's endpoint would win over the setting, so it is set here too.
    const auto savedEndpoint = engine::Settings::Get("StorageEndpoint");
    const char* environmentEndpoint = std::getenv("TESSERA_STORAGEENDPOINT");
    const std::optional<std::string> savedEnvironmentEndpoint =
        environmentEndpoint != nullptr ? std::optional<std::string>(environmentEndpoint) : std::nullopt;
    setenv("TESSERA_STORAGEENDPOINT", "http://127.0.0.1:9", 1);
    engine::Settings::Set("StorageEndpoint", "http://127.0.0.1:9");
    platform::RemoteConfig::SetPlatform(std::make_unique<services::testing::FakeRemoteConfig>());

    std::atomic<int> gets{0};
    {
        engine::MainLoop loop{tests::FixedSteps()};
        engine::ResourceCache resources;
        engine::Scene scene;
        scene.Attach(loop, &resources);
        platform::ObjectStorageConfigurator storage({"tessera-content"}, [&gets] {
            return std::make_unique<CountingClient>(platform::ObjectStorageConfigurator::CreateNew(), gets);
        });
        tests::RecordingPresenter presenter;
        platform::HouseAdsPlatform ads(
            storage, presenter, platform::HouseAdsSettings{"tessera-content", "config/house-ads.json"});
        auto kernel = core::AppKernel::Create();
        kernel->Container().BindStageSingle<RemoteConfigService>();
        engine::LogCapture log;
        {
            AdService service({"house-interstitial",
                               "house-rewarded",
                               {{AdType::Interstitial2, 2, AdBlockType::Interstitial}}},
                              ads, 60.0);
            kernel->Container().ResolveAll(service);
            tests::RunLimit limit;
            limit.WaitForWorkers = true;
            tests::RunUntilComplete(loop, service.Starting(), limit);
            tests::RunGameSeconds(loop, 30.0, limit);

            // The two controllers' loads share the document request: at about 0, 1, 3, 7 and 15 s
            // (the picture is never reached). An immediate retry would have asked every few frames.
            const int requests = gets.load();
            std::printf("house ad requests over 30 s offline: %d\n", requests);
            EXPECT_GE(requests, 4);
            EXPECT_LE(requests, 12);
            EXPECT_EQ(service.Interstitial()->NextRetryPause(), 32.0);

            // Finished puzzles past the threshold show nothing and keep their points.
            engine::Task<> finished = service.TryShowRewardVideo(puzzle::Difficult::Hard);
            tests::RunUntilComplete(loop, finished, limit);
            EXPECT_TRUE(finished.IsCompletedSuccessfully());
            EXPECT_EQ(service.TryShowCount(), 2.0f);
            EXPECT_TRUE(presenter.Shown.empty());
        }
        EXPECT_EQ(log.ErrorCount(), 0) << "offline is no error: one warning a controller";
        kernel->Dispose();
        loop.Workers().WaitIdle();
        scene.Detach();
    }
    if (savedEndpoint) {
        engine::Settings::Set("StorageEndpoint", *savedEndpoint);
    }
    if (savedEnvironmentEndpoint) {
        setenv("TESSERA_STORAGEENDPOINT", savedEnvironmentEndpoint->c_str(), 1);
    } else {
        unsetenv("TESSERA_STORAGEENDPOINT");
    }
    platform::RemoteConfig::SetPlatform(nullptr);
}
