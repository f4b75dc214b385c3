/*
 * Reads a JSON document from object storage and serves its values by key, in two stages.
 * FetchAsync has a worker download and parse the document, then parks the result in _fetched;
 * Activate moves it into _active, where GetValue looks before trying _defaults. Reads therefore
 * keep their answers until Activate is called, however many fetches complete in between.
 */
#include "platform/remoteconfig/BucketRemoteConfigPlatform.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/WorkerPool.h"

namespace tessera::platform {

BucketRemoteConfigPlatform::BucketRemoteConfigPlatform(ObjectStorageConfigurator& storage,
                                                       RemoteConfigLocation location)
    : _storage(storage), _location(std::move(location)) {}

BucketRemoteConfigPlatform::BucketRemoteConfigPlatform(ObjectStorageConfigurator& storage)
    : BucketRemoteConfigPlatform(storage, RemoteConfigLocation::FromSettings()) {}

void BucketRemoteConfigPlatform::SetDefaults(std::map<std::string, std::string> defaults) {
    _defaults = std::move(defaults);
}

void BucketRemoteConfigPlatform::SetDeveloperMode(bool enabled) {
    _developerMode = enabled;
}

bool BucketRemoteConfigPlatform::FetchNeeded(std::chrono::seconds cacheExpiration) const {
    if (!_lastSuccessfulFetch) {
        return true;
    }
    // Outside developer mode the longer wait wins: with a minimum of 600 seconds, a caller passing
    // 0 still waits 600, while developer mode would fetch at once.
    const auto expiry = _developerMode ? cacheExpiration : std::max(cacheExpiration, _location.MinimumFetchInterval);
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    return std::chrono::steady_clock::now() - *_lastSuccessfulFetch >= expiry;
}

engine::Task<bool> BucketRemoteConfigPlatform::FetchAsync(std::chrono::seconds cacheExpiration) {
    if (!FetchNeeded(cacheExpiration)) {
        co_return false;
    }
    FetchResult result = co_await ReadDocumentAsync(_storage, _location);
    // A failure leaves the time of the last success alone, so the next call may try again without
    // waiting out a new interval.
    if (!result.Error.empty()) {
        engine::Log::Error("Remote configuration " + _location.Key + " not fetched: " + result.Error);
        co_return false;
    }
    // Replaces values still waiting from an earlier fetch; the two sets are not merged.
    _fetched = std::move(result.Values);
    _lastSuccessfulFetch = std::chrono::steady_clock::now();
    co_return true;
}

// Not a coroutine: the worker's job is made here, outside any coroutine frame.
engine::Task<BucketRemoteConfigPlatform::FetchResult> BucketRemoteConfigPlatform::ReadDocumentAsync(
    ObjectStorageConfigurator& storage, const RemoteConfigLocation& location) {
    // The job gets its own copy of the location but only a pointer to the storage, which must stay
    // alive until the job ends.
    return engine::WorkerPool::Current().RunAsync(
        [storage = &storage, location] { return ReadDocument(*storage, location); });
}

bool BucketRemoteConfigPlatform::Activate() {
    if (!_fetched) {
        return false;
    }
    // The whole set is replaced, so a key the new document lacks goes back to its default, not to
    // its earlier active value.
    _active = std::move(*_fetched);
    // Moving from the map leaves the optional engaged; without the reset a second Activate would
    // report new values and install the moved-from map.
    _fetched.reset();
    return true;
}

std::optional<std::string> BucketRemoteConfigPlatform::GetValue(const std::string& key) const {
    if (auto it = _active.find(key); it != _active.end()) {
        return it->second;
    }
    if (auto it = _defaults.find(key); it != _defaults.end()) {
        return it->second;
    }
    return std::nullopt;
}

// Runs on a worker: every failure becomes the result's text, so the fetch itself never fails.
BucketRemoteConfigPlatform::FetchResult BucketRemoteConfigPlatform::ReadDocument(
    ObjectStorageConfigurator& storage, const RemoteConfigLocation& location) {
    FetchResult result;
    try {
        ObjectGetResponse response = storage.ObjectStorageClient().Get(ObjectGetRequest(location.Key, location.Bucket));
        const auto& bytes = response.Stream().Data();
        result.Values = ParseDocument(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& error) {
        result.Error = error.what();
    }
    return result;
}

std::map<std::string, std::string> BucketRemoteConfigPlatform::ParseDocument(const std::string& text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw engine::Error(std::string("the document is not valid JSON: ") + error.what());
    }
    if (!document.is_object()) {
        throw engine::Error("the document is not a JSON object");
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : document.items()) {
        // One wrong member rejects the whole document: {"a":"1","b":2} throws at "b", and "a" is
        // dropped with it.
        if (!value.is_string()) {
            throw engine::Error("the document's \"" + key + "\" is " + value.dump() + ", not a string");
        }
        values[key] = value.get<std::string>();
    }
    return values;
}

}  // namespace tessera::platform
