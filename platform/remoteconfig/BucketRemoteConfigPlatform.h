#pragma once
// The desktop remote configuration: a JSON object of strings in the game's bucket
// ("config/remote-config.json", which the content upload puts there). The document is read and
// parsed on a worker; the values change only on the main thread, at Activate. A fetch that fails,
// or a document that is not a JSON object of strings, changes nothing and logs one error, so the
// defaults (or the values activated before) stay in force.
#include <map>
#include <optional>
#include <string>

#include "platform/remoteconfig/IRemoteConfigPlatform.h"
#include "platform/remoteconfig/RemoteConfigLocation.h"
#include "platform/s3/ObjectStorageConfigurator.h"

namespace tessera::platform {

class BucketRemoteConfigPlatform final : public IRemoteConfigPlatform {
public:
    // Both must outlive every fetch (the storage service and this platform live for the whole run).
    BucketRemoteConfigPlatform(ObjectStorageConfigurator& storage, RemoteConfigLocation location);
    // The location from the build's settings.
    explicit BucketRemoteConfigPlatform(ObjectStorageConfigurator& storage);

    void SetDefaults(std::map<std::string, std::string> defaults) override;
    void SetDeveloperMode(bool enabled) override;
    engine::Task<bool> FetchAsync(std::chrono::seconds cacheExpiration) override;
    bool Activate() override;
    std::optional<std::string> GetValue(const std::string& key) const override;

    bool DeveloperMode() const { return _developerMode; }
    const RemoteConfigLocation& Location() const { return _location; }

    // The values of a remote configuration document; an Error naming the fault when the text is
    // not a JSON object whose members are all strings.
    static std::map<std::string, std::string> ParseDocument(const std::string& text);

private:
    struct FetchResult {
        std::map<std::string, std::string> Values;
        std::string Error;  // empty when the document was read and parsed
    };

    static engine::Task<FetchResult> ReadDocumentAsync(ObjectStorageConfigurator& storage,
                                                       const RemoteConfigLocation& location);
    static FetchResult ReadDocument(ObjectStorageConfigurator& storage, const RemoteConfigLocation& location);
    bool FetchNeeded(std::chrono::seconds cacheExpiration) const;

    ObjectStorageConfigurator& _storage;
    RemoteConfigLocation _location;
    bool _developerMode = false;
    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _active;
    std::optional<std::map<std::string, std::string>> _fetched;  // waiting for Activate
    std::optional<std::chrono::steady_clock::time_point> _lastSuccessfulFetch;
};

}  // namespace tessera::platform
