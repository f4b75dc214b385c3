#pragma once
// A launch of the game as far as the services go: a scratch data directory with the real saved
// game store, a kernel whose container holds the save store and the services bound the way
// start-up binds them, and for the sound players a frame loop, a scene, the resource cache, the
// real audio device (SDL's dummy driver, or muted) and clips written as resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "content/music/BundleService.h"
#include "core/di/AppKernel.h"
#include "core/save/PuzzleGameSaveService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/EngineComponents.h"
#include "platform/s3/IObjectStorageClient.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "services/ServiceComponents.h"
#include "services/SoundService.h"
#include "tests/engine/audio/ScopedAudioDriver.h"
#include "tests/engine/audio/SineWave.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/ScratchDirectory.h"

namespace tessera::services::testing {

// The storage as a first launch offline sees it, or serving one music bundle.
class MusicStorage final : public platform::IObjectStorageClient {
public:
    platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest&) override {
        throw engine::NotImplementedError();
    }
    platform::ObjectGetResponse Get(const platform::ObjectGetRequest&) override {
        if (!Bundle) {
            throw engine::Error("the network is down");
        }
        return platform::ObjectGetResponse(platform::MemoryStream(*Bundle), {});
    }
    void Delete(const platform::ObjectDeleteRequest&) override { throw engine::NotImplementedError(); }

    std::optional<std::vector<std::uint8_t>> Bundle;
};

// One run: a new kernel over the store as the last run left it.
class Launch {
public:
    explicit Launch(platform::IObjectStorageClient* storage = nullptr) {
        engine::PreferenceStore::ResetDefault();
        Kernel = core::AppKernel::Create();
        Container().BindSingle<core::PuzzleGameSaveService>().Bind<core::GameSaveService>();
        if (storage != nullptr) {
            Configurator = std::make_unique<platform::ObjectStorageConfigurator>(
                platform::ObjectStorageConfiguratorConfig{"tessera-content"},
                [storage] { return std::unique_ptr<platform::IObjectStorageClient>(new Forward(storage)); });
            Container().Bind<platform::ObjectStorageConfigurator>(Configurator.get(), false);
            Container().BindSingle<content::BundleService>();
        }
    }
    // Downloads still on the workers use the storage service this launch owns: they end first.
    ~Launch() {
        if (engine::MainLoop::HasCurrent()) {
            engine::MainLoop::Current().Workers().WaitIdle();
        }
        Kernel->Dispose();
    }

    core::DiContainer& Container() { return Kernel->Container(); }

    template <class T>
    T& Start() {
        T& service = *Container().BindSingle<T>().Object();
        Container().Initialize<T>();
        return service;
    }

    std::shared_ptr<core::AppKernel> Kernel;
    std::unique_ptr<platform::ObjectStorageConfigurator> Configurator;

private:
    // The configurator owns its client; the test owns the storage behind it.
    class Forward final : public platform::IObjectStorageClient {
    public:
        explicit Forward(platform::IObjectStorageClient* target) : _target(target) {}
        platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest& r) override {
            return _target->Upload(r);
        }
        platform::ObjectGetResponse Get(const platform::ObjectGetRequest& r) override {
            return _target->Get(r);
        }
        void Delete(const platform::ObjectDeleteRequest& r) override { _target->Delete(r); }

    private:
        platform::IObjectStorageClient* _target;
    };
};

inline engine::MainLoopOptions FixedFrames(float step) {
    engine::MainLoopOptions options;
    options.FixedFrameStep = step;
    options.WorkerThreads = 1;
    return options;
}

// The sound players' world. The driver is "dummy" (plays into nothing in real time) or
// "nonexistent" (a muted device, which plays by the frame loop's real time).
class SoundFixture {
public:
    explicit SoundFixture(const char* driver, float frameStep = 1.0f / 60.0f)
        : _driver(driver), Loop(FixedFrames(frameStep)) {
        engine::RegisterComponents(Types);
        services::RegisterComponents(Types);
        engine::Resources::SetRoots({Root.Path(), std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
        Scene.Attach(Loop, &Cache);
    }
    ~SoundFixture() { engine::Resources::SetRoots({}); }

    void WriteClip(const std::string& path, const std::vector<unsigned char>& bytes) {
        engine::testing::WriteBytes(Root.Path() / (path + ".wav"), bytes);
    }
    void WriteTemplate(const std::string& path, const std::string& json) {
        std::filesystem::create_directories((Root.Path() / path).parent_path());
        std::ofstream(Root.Path() / (path + ".json")) << json;
    }
    template <class T>
    T& Instantiate(const std::string& path) {
        T* component = engine::SceneTemplate::Instantiate(path, nullptr).GetComponent<T>();
        if (component == nullptr) {
            throw std::logic_error(path + " carries no such component");
        }
        return *component;
    }

private:
    engine::testing::ScopedAudioDriver _driver;

public:
    tessera::tests::ScratchDataDirectory Data;
    tessera::tests::ScratchDirectory Root{"sound-resources"};
    engine::MainLoop Loop;
    engine::AudioDevice Device;
    engine::ComponentTypeRegistry Types;
    engine::ResourceCache Cache;
    engine::Scene Scene;
};

}  // namespace tessera::services::testing
