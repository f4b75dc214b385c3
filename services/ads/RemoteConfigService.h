#pragma once
// The ad kinds from the remote configuration. When its object is made it sets the defaults (both
// keys "Interstitial2"), switches the platform to developer mode so that every launch fetches,
// fetches with no cache expiry and activates what came once the fetch is over. Until then, and
// whenever nothing was fetched, reads give the defaults.
#include <string>

#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"
#include "platform/remoteconfig/IRemoteConfigPlatform.h"
#include "services/ads/AdType.h"

namespace tessera::services {

class RemoteConfigService : public engine::Component {
public:
    static constexpr const char* AdTypeKey = "AdType";
    static constexpr const char* SecondaryAdTypeKey = "SecondaryAdType";
    static constexpr const char* DefaultAdType = "Interstitial2";

    services::AdType AdType() const { return GetValue<services::AdType>(AdTypeKey); }
    services::AdType SecondaryAdType() const { return GetValue<services::AdType>(SecondaryAdTypeKey); }

    // The key's text read as a T by member name; a T that can't be read from text, or a text that
    // names no member, is logged and gives T's zero value (Reward4 for an ad kind).
    template <class T>
    T GetValue(const std::string& key) const;

    // The fetch and activation started when the object was made.
    const engine::Task<>& Fetching() const { return _fetching; }

protected:
    void Created() override;

private:
    static engine::Task<> FetchAndActivateAsync(platform::IRemoteConfigPlatform& platform);

    platform::IRemoteConfigPlatform* _platform = nullptr;
    engine::Task<> _fetching;
};

template <class T>
T RemoteConfigService::GetValue(const std::string& key) const {
    if constexpr (engine::DescribedEnum<T>) {
        const auto text = _platform != nullptr ? _platform->GetValue(key) : std::nullopt;
        if (const auto value = text ? engine::EnumDescription<T>::FromName(*text) : std::nullopt) {
            return *value;
        }
        engine::Log::Error("Can't parse value " + key);
        return T{};
    } else {
        engine::Log::Error("Can't find converter " + key);
        return T{};
    }
}

}  // namespace tessera::services
