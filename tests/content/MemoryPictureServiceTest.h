#pragma once
// The fixture the picture tests share: a picture service over a storage served from memory, a
// scratch data directory, a fixed-step frame loop and a notice that counts how often it is shown.
#include <gtest/gtest.h>

#include <memory>

#include "content/LevelImageService.h"
#include "engine/runtime/Log.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "tests/content/TestPictures.h"

namespace tessera::tests {

class MemoryPictureServiceTest : public testing::Test {
protected:
    MemoryPictureServiceTest()
        : loop(FixedSteps()),
          storage({"tessera-content"}, [this]() -> std::unique_ptr<platform::IObjectStorageClient> {
              auto made = std::make_unique<MemoryStorageClient>();
              client = made.get();
              return made;
          }) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        service.SetObjectStorage(&storage);
        service.SetConnectionNotifyer(&notifyer);
    }

    ScratchDataDirectory data;
    engine::MainLoop loop;
    MemoryStorageClient* client = nullptr;
    platform::ObjectStorageConfigurator storage;
    CountingNotifyer notifyer;
    content::LevelImageService service;
};

}  // namespace tessera::tests
