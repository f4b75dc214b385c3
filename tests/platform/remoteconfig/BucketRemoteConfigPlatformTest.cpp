// The desktop remote configuration's rules against a store in memory: defaults, fetch, activation,
// developer mode, and every bad document leaving the values as they were with one logged error.
#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "platform/remoteconfig/BucketRemoteConfigPlatform.h"
#include "tests/platform/MemoryObjectStorage.h"
#include "tests/support/TestLoop.h"

using namespace tessera;
using namespace tessera::platform;
using tessera::tests::FixedSteps;
using tessera::tests::MemoryObjectStorage;
using tessera::tests::RunUntil;

namespace {

const std::string Bucket = "game";
const std::string Key = "config/remote-config.json";

class BucketRemoteConfigPlatformTest : public testing::Test {
protected:
    // Every test starts from these two defaults, so a later value other than Interstitial2 can
    // only have come from an activated document.
    BucketRemoteConfigPlatformTest() {
        Platform.SetDefaults({{"AdType", "Interstitial2"}, {"SecondaryAdType", "Interstitial2"}});
    }

    static RemoteConfigLocation Location() {
        RemoteConfigLocation location;
        location.Bucket = Bucket;
        location.Key = Key;
        return location;
    }

    // Fetches and waits for the result.
    bool Fetch(std::chrono::seconds expiry = std::chrono::seconds(0)) {
        // The default expiry of zero asks for a fresh copy each time, but the platform honours it
        // only in developer mode. The expectation on completion does not return, so GetResult is
        // called either way.
        engine::Task<bool> fetch = Platform.FetchAsync(expiry);
        RunUntil(Loop, [&] { return fetch.IsCompleted(); });
        EXPECT_TRUE(fetch.IsCompleted());
        return fetch.GetResult();
    }

    // The store outlives the loop, whose workers may still be reading it when a test ends.
    MemoryObjectStorage Store;
    std::unique_ptr<ObjectStorageConfigurator> Storage = tests::StorageOver(Store, Bucket);
    engine::MainLoop Loop{FixedSteps()};
    // Declared last because it refers to Storage, which in turn stands over Store. Members are
    // destroyed in reverse order, so the platform goes before the loop and the storage it uses.
    BucketRemoteConfigPlatform Platform{*Storage, Location()};
};

}  // namespace

TEST_F(BucketRemoteConfigPlatformTest, ReadsDefaultsBeforeAnyFetch) {
    EXPECT_EQ(Platform.GetValue("AdType"), "Interstitial2");
    EXPECT_EQ(Platform.GetValue("Missing"), std::nullopt);
    EXPECT_EQ(Store.Requests, 0);
}

// Fetch and Activate are separate steps: a fetch only sets values waiting, and one activation uses
// them up, which is why the second Activate returns false.
TEST_F(BucketRemoteConfigPlatformTest, FetchedValuesCountOnlyFromActivation) {
    Store.Put(Bucket, Key, R"({"AdType": "Reward6", "Extra": "x"})");
    Platform.SetDeveloperMode(true);

    ASSERT_TRUE(Fetch());
    EXPECT_EQ(Platform.GetValue("AdType"), "Interstitial2") << "nothing changes before activation";

    EXPECT_TRUE(Platform.Activate());
    EXPECT_EQ(Platform.GetValue("AdType"), "Reward6");
    EXPECT_EQ(Platform.GetValue("SecondaryAdType"), "Interstitial2") << "a key the document lacks keeps its default";
    EXPECT_EQ(Platform.GetValue("Extra"), "x");
    EXPECT_FALSE(Platform.Activate()) << "nothing new is waiting";
}

// Two fetches with a single activation after them: the second document replaces the waiting first
// one, so AdType goes straight to Reward8. The request count of 2 shows that neither fetch was
// answered from an earlier result.
TEST_F(BucketRemoteConfigPlatformTest, DeveloperModeFetchesAtEveryRequestWithExpiryZero) {
    Store.Put(Bucket, Key, R"({"AdType": "Reward6"})");
    Platform.SetDeveloperMode(true);
    ASSERT_TRUE(Fetch());
    Store.Put(Bucket, Key, R"({"AdType": "Reward8"})");
    ASSERT_TRUE(Fetch());
    Platform.Activate();
    EXPECT_EQ(Platform.GetValue("AdType"), "Reward8");
    EXPECT_EQ(Store.Requests, 2);
}

// An expiry of zero does not get past the minimum interval here. The second Fetch returns false
// without a request, yet leaves the values of the first waiting, so Activate still brings in
// Reward6.
TEST_F(BucketRemoteConfigPlatformTest, WithoutDeveloperModeAFetchSoonAfterTheLastReusesIt) {
    Store.Put(Bucket, Key, R"({"AdType": "Reward6"})");
    ASSERT_TRUE(Fetch());
    EXPECT_FALSE(Fetch()) << "within the minimum interval nothing is fetched";
    EXPECT_EQ(Store.Requests, 1);
    Platform.Activate();
    EXPECT_EQ(Platform.GetValue("AdType"), "Reward6");
}

struct BadDocument {
    const char* Name;
    const char* Text;  // null: no document under the key, or none reachable when Offline
    bool Offline;
    // Searched for as a substring of the logged error, so it needs only the part that tells this
    // fault from the others.
    const char* LoggedFragment;
};

class BadRemoteConfigTest : public BucketRemoteConfigPlatformTest,
                            public testing::WithParamInterface<BadDocument> {
protected:
    void BreakTheDocument() {
        const BadDocument& bad = GetParam();
        // The Offline row also has a null Text, so its document is removed too. The flag is what
        // makes the expected error ConnectionFailed instead of NoSuchKey.
        Store.Offline = bad.Offline;
        if (bad.Text != nullptr) {
            Store.Put(Bucket, Key, bad.Text);
        } else {
            Store.Remove(Bucket, Key);
        }
    }

    // Fetches the broken document: nothing to activate and exactly one error naming the fault.
    void ExpectFailedFetchLogsOnce() {
        // The capture starts before the fetch, so its count covers both the fetch and the
        // activation after it.
        engine::LogCapture log;
        EXPECT_FALSE(Fetch());
        EXPECT_FALSE(Platform.Activate());
        // An assertion because the next lines index the first error. It leaves only this helper,
        // and the calling test still goes on to check the values.
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_NE(log.Errors()[0].find(GetParam().LoggedFragment), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(Key), std::string::npos) << log.Errors()[0];
    }
};

TEST_P(BadRemoteConfigTest, AFirstFetchLeavesTheDefaults) {
    BreakTheDocument();
    Platform.SetDeveloperMode(true);
    ExpectFailedFetchLogsOnce();
    // The ANumberValue row carries a valid AdType of Reward6 beside its bad SecondaryAdType. Still
    // finding Interstitial2 here shows that one bad value rejects the whole document, not just its
    // own key.
    EXPECT_EQ(Platform.GetValue("AdType"), "Interstitial2");
    EXPECT_EQ(Platform.GetValue("SecondaryAdType"), "Interstitial2");
}

TEST_P(BadRemoteConfigTest, ALaterFetchKeepsTheActivatedValues) {
    Store.Put(Bucket, Key, R"({"AdType": "Reward6"})");
    // Without developer mode the second fetch would fall within the minimum interval and return
    // false without reading the broken document, so no error would be logged.
    Platform.SetDeveloperMode(true);
    ASSERT_TRUE(Fetch());
    Platform.Activate();

    BreakTheDocument();
    ExpectFailedFetchLogsOnce();
    EXPECT_EQ(Platform.GetValue("AdType"), "Reward6");
}

// Each row runs through both parameterised tests, giving twelve cases. The last argument turns
// Name into the case's suffix, as in AFirstFetchLeavesTheDefaults/NotJson, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadRemoteConfigTest,
    testing::Values(BadDocument{"NotJson", "{\"AdType\": ", false, "not valid JSON"},
                    BadDocument{"AnArray", R"(["Reward6"])", false, "not a JSON object"},
                    BadDocument{"ANumberValue", R"({"AdType": "Reward6", "SecondaryAdType": 3})", false,
                                "\"SecondaryAdType\" is 3, not a string"},
                    BadDocument{"ANestedObject", R"({"AdType": {"Name": "Reward6"}})", false, "not a string"},
                    BadDocument{"NoDocument", nullptr, false, "NoSuchKey"},
                    BadDocument{"Offline", nullptr, true, "ConnectionFailed"}),
    [](const testing::TestParamInfo<BadDocument>& testCase) { return testCase.param.Name; });
