// The storage service without a server: settings that are missing fail reads clearly, and a client
// made later serves them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "platform/s3/MemoryStream.h"
#include "platform/s3/ObjectStorageConfigurator.h"

using namespace tessera::platform;
using tessera::engine::LogCapture;
using tessera::engine::Settings;

namespace {

// Serves one object from memory; counts the clients made.
class MemoryClient final : public IObjectStorageClient {
public:
    ObjectUploadResponse Upload(const ObjectUploadRequest&) override { return ObjectUploadResponse("\"e\""); }
    // Answers with the same five bytes for whatever key is asked, and notes the bucket so that a
    // test can see which one the configurator filled in.
    ObjectGetResponse Get(const ObjectGetRequest& request) override {
        LastBucket = request.BucketName();
        return ObjectGetResponse(MemoryStream({1, 2, 3, 4, 5}), {});
    }
    void Delete(const ObjectDeleteRequest&) override {}
    std::string LastBucket;
};

// Reloads the settings when the test's scope ends, including an early return from an ASSERT or a
// skip. Settings are shared by the whole process, so the emptied secret would otherwise reach
// later tests.
class SettingsRestorer {
public:
    ~SettingsRestorer() { Settings::Load(); }
};

}  // namespace

TEST(ObjectStorageConfiguratorTest, MissingSecretIsLoggedAtStartAndFailsEveryRead) {
    SettingsRestorer restore;
    if (std::getenv(Settings::EnvironmentName("StorageSecretKey").c_str()) != nullptr) {
        GTEST_SKIP()
            << "TESSERA_STORAGESECRETKEY is set in the environment; it would win over this test's value";
    }
    Settings::Set("StorageSecretKey", "");
    LogCapture capture;
    // The capture has to exist already, because the missing secret is logged while the
    // configurator is being constructed. Construction itself does not throw; the error reaches the
    // caller only with the read below.
    ObjectStorageConfigurator configurator({"tessera-content"});
    // This must be an ASSERT, since the next lines index the first error and would read past the
    // end of an empty list.
    ASSERT_EQ(capture.ErrorCount(), 1);
    EXPECT_NE(capture.Errors()[0].find("StorageSecretKey is not set"), std::string::npos)
        << capture.Errors()[0];
    EXPECT_THROW(configurator.GetFileFromDefaultBankMemoryStream("Cats/c01.jpg"),
                 tessera::engine::MissingArgumentError);
}

TEST(ObjectStorageConfiguratorTest, ClientIsMadeOnFirstUseWhenTheFirstAttemptFailed) {
    int made = 0;
    MemoryClient* client = nullptr;
    // The factory throws on its first call and succeeds on the second. Neither read may see that
    // first error, and the second read has to reuse the client, so the count stops at 2.
    ObjectStorageConfigurator configurator({"tessera-content"},
                                           [&]() -> std::unique_ptr<IObjectStorageClient> {
                                               if (++made == 1) {
                                                   throw tessera::engine::MissingArgumentError("not yet");
                                               }
                                               auto created = std::make_unique<MemoryClient>();
                                               // Only an observing pointer: ownership moves out
                                               // with the return value. It is used below while the
                                               // configurator is still alive.
                                               client = created.get();
                                               return created;
                                           });
    MemoryStream stream = configurator.GetFileFromDefaultBankMemoryStream("Cats/c01.jpg");
    configurator.GetFileFromDefaultBankMemoryStream("Cats/c02.jpg");
    EXPECT_EQ(made, 2);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->LastBucket, "tessera-content");
    EXPECT_EQ(stream.Data(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(stream.Position(), stream.Length());
}

// After Rewind, reading two bytes yields 9 and 8 and leaves the position at 2. The write starts
// there, so 1 replaces the 7 and 2 extends the stream, which gives 9, 8, 1, 2. Reads and writes
// share one position, and writing overwrites before it appends.
TEST(MemoryStreamTest, CopyLeavesBothPositionsAtTheEnd) {
    MemoryStream source({9, 8, 7});
    MemoryStream target;
    target.CopyFrom(source);
    EXPECT_EQ(target.Data(), (std::vector<std::uint8_t>{9, 8, 7}));
    EXPECT_EQ(target.Position(), 3u);
    EXPECT_EQ(source.Position(), 3u);
    target.Rewind();
    std::uint8_t buffer[2] = {};
    EXPECT_EQ(target.Read(buffer), 2u);
    EXPECT_EQ(buffer[1], 8);
    target.Write(std::vector<std::uint8_t>{1, 2});
    EXPECT_EQ(target.Data(), (std::vector<std::uint8_t>{9, 8, 1, 2}));
}
