#pragma once
// What the storage tests need of the local object storage server: its settings, whether it
// answers, and the rule that it may only be missing outside CI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/runtime/Settings.h"
#include "platform/s3/S3ClientConfig.h"
#include "platform/s3/YandexCloudCredentials.h"
#include "platform/s3/detail/CurlLibrary.h"

namespace tessera::tests {

inline std::string StorageEndpoint() {
    return engine::Settings::GetOr("StorageEndpoint", "");
}
inline std::string StorageBucket() {
    return engine::Settings::GetOr("StorageBucket", "");
}

inline platform::YandexCloudCredentials StorageCredentials() {
    return {engine::Settings::GetOr("StorageAccessKeyId", ""),
            engine::Settings::GetOr("StorageSecretKey", "")};
}

// Client settings for tests: short time-outs so that faults end quickly.
inline platform::S3ClientConfig FastConfig(const std::string& endpoint) {
    platform::S3ClientConfig config;
    config.ServiceUrl = endpoint;
    config.ConnectTimeout = std::chrono::milliseconds(2000);
    config.StallTimeout = std::chrono::seconds(1);
    return config;
}

// Any HTTP answer counts: the server refuses unsigned requests with 403.
inline bool StorageAnswers() {
    const platform::detail::CurlLibrary& http = platform::detail::CurlLibrary::Get();
    CURL* curl = http.easy_init();
    if (curl == nullptr) {
        return false;
    }
    const std::string url = StorageEndpoint() + "/";
    http.easy_setopt(curl, CURLOPT_URL, url.c_str());
    http.easy_setopt(curl, CURLOPT_NOBODY, 1L);
    http.easy_setopt(curl, CURLOPT_TIMEOUT_MS, 2000L);
    http.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = http.easy_perform(curl);
    http.easy_cleanup(curl);
    return result == CURLE_OK;
}

// In SetUp: skips the test when the server does not answer, except under CI, where it fails.
#define TESSERA_REQUIRE_LOCAL_STORAGE()                                                            \
    do {                                                                                           \
        if (!::tessera::tests::StorageAnswers()) {                                                 \
            if (std::getenv("CI") != nullptr) {                                                    \
                FAIL() << "The local object storage does not answer at "                           \
                       << ::tessera::tests::StorageEndpoint()                                      \
                       << " (CI is set, so this is a failure; scripts/test starts it)";            \
            }                                                                                      \
            GTEST_SKIP() << "The local object storage does not answer at "                         \
                         << ::tessera::tests::StorageEndpoint()                                    \
                         << "; start it with scripts/storage/storage start (under CI this fails)"; \
        }                                                                                          \
    } while (false)

}  // namespace tessera::tests
