#pragma once
// What the bundle service tests share: a data directory of their own, a storage client that counts
// reads and can be pointed elsewhere, a container that makes the service as the game does, and a
// loop to wait in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "content/music/BundleService.h"
#include "core/di/DiContainer.h"
#include "engine/runtime/MainLoop.h"
#include "platform/s3/IObjectStorageClient.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/TestLoop.h"

namespace tessera::content::testing {

// Passes every call to its target, which a test may swap (the network comes back, goes away).
class CountingClient final : public platform::IObjectStorageClient {
public:
    explicit CountingClient(platform::IObjectStorageClient* target) : Target(target) {}
    platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest& request) override {
        return Target.load()->Upload(request);
    }
    platform::ObjectGetResponse Get(const platform::ObjectGetRequest& request) override {
        ++Gets;
        return Target.load()->Get(request);
    }
    void Delete(const platform::ObjectDeleteRequest& request) override { Target.load()->Delete(request); }

    std::atomic<platform::IObjectStorageClient*> Target;
    std::atomic<int> Gets{0};
};

// One launch of the game as far as the music goes: its storage service, reading through a counting
// client, and the bundle service made by the container.
class Launch {
public:
    Launch(const std::string& bucket, platform::IObjectStorageClient* target) {
        auto client = std::make_unique<CountingClient>(target);
        Client = client.get();
        // The configurator asks for its client once, here, while `client` is still alive.
        Configurator = std::make_unique<platform::ObjectStorageConfigurator>(
            platform::ObjectStorageConfiguratorConfig{bucket},
            [&client]() -> std::unique_ptr<platform::IObjectStorageClient> { return std::move(client); });
        Container.Bind<platform::ObjectStorageConfigurator>(Configurator.get(), false);
        Service = Container.BindSingle<BundleService>().Object();
    }

    CountingClient* Client = nullptr;
    std::unique_ptr<platform::ObjectStorageConfigurator> Configurator;
    core::DiContainer Container;
    BundleService* Service = nullptr;
};

class BundleServiceFixture : public ::testing::Test {
protected:
    void SetUp() override { _loop = std::make_unique<engine::MainLoop>(tests::FixedSteps()); }
    void TearDown() override { _loop.reset(); }

    // Runs frames until the task is done (workers need real time, so each frame sleeps a little).
    template <class T>
    void Await(const engine::Task<T>& task) {
        tests::RunUntilComplete(*_loop, task, {.PauseBetweenFrames = std::chrono::milliseconds(1)});
        ASSERT_TRUE(task.IsCompleted()) << "the task did not end within 30 seconds";
    }

    // Every file in the data directory, by name.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_data.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    tests::ScratchDataDirectory _data;
    std::unique_ptr<engine::MainLoop> _loop;
};

}  // namespace tessera::content::testing
