// Every fault between client and server ends in a failed request with a clear error, on a worker
// thread, while the main thread keeps running frames. How long those frames take is measured by
// bench_platform, not here: a loaded machine makes any time limit in a test fail now and then.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "tests/support/TestLoop.h"

using namespace tessera::platform;
using namespace tessera::tests;
using namespace std::chrono_literals;

namespace {

int StoragePort() {
    const std::string endpoint = StorageEndpoint();
    return std::stoi(endpoint.substr(endpoint.rfind(':') + 1));
}

// What the main thread did while one request was on its way.
struct FrameRecord {
    int Frames = 0;
    // Frames that ended while the proxy held the request back and it was still pending: a main
    // thread that waited for the request would end none.
    int FramesWhileHeld = 0;
    // The most operations left waiting in the scheduler after a frame: the request should cost
    // one look per frame, however long it takes.
    std::size_t MostWaiting = 0;
};

// Runs frames until the task is done (at most 20 s), noting after each what was going on.
template <class T>
FrameRecord RunUntilDone(tessera::engine::MainLoop& loop, const tessera::engine::Task<T>& task,
                         const FaultProxy& proxy) {
    FrameRecord record;
    bool afterAFrame = false;
    record.Frames = RunUntil(
        loop,
        [&] {
            if (afterAFrame) {
                record.MostWaiting = std::max(record.MostWaiting, loop.GetScheduler().PendingCount());
                record.FramesWhileHeld += proxy.HoldingARequest() && !task.IsCompleted() ? 1 : 0;
            }
            afterAFrame = true;
            return task.IsCompleted();
        },
        {.RealTime = 20s, .PauseBetweenFrames = 2ms});
    return record;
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
    bool HeldBack;  // the proxy holds the request until the client gives up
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
    tessera::engine::MainLoop loop(FixedSteps());
    FaultProxyFixture fixture;
    fixture.Proxy.SetFault(test.Fault, test.Delay);

    auto task = fixture.Client.GetAsync(ObjectGetRequest(fixture.Key, StorageBucket()));
    const FrameRecord record = RunUntilDone(loop, task, fixture.Proxy);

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
    EXPECT_GT(record.Frames, 1) << "the main thread waited for the request";
    if (test.HeldBack) {
        EXPECT_GE(record.FramesWhileHeld, 2) << "frames stopped while the request was held back";
    }
    EXPECT_LE(record.MostWaiting, 1u) << "the pending request costs more than one look per frame";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    testing::Values(FaultCase{"Answer500", ProxyFault::Answer500, 0ms, 500, "", false},
                    FaultCase{"Answer503", ProxyFault::Answer503, 0ms, 503, "SlowDown", false},
                    FaultCase{"CutBody", ProxyFault::CutBody, 0ms, 0, "ConnectionLost", false},
                    FaultCase{"ConnectionReset", ProxyFault::Reset, 0ms, 0, "ConnectionLost", false},
                    FaultCase{"StallMidBody", ProxyFault::Stall, 0ms, 0, "RequestTimeout", true},
                    FaultCase{"DelayBeyondTheStallTimeout", ProxyFault::Delay, 2500ms, 0, "RequestTimeout",
                              true}),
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
