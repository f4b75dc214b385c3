// The house ads platform reading its document and pictures from the local object storage server,
// and failing cleanly where no server answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ads/HouseAd.h"
#include "platform/ads/HouseAdsPlatform.h"
#include "platform/s3/ObjectStorageClient.h"
#include "tests/platform/MemoryObjectStorage.h"
#include "tests/support/TestLoop.h"
#include "tests/platform/ads/HouseAdFixture.h"
#include "tests/platform/s3/LocalStorage.h"

using namespace tessera;
using namespace tessera::platform;
using namespace tessera::tests;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// These tests write to a real bucket, so each object uploaded through Put is noted and deleted
// again when the test ends.
class HouseAdsStorageTest : public testing::Test {
protected:
    // Runs after a failed assertion as well, so a test that stops early still removes its objects.
    void TearDown() override {
        for (const auto& key : _uploaded) {
            ObjectStorageClient(StorageCredentials()).Delete(ObjectDeleteRequest(key, StorageBucket()));
        }
    }

    std::string Put(const std::string& name, std::vector<std::uint8_t> bytes) {
        // The process id keeps test runs going on at the same time from overwriting or deleting
        // each other's objects. It also means the key is known only at run time, so callers must
        // use the returned one.
        const std::string key = "tests/" + std::to_string(::getpid()) + "/" + name;
        ObjectStorageClient(StorageCredentials())
            .Upload(ObjectUploadRequest(key, StorageBucket(), MemoryStream(std::move(bytes))));
        _uploaded.push_back(key);
        return key;
    }

    AdNoticeCounts Load(IPlatformAd& ad) {
        AdNotices notices(ad);
        ad.Load(AdRequest{});
        RunUntil(Loop, [&] { return notices.Any() > 0; });
        EXPECT_TRUE(notices.Any() > 0);
        return notices;
    }

    engine::MainLoop Loop{FixedSteps()};
    RecordingPresenter Presenter;

private:
    std::vector<std::string> _uploaded;
};

}  // namespace

TEST_F(HouseAdsStorageTest, LoadsACreativeFromTheBucket) {
    TESSERA_REQUIRE_LOCAL_STORAGE();
    const std::string picture = Put("Nature/n1.jpg", MakeHouseAdJpeg(40, 30));
    // The raw string is closed and reopened around the picture's key, because that key holds the
    // process id. The title is a plain string here, and the check at the end reads it back as the
    // English text.
    const std::string document = Put("config/house-ads.json", Bytes(R"({
        "Creatives": [{"Id": "n", "Title": "Nature", "Picture": ")" + picture + R"("}],
        "Units": [{"Id": "house-interstitial", "Format": "Interstitial", "Creatives": ["n"]}]})"));
    ObjectStorageConfigurator storage(ObjectStorageConfiguratorConfig::FromSettings());
    // Declared after the storage it uses and inside the test, so it is gone before the storage and
    // before the fixture's presenter and loop.
    HouseAdsPlatform platform(storage, Presenter, HouseAdsSettings{StorageBucket(), document});

    auto ad = platform.CreateAd(AdFormat::Interstitial, "house-interstitial");
    const AdNoticeCounts notices = Load(*ad);
    ASSERT_EQ(notices.Loaded, 1) << notices.LastError.Message;
    const auto& content = dynamic_cast<HouseAd&>(*ad).Content();
    ASSERT_TRUE(content && content->Picture);
    EXPECT_EQ(content->Picture->Width, 40);
    EXPECT_EQ(content->Title.In("en"), "Nature");
}

TEST_F(HouseAdsStorageTest, OfflineLoadingFailsWithANetworkError) {
    // Nothing listens on port 1.
    ObjectStorageConfigurator storage(ObjectStorageConfiguratorConfig{"tessera-content"}, [] {
        // The factory replaces the client the storage would otherwise use, so this test needs no
        // server and can run anywhere.
        return std::make_unique<ObjectStorageClient>(StorageCredentials(), FastConfig("http://127.0.0.1:1"));
    });
    HouseAdsPlatform platform(storage, Presenter, HouseAdsSettings{"tessera-content", "config/house-ads.json"});

    // The unit is made up, yet the error is a network error and not a bad request: the catalogue
    // is needed before a unit can be looked up. The second round also shows that a failed read
    // leaves the platform able to answer again.
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        auto ad = platform.CreateAd(format, "house-unit");
        const AdNoticeCounts notices = Load(*ad);
        EXPECT_EQ(notices.FailedToLoad, 1);
        EXPECT_EQ(notices.LastError.Code, AdErrorCode::NetworkError) << notices.LastError.Message;
        // The client's own reason has to survive into the notice, not just the general code.
        EXPECT_NE(notices.LastError.Message.find("ConnectionFailed"), std::string::npos) << notices.LastError.Message;
        EXPECT_FALSE(ad->IsLoaded());
    }
}
