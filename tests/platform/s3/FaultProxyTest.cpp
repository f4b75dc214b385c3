// Every fault between client and server ends in a failed request with a clear error, on a worker
// thread, while the main thread keeps running frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/MainLoop.h"
#include "platform/s3/ObjectStorageClient.h"
#include "platform/s3/ObjectStorageError.h"
#include "tests/platform/s3/FaultProxy.h"
#include "tests/platform/s3/LocalStorage.h"

using namespace tessera::platform;
using namespace tessera::tests;
using namespace std::chrono_literals;

namespace {

int StoragePort() {
    const std::string endpoint = StorageEndpoint();
    return std::stoi(endpoint.substr(endpoint.rfind(':') + 1));
}

struct FrameStats {
    int Frames = 0;
    std::chrono::steady_clock::duration Longest{};
};

// Runs frames until the task is done (at most 20 s), timing each frame.
template <class T>
FrameStats RunUntilDone(tessera::engine::MainLoop& loop, const tessera::engine::Task<T>& task) {
    FrameStats stats;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
        const auto start = std::chrono::steady_clock::now();
        loop.RunFrame();
        stats.Longest = std::max(stats.Longest, std::chrono::steady_clock::now() - start);
        ++stats.Frames;
        usleep(2000);
    }
    return stats;
}

class FaultProxyFixture {
public:
    FaultProxyFixture()
        : Proxy("127.0.0.1", StoragePort()), Client(StorageCredentials(), FastConfig(Proxy.Endpoint())) {
        static int counter = 0;
        Key = "tests/" + std::to_string(::getpid()) + "-fault-" + std::to_string(++counter) + ".bin";
        // Large enough that half of it is well past the answer's head.
        Content.resize(200000);
        for (std::size_t i = 0; i < Content.size(); ++i) {
            Content[i] = static_cast<std::uint8_t>(i % 251);
        }
        Client.Upload(ObjectUploadRequest(Key, StorageBucket(), MemoryStream(Content)));
    }
    ~FaultProxyFixture() {
        Proxy.SetFault(ProxyFault::None);
        try {
            Client.Delete(ObjectDeleteRequest(Key, StorageBucket()));
        } catch (const std::exception&) {
        }
    }

    FaultProxy Proxy;
    ObjectStorageClient Client;
    std::string Key;
    std::vector<std::uint8_t> Content;
};

}  // namespace

struct FaultCase {
    std::string Name;
    ProxyFault Fault;
    std::chrono::milliseconds Delay;
    int ExpectedStatus;
    std::string ExpectedCode;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.Name;
}

class FaultTest : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override { TESSERA_REQUIRE_LOCAL_STORAGE(); }
};

TEST_P(FaultTest, EndsInAFailedRequestWhileFramesKeepRunning) {
    const FaultCase& test = GetParam();
    tessera::engine::MainLoopOptions options;
    options.FixedFrameStep = 1.0f / 60.0f;
    tessera::engine::MainLoop loop(options);
    FaultProxyFixture fixture;
    fixture.Proxy.SetFault(test.Fault, test.Delay);

    auto task = fixture.Client.GetAsync(ObjectGetRequest(fixture.Key, StorageBucket()));
    const FrameStats stats = RunUntilDone(loop, task);

    ASSERT_TRUE(task.IsCompleted()) << "the request never ended";
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.GetResult();
    } catch (const ObjectStorageError& error) {
        EXPECT_EQ(error.HttpStatus(), test.ExpectedStatus) << error.what();
        EXPECT_EQ(error.ErrorCode(), test.ExpectedCode) << error.what();
        EXPECT_NE(std::string(error.what()).find(fixture.Key), std::string::npos) << error.what();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "not an ObjectStorageError: " << error.what();
    }
    EXPECT_GE(fixture.Proxy.ConnectionCount(), 1);
    EXPECT_GT(stats.Frames, 1) << "the main thread waited for the request";
    EXPECT_LT(stats.Longest, 16ms)
        << "a frame took " << std::chrono::duration_cast<std::chrono::milliseconds>(stats.Longest).count()
        << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    testing::Values(FaultCase{"Answer500", ProxyFault::Answer500, 0ms, 500, ""},
                    FaultCase{"Answer503", ProxyFault::Answer503, 0ms, 503, "SlowDown"},
                    FaultCase{"CutBody", ProxyFault::CutBody, 0ms, 0, "ConnectionLost"},
                    FaultCase{"ConnectionReset", ProxyFault::Reset, 0ms, 0, "ConnectionLost"},
                    FaultCase{"StallMidBody", ProxyFault::Stall, 0ms, 0, "RequestTimeout"},
                    FaultCase{"DelayBeyondTheStallTimeout", ProxyFault::Delay, 2500ms, 0, "RequestTimeout"}),
    [](const testing::TestParamInfo<FaultCase>& param) { return param.param.Name; });

class FaultProxyPassTest : public testing::Test {
protected:
    void SetUp() override { TESSERA_REQUIRE_LOCAL_STORAGE(); }
};

TEST_F(FaultProxyPassTest, ShortDelayAndNoFaultStillDeliverTheExactBytes) {
    FaultProxyFixture fixture;
    for (const auto delay : {0ms, 300ms}) {
        fixture.Proxy.SetFault(delay.count() == 0 ? ProxyFault::None : ProxyFault::Delay, delay);
        const ObjectGetResponse got = fixture.Client.Get(ObjectGetRequest(fixture.Key, StorageBucket()));
        EXPECT_EQ(got.Stream().Data(), fixture.Content) << "delay " << delay.count() << " ms";
    }
}

TEST_F(FaultProxyPassTest, ClientRecoversOnTheNextRequestAfterAFault) {
    FaultProxyFixture fixture;
    fixture.Proxy.SetFault(ProxyFault::Reset);
    EXPECT_THROW(fixture.Client.Get(ObjectGetRequest(fixture.Key, StorageBucket())), ObjectStorageError);
    fixture.Proxy.SetFault(ProxyFault::None);
    EXPECT_EQ(fixture.Client.Get(ObjectGetRequest(fixture.Key, StorageBucket())).Stream().Data(),
              fixture.Content);
}

TEST(StorageUnreachableTest, ConnectionRefusedFailsWithConnectionFailed) {
    ObjectStorageClient client(StorageCredentials(), FastConfig("http://127.0.0.1:1"));
    try {
        client.Get(ObjectGetRequest("Cats/c01.jpg", "tessera-content"));
        ADD_FAILURE() << "the request succeeded";
    } catch (const ObjectStorageError& error) {
        EXPECT_EQ(error.HttpStatus(), 0);
        EXPECT_EQ(error.ErrorCode(), "ConnectionFailed");
    }
}
