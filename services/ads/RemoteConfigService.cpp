#include "services/ads/RemoteConfigService.h"

#include <chrono>

#include "platform/remoteconfig/RemoteConfig.h"

namespace tessera::services {

void RemoteConfigService::Created() {
    _platform = &platform::RemoteConfig::Platform();
    _platform->SetDefaults({{AdTypeKey, DefaultAdType}, {SecondaryAdTypeKey, DefaultAdType}});
    _platform->SetDeveloperMode(true);
    _fetching = FetchAndActivateAsync(*_platform);
    _fetching.Detach();
}

engine::Task<> RemoteConfigService::FetchAndActivateAsync(platform::IRemoteConfigPlatform& platform) {
    // The fetch completes on the main thread whether or not it succeeded (a failure is logged by
    // the platform); whatever came is made current either way.
    co_await platform.FetchAsync(std::chrono::seconds(0));
    platform.Activate();
}

}  // namespace tessera::services
