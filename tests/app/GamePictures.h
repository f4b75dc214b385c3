#pragma once
// The game's own level pictures in the local bucket. Tests that play real levels need them; without
// them such a test is skipped with a word on how to upload them (a fresh clone has no built content).
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "platform/s3/ObjectStorageClient.h"
#include "tests/platform/s3/LocalStorage.h"

namespace tessera::tests {

// True when the bucket holds the picture under `key` (one level's picture stands for the content).
inline bool GamePictureUploaded(const std::string& key) {
    platform::ObjectStorageClient client(StorageCredentials(), FastConfig(StorageEndpoint()));
    try {
        client.Get(platform::ObjectGetRequest(key, StorageBucket()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tessera::tests

// In SetUp, after TESSERA_REQUIRE_LOCAL_STORAGE: skips the test when the game's pictures are not
// in the bucket.
#define TESSERA_REQUIRE_GAME_PICTURE(key)                                                              \
    do {                                                                                               \
        if (!::tessera::tests::GamePictureUploaded(key)) {                                             \
            GTEST_SKIP() << "The bucket has no game pictures; fill it with scripts/content and "       \
                            "build/tools/uploader/uploader upload (README: the game's content in the " \
                            "bucket)";                                                                 \
        }                                                                                              \
    } while (false)
