/*
 * Keeps one remote configuration platform for the whole process. The first request that finds none
 * builds a desktop platform, which owns its storage access and forwards each call to the bucket
 * platform reading through it.
 */
#include "platform/remoteconfig/RemoteConfig.h"

#include "platform/remoteconfig/BucketRemoteConfigPlatform.h"
#include "platform/s3/ObjectStorageConfigurator.h"

namespace tessera::platform {

namespace {
// The desktop platform with the storage access it reads through, which must outlive it.
class DesktopRemoteConfig final : public IRemoteConfigPlatform {
public:
    DesktopRemoteConfig() : _storage(ObjectStorageConfiguratorConfig::FromSettings()), _platform(_storage) {}

    void SetDefaults(std::map<std::string, std::string> defaults) override {
        _platform.SetDefaults(std::move(defaults));
    }
    void SetDeveloperMode(bool enabled) override { _platform.SetDeveloperMode(enabled); }
    engine::Task<bool> FetchAsync(std::chrono::seconds cacheExpiration) override {
        return _platform.FetchAsync(cacheExpiration);
    }
    bool Activate() override { return _platform.Activate(); }
    std::optional<std::string> GetValue(const std::string& key) const override {
        return _platform.GetValue(key);
    }

private:
    // Must stay declared before _platform: members are built in this order and destroyed in
    // reverse, and _platform keeps a reference to the storage.
    ObjectStorageConfigurator _storage;
    BucketRemoteConfigPlatform _platform;
};

std::unique_ptr<IRemoteConfigPlatform>& Installed() {
    static std::unique_ptr<IRemoteConfigPlatform> platform;
    return platform;
}
}  // namespace

IRemoteConfigPlatform& RemoteConfig::Platform() {
    auto& platform = Installed();
    if (!platform) {
        platform = std::make_unique<DesktopRemoteConfig>();
    }
    return *platform;
}

// The old platform goes away with its defaults and activated values, so a new one needs its
// defaults set again. No fetch may still be running on the old one.
void RemoteConfig::SetPlatform(std::unique_ptr<IRemoteConfigPlatform> platform) {
    Installed() = std::move(platform);
}

}  // namespace tessera::platform
