#pragma once
// What the picture tests share: JPEGs made on the spot with TurboJPEG, frames of a fixed step, and
// storage clients that serve from memory.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "content/INeedInternetConnectionNotifyer.h"
#include "core/balance/LevelDef.h"
#include "core/save/LevelState.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Task.h"
#include "levels/LevelModel.h"
#include "platform/s3/IObjectStorageClient.h"
#include "platform/s3/ObjectStorageError.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/TestLoop.h"

namespace tessera::tests {

// The colour of pixel (x, y) counted from the top row, as the test pictures are drawn.
inline std::uint8_t TestRed(int x, int /*y*/, int width) {
    return static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
}
inline std::uint8_t TestGreen(int /*x*/, int y, int height) {
    return static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
}

// A width x height JPEG of a red gradient left to right and a green one top to bottom.
inline std::vector<std::uint8_t> MakeJpeg(int width, int height, int quality = 95) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = TestRed(x, y, width);
            p[1] = TestGreen(x, y, height);
            p[2] = 128;
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &out, &size,
                                   TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
    std::vector<std::uint8_t> jpeg;
    if (result == 0) {
        jpeg.assign(out, out + size);
    }
    tjFree(out);
    tjDestroy(handle);
    if (result != 0) {
        throw std::runtime_error("tjCompress2 failed");
    }
    return jpeg;
}

// The same JPEG with the frame header claiming another size (no pixels change).
inline std::vector<std::uint8_t> WithDeclaredSize(std::vector<std::uint8_t> jpeg, int width, int height) {
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header in the JPEG");
}

// A level model that lives to the end of the test program, as the game's levels live for the run.
inline const levels::LevelModel& MakeLevel(std::string id, std::string category, std::string image) {
    struct Stored {
        core::LevelDef Def;
        core::LevelState State;
        std::unique_ptr<levels::LevelModel> Model;
    };
    static std::deque<Stored> stored;
    Stored& level = stored.emplace_back();
    level.Def.Id = std::move(id);
    level.Def.Category = std::move(category);
    level.Def.Image = std::move(image);
    level.Model = std::make_unique<levels::LevelModel>(level.Def, &level.State);
    return *level.Model;
}

// Runs frames until the client has received this many requests.
template <class Client>
void RunUntilRequests(engine::MainLoop& loop, const Client& client, int requests) {
    RunUntil(loop, [&] { return client.Requests.load() >= requests; });
}

// Counts the connection notices the pipeline asks for.
class CountingNotifyer final : public content::INeedInternetConnectionNotifyer {
public:
    void Show() override { ++Shows; }
    int Shows = 0;
};

// Serves objects from memory, or fails every read like an unreachable server while Offline is set.
class MemoryStorageClient final : public platform::IObjectStorageClient {
public:
    platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest&) override {
        throw std::logic_error("not used");
    }
    platform::ObjectGetResponse Get(const platform::ObjectGetRequest& request) override {
        ++Requests;
        while (Hold) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (Offline) {
            throw platform::ObjectStorageError::FromTransport("GET", "ConnectionFailed",
                                                              "Couldn't connect to server");
        }
        std::lock_guard lock(_mutex);
        const auto found = Objects.find(request.Key());
        if (found == Objects.end()) {
            throw platform::ObjectStorageError(404, "NoSuchKey", "The specified key does not exist.");
        }
        return platform::ObjectGetResponse(platform::MemoryStream(found->second), {});
    }
    void Delete(const platform::ObjectDeleteRequest&) override {}

    void Put(const std::string& key, std::vector<std::uint8_t> bytes) {
        std::lock_guard lock(_mutex);
        Objects[key] = std::move(bytes);
    }

    std::atomic<bool> Offline{false};
    // While set, a request that has started waits: the test decides when the answer comes.
    std::atomic<bool> Hold{false};
    std::atomic<int> Requests{0};
    std::map<std::string, std::vector<std::uint8_t>> Objects;

private:
    std::mutex _mutex;
};

}  // namespace tessera::tests
