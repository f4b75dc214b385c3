// The storage client and service against the real local server (scripts/storage).
#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "platform/s3/ObjectStorageClient.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "platform/s3/ObjectStorageError.h"
#include "platform/s3/detail/CurlLibrary.h"
#include "tests/platform/s3/LocalStorage.h"
#include "tests/support/TestLoop.h"

using namespace tessera::platform;
using namespace tessera::tests;
using tessera::engine::LogCapture;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A key no other test run uses.
std::string UniqueKey(const std::string& name) {
    static int counter = 0;
    // Each call gives a new key, even for the same name, so a test that uploads and then reads has
    // to hold on to the result.
    return "tests/" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "/" + name;
}

// Every byte value, more than one network buffer.
std::vector<std::uint8_t> Payload() {
    std::vector<std::uint8_t> bytes(300000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The values start 0, 221, 187: for i = 2, 15838 >> 3 is 1979, which leaves 187 in a byte.
        // The pattern repeats only every 2048 bytes and contains each byte value, so lost, doubled
        // or shifted pieces show up in a comparison.
        bytes[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    }
    return bytes;
}

// Returns a copy of the caught error so that the caller can check its fields. If the call
// succeeds, the test is marked as failed but goes on with a placeholder whose status of -1 matches
// no HTTP status. Exceptions of other types are not caught here and end the test through
// GoogleTest.
template <class F>
ObjectStorageError ExpectStorageError(F&& call) {
    try {
        call();
    } catch (const ObjectStorageError& error) {
        return error;
    }
    ADD_FAILURE() << "the request did not fail with ObjectStorageError";
    return ObjectStorageError(-1, "", "");
}

class ObjectStorageClientTest : public testing::Test {
protected:
    void SetUp() override { TESSERA_REQUIRE_LOCAL_STORAGE(); }

    // Uses the client's default configuration, not the short time-outs of FastConfig, so these
    // tests also cover the endpoint a client picks when none is given.
    ObjectStorageClient Client() { return ObjectStorageClient(StorageCredentials()); }
};

}  // namespace

TEST_F(ObjectStorageClientTest, SignedPutGetDeleteRoundTrip) {
    ObjectStorageClient client = Client();
    // The space and the plus sign need care in a URL. If the path were encoded one way for the
    // signature and another way for the request, the server would refuse the upload.
    const std::string key = UniqueKey("Cats/c 01+.jpg");
    const auto content = Payload();

    const ObjectUploadResponse uploaded =
        client.Upload(ObjectUploadRequest(key, StorageBucket(), MemoryStream(content)));
    EXPECT_FALSE(uploaded.ETag().empty());

    ObjectGetResponse got = client.Get(ObjectGetRequest(key, StorageBucket()));
    EXPECT_EQ(got.Stream().Data(), content);
    // A plain Get hands over the stream ready to read from the start. The default bucket read
    // further down leaves the position at the end, so callers can't treat the two streams alike.
    EXPECT_EQ(got.Stream().Position(), 0u);

    client.Delete(ObjectDeleteRequest(key, StorageBucket()));
    // Reading the key again is what proves the delete, since the Delete call itself returns
    // nothing to check.
    const auto error = ExpectStorageError([&] { client.Get(ObjectGetRequest(key, StorageBucket())); });
    EXPECT_EQ(error.ErrorCode(), "NoSuchKey");
}

TEST_F(ObjectStorageClientTest, UserMetadataComesBackUnderItsOwnNames) {
    ObjectStorageClient client = Client();
    const std::string key = UniqueKey("meta.bin");
    // The second name already starts with the prefix that metadata headers carry. It must come
    // back whole, so the prefix may be taken off only once. Comparing whole maps also fails on an
    // extra entry.
    const std::map<std::string, std::string> meta{
        {"author", "Ann Smith"}, {"x-amz-meta-nested", "kept"}, {"version", "3"}};
    client.Upload(ObjectUploadRequest(key, StorageBucket(), MemoryStream(Bytes("m")), meta));
    const ObjectGetResponse got = client.Get(ObjectGetRequest(key, StorageBucket()));
    EXPECT_EQ(got.Meta(), meta);
    client.Delete(ObjectDeleteRequest(key, StorageBucket()));
}

TEST_F(ObjectStorageClientTest, EmptyObjectRoundTrips) {
    ObjectStorageClient client = Client();
    const std::string key = UniqueKey("empty");
    client.Upload(ObjectUploadRequest(key, StorageBucket(), MemoryStream()));
    EXPECT_EQ(client.Get(ObjectGetRequest(key, StorageBucket())).Stream().Length(), 0u);
    client.Delete(ObjectDeleteRequest(key, StorageBucket()));
}

TEST_F(ObjectStorageClientTest, MissingKeyFailsTheDefaultBucketReadWithNoSuchKey) {
    ObjectStorageConfigurator configurator(ObjectStorageConfiguratorConfig::FromSettings());
    const auto error =
        ExpectStorageError([&] { configurator.GetFileFromDefaultBankMemoryStream(UniqueKey("absent.jpg")); });
    EXPECT_EQ(error.HttpStatus(), 404);
    EXPECT_EQ(error.ErrorCode(), "NoSuchKey");
}

TEST_F(ObjectStorageClientTest, DefaultBucketReadHoldsTheBytesExactlyWithThePositionAtTheEnd) {
    ObjectStorageConfigurator configurator(ObjectStorageConfiguratorConfig::FromSettings());
    const std::string key = UniqueKey("Cats/c01.jpg");
    const auto content = Payload();
    // The upload names StorageBucket() while the read below names no bucket. The test passes only
    // if the configuration from the settings leads to that same bucket.
    configurator.ObjectStorageClient().Upload(
        ObjectUploadRequest(key, StorageBucket(), MemoryStream(content)));
    const MemoryStream stream = configurator.GetFileFromDefaultBankMemoryStream(key);
    EXPECT_EQ(stream.Data(), content);
    // The position equals the length after this read, so a caller has to rewind before reading
    // from the stream.
    EXPECT_EQ(stream.Position(), content.size());
    configurator.ObjectStorageClient().Delete(ObjectDeleteRequest(key, StorageBucket()));
}

TEST_F(ObjectStorageClientTest, AsyncReadCompletesOnTheMainThreadWithoutBlockingIt) {
    tessera::engine::MainLoopOptions options = FixedSteps();
    // One worker is essential: with a second one, the request could run while the first is still
    // blocked, and the check for an unfinished task would fail now and then.
    options.WorkerThreads = 1;
    tessera::engine::MainLoop loop(options);
    ObjectStorageConfigurator configurator(ObjectStorageConfiguratorConfig::FromSettings());
    const std::string key = UniqueKey("async.bin");
    configurator.ObjectStorageClient().Upload(
        ObjectUploadRequest(key, StorageBucket(), MemoryStream(Bytes("abc"))));

    // The only worker waits until released, so the request can't be done before this looks.
    std::promise<void> release;
    // The shared future makes the lambda copyable. The promise is declared after the loop and so
    // destroyed first; if something throws before the release, its destruction still makes the
    // future ready and the worker does not wait for ever.
    loop.Workers().Run([gate = release.get_future().share()] { gate.wait(); });
    auto task = configurator.GetFileFromDefaultBankMemoryStreamAsync(key);
    loop.RunFrame();
    EXPECT_FALSE(task.IsCompleted()) << "the request must not run on the calling thread";
    release.set_value();
    // Frames have to keep running here, because the task's completion is observed from the main
    // thread. The pause leaves the worker time to finish the request between frames.
    RunUntilComplete(loop, task, {.PauseBetweenFrames = std::chrono::milliseconds(1)});
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().Data(), Bytes("abc"));
    configurator.ObjectStorageClient().Delete(ObjectDeleteRequest(key, StorageBucket()));
}

// Each case spoils exactly one half of the key pair. With WrongAccessKey the id is replaced and
// the real secret kept; without it the id is real and the secret wrong. That is why the two cases
// expect different codes for the same 403.
struct RefusedCredentialsCase {
    std::string Name;
    bool WrongAccessKey;
    std::string ExpectedCode;
};

void PrintTo(const RefusedCredentialsCase& c, std::ostream* os) {
    *os << c.Name;
}

class RefusedCredentialsTest : public testing::TestWithParam<RefusedCredentialsCase> {
protected:
    void SetUp() override { TESSERA_REQUIRE_LOCAL_STORAGE(); }
};

TEST_P(RefusedCredentialsTest, IsRefusedWith403AndTheServicesCode) {
    const auto good = StorageCredentials();
    const YandexCloudCredentials credentials(
        GetParam().WrongAccessKey ? "TESSERAUNKNOWNKEY001" : good.SecretKeyId(),
        GetParam().WrongAccessKey ? good.SecretKey() : "wrongSecretKey00000000000000000000000001");
    ObjectStorageClient client(credentials);
    // The key was never uploaded, yet the expected answer is 403 and not 404: credentials are
    // judged before the object is looked up.
    const auto error =
        ExpectStorageError([&] { client.Get(ObjectGetRequest(UniqueKey("any.jpg"), StorageBucket())); });
    EXPECT_EQ(error.HttpStatus(), 403);
    EXPECT_EQ(error.ErrorCode(), GetParam().ExpectedCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCredentialsTest,
    testing::Values(RefusedCredentialsCase{"WrongSecret", false, "SignatureDoesNotMatch"},
                    RefusedCredentialsCase{"UnknownAccessKey", true, "InvalidAccessKeyId"}),
    [](const testing::TestParamInfo<RefusedCredentialsCase>& param) { return param.param.Name; });

// Goes through libcurl directly, because the storage client would sign the request. This shows
// that the local server really checks signatures, without which the tests with signed requests
// would prove little.
TEST_F(ObjectStorageClientTest, UnsignedRequestIsRefusedByTheLocalServer) {
    const tessera::platform::detail::CurlLibrary& http = tessera::platform::detail::CurlLibrary::Get();
    CURL* curl = http.easy_init();
    const std::string url = StorageEndpoint() + "/" + StorageBucket() + "/anything";
    std::string body;
    http.easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The unary plus turns the lambda into a plain function pointer, which is needed because
    // curl_easy_setopt takes variadic arguments and would not convert it. The callback must return
    // the full byte count, since libcurl treats any other count as a write error.
    http.easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) {
            static_cast<std::string*>(user)->append(data, size * count);
            return size * count;
        });
    http.easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // CURLE_OK means only that an answer arrived. An HTTP error status does not change it unless
    // CURLOPT_FAILONERROR is set, so the 403 is read separately, before the handle is released.
    ASSERT_EQ(http.easy_perform(curl), CURLE_OK);
    long status = 0;
    http.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    http.easy_cleanup(curl);
    EXPECT_EQ(status, 403);
    EXPECT_EQ(ObjectStorageError::ParseErrorXml(body).Code, "AccessDenied");
}

TEST_F(ObjectStorageClientTest, SecretNeverReachesTheLogOrTheErrorTexts) {
    const std::string secret = StorageCredentials().SecretKey();
    // Searching for an empty string matches at position 0, so with an empty secret the checks
    // below would fail without any leak.
    ASSERT_FALSE(secret.empty());
    // Capturing starts before the clients are built, so that anything logged during their
    // construction is examined too.
    LogCapture capture;
    ObjectStorageConfigurator configurator(ObjectStorageConfiguratorConfig::FromSettings());
    // The wrong secret contains the real one followed by "x". A text that quoted this client's key
    // would therefore also be found by the search for the real secret.
    ObjectStorageClient wrongSecret(YandexCloudCredentials(StorageCredentials().SecretKeyId(), secret + "x"));
    ObjectStorageClient deadEndpoint(StorageCredentials(), FastConfig("http://127.0.0.1:1"));

    std::vector<std::string> texts;
    // Keeps the text of each failure and logs it as a caller might. A call that does not throw
    // adds nothing, which the count of three texts then reveals.
    const auto record = [&](auto&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            texts.emplace_back(error.what());
            tessera::engine::Log::Error(std::string("storage request failed: ") + error.what());
        }
    };
    record([&] { configurator.GetFileFromDefaultBankMemoryStream(UniqueKey("absent")); });
    record([&] { wrongSecret.Get(ObjectGetRequest(UniqueKey("absent"), StorageBucket())); });
    record([&] { deadEndpoint.Get(ObjectGetRequest(UniqueKey("absent"), StorageBucket())); });
    // A careless line that quotes the secret is masked too.
    tessera::engine::Log::Error("configured key " + secret);

    ASSERT_EQ(texts.size(), 3u);
    for (const auto& text : texts) {
        EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
    // Three lines come from `record` and one from the direct call above. The exact count also
    // shows that no other error was logged, and that the masked line was kept and not dropped.
    ASSERT_EQ(capture.ErrorCount(), 4);
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.Text.find(secret), std::string::npos) << line.Text;
    }
}
